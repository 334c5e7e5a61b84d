#include "app/features/history.h"

#include <algorithm>

#include "app/commands/command_ids.h"
#include "core/edit_history.h"

namespace zym::app {

namespace {

// A step restores the header and so rebuilds every voice. While playing it is only taken when
// the voices stay what they are, and a rebuild would cut every note that sounds: the song's
// listener hears everything else.
class VoicesKept {
 public:
  VoicesKept(SongData& song, bool active) : song_(song), saved_(song.listener), keep_(*saved_) {
    if (active) song_.listener = &keep_;
  }
  ~VoicesKept() { song_.listener = saved_; }
  VoicesKept(const VoicesKept&) = delete;
  VoicesKept& operator=(const VoicesKept&) = delete;

 private:
  class Filter final : public SongListener {
   public:
    explicit Filter(SongListener& inner) : inner_(inner) {}
    void SetScoreExtent(int32_t steps) override { inner_.SetScoreExtent(steps); }
    void RebuildGridPictures(int beats, int steps) override {
      inner_.RebuildGridPictures(beats, steps);
    }
    void ScrollViewTo(int32_t step) override { inner_.ScrollViewTo(step); }
    void ShowWait(int wait) override { inner_.ShowWait(wait); }
    void ShowPlayerPosition(int32_t measure, int32_t step) override {
      inner_.ShowPlayerPosition(measure, step);
    }

   private:
    SongListener& inner_;
  };
  SongData& song_;
  SongListener* saved_;
  Filter keep_;
};

}  // namespace

void History::Register(CommandDispatch& dispatch) {
  dispatch.Register(cmd::kUndo, [this](const CommandInfo&) { Undo(); });
  dispatch.Register(cmd::kRedo, [this](const CommandInfo&) { Redo(); });
}

void History::Snapshot() {
  if (TakeSnapshot(parts_.song) > 0) {
    parts_.shell.SetGrayed(cmd::kUndo, false);
    parts_.shell.SetGrayed(cmd::kRedo, true);
  }
  parts_.state.UpdateTitle(true);
}

void History::CancelSnapshot() {
  if (zym::CancelSnapshot(parts_.song) == 2) parts_.shell.SetGrayed(cmd::kUndo, true);
}

bool History::Undo() {
  if (parts_.Playing() && !StepAllowedWhilePlaying(-1)) return false;
  const VoicesKept kept(parts_.song, parts_.Playing());
  if (zym::Undo(parts_.song) > 0) parts_.shell.SetGrayed(cmd::kUndo, true);
  AfterStep();
  parts_.shell.SetGrayed(cmd::kRedo, false);
  parts_.state.UpdateTitle(!HistoryAtStart(parts_.song.history));
  return true;
}

bool History::Redo() {
  if (parts_.Playing() && !StepAllowedWhilePlaying(+1)) return false;
  const VoicesKept kept(parts_.song, parts_.Playing());
  if (zym::Redo(parts_.song) > 0) parts_.shell.SetGrayed(cmd::kRedo, true);
  parts_.shell.SetGrayed(cmd::kUndo, false);
  AfterStep();
  return true;
}

const SongSnapshot* History::StepTarget(int direction) const {
  const EditHistory& h = parts_.song.history;
  if (direction < 0 ? h.can_undo == 0 : h.can_redo == 0) return nullptr;
  const int32_t index =
      direction < 0 ? std::max(h.current - 1, h.oldest) : std::min(h.current + 1, h.top - 1);
  return h.slots[static_cast<size_t>(index % HISTORY_SLOTS)].get();
}

bool History::StepAllowedWhilePlaying(int direction) const {
  if (!parts_.MayEditNow()) return false;
  const SongData& song = parts_.song;
  const SongSnapshot* target = StepTarget(direction);
  if (!target) return false;
  if (target->info.wait != song.info.wait) return false;
  for (int t = 0; t < kTrackCount; ++t) {
    const TrackInfo& now = song.Track(t);
    const TrackInfo& then = target->info.tracks[static_cast<size_t>(t)];
    if (now.instrument != then.instrument || now.pipi != then.pipi) return false;
  }
  return true;
}

void History::Clear() {
  ClearHistory(parts_.song);
  parts_.shell.SetGrayed(cmd::kUndo, true);
  parts_.shell.SetGrayed(cmd::kRedo, true);
}

// A step may bring back another grid or song length.
void History::AfterStep() {
  SongData& song = parts_.song;
  parts_.renderer.RebuildGridPictures(song.info.beats_per_measure, song.info.steps_per_beat);
  parts_.view.SetStepLimit(song.info.StepsPerMeasure() * 256);
  parts_.shell.ShowWait(song.info.wait);
  parts_.Redraw();
}

}  // namespace zym::app
