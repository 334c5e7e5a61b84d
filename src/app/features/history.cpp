/*
 * Carries out the Undo and Redo commands on the song's snapshot history and keeps the two menu
 * items in line with it. Callers take a snapshot before they change the song, and a step then
 * restores one and refreshes the grid pictures, step limit and wait display from the restored
 * header. While the song plays, a step is first compared with the snapshot it would restore, and
 * it runs with the song's listener swapped for a filter.
 */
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
  // Binds the filter to the current listener even when `active` is false, so the song must have a
  // listener. `saved_` is declared before `keep_` and is therefore set first.
  VoicesKept(SongData& song, bool active) : song_(song), saved_(song.listener), keep_(*saved_) {
    if (active) song_.listener = &keep_;
  }
  ~VoicesKept() { song_.listener = saved_; }
  VoicesKept(const VoicesKept&) = delete;
  VoicesKept& operator=(const VoicesKept&) = delete;

 private:
  // Passes on the calls listed here; a voice rebuild is not among them and ends in the base class.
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
  // The items change only on a positive result, but the song is marked modified either way.
  if (TakeSnapshot(song_) > 0) {
    shell_.SetGrayed(cmd::kUndo, false);
    shell_.SetGrayed(cmd::kRedo, true);
  }
  state_.UpdateTitle(true);
}

void History::CancelSnapshot() {
  if (zym::CancelSnapshot(song_) == 2) shell_.SetGrayed(cmd::kUndo, true);
}

bool History::Undo() {
  if (gate_.Playing() && !StepAllowedWhilePlaying(-1)) return false;
  // Lives to the end of the function, so the listener returns only after AfterStep.
  const VoicesKept kept(song_, gate_.Playing());
  if (zym::Undo(song_) > 0) shell_.SetGrayed(cmd::kUndo, true);
  AfterStep();
  shell_.SetGrayed(cmd::kRedo, false);
  // Undoing back to the start of the history clears the modified mark.
  state_.UpdateTitle(!HistoryAtStart(song_.history));
  return true;
}

bool History::Redo() {
  if (gate_.Playing() && !StepAllowedWhilePlaying(+1)) return false;
  const VoicesKept kept(song_, gate_.Playing());
  if (zym::Redo(song_) > 0) shell_.SetGrayed(cmd::kRedo, true);
  shell_.SetGrayed(cmd::kUndo, false);
  AfterStep();
  return true;
}

const SongSnapshot* History::StepTarget(int direction) const {
  const EditHistory& h = song_.history;
  if (direction < 0 ? h.can_undo == 0 : h.can_redo == 0) return nullptr;
  // Positions are clamped to `oldest` .. `top - 1`, then wrapped into the slots. With `oldest` 3,
  // undo from 5 looks at 4, and from 3 stays at 3.
  const int32_t index =
      direction < 0 ? std::max(h.current - 1, h.oldest) : std::min(h.current + 1, h.top - 1);
  return h.slots[static_cast<size_t>(index % HISTORY_SLOTS)].get();
}

bool History::StepAllowedWhilePlaying(int direction) const {
  if (!gate_.MayEditNow()) return false;
  const SongSnapshot* target = StepTarget(direction);
  if (!target) return false;
  // Differences in notes alone do not refuse a step; tempo, instrument and `pipi` do.
  if (target->info.wait != song_.info.wait) return false;
  for (int t = 0; t < kTrackCount; ++t) {
    const TrackInfo& now = song_.Track(t);
    const TrackInfo& then = target->info.tracks[static_cast<size_t>(t)];
    if (now.instrument != then.instrument || now.pipi != then.pipi) return false;
  }
  return true;
}

void History::Clear() {
  ClearHistory(song_);
  shell_.SetGrayed(cmd::kUndo, true);
  shell_.SetGrayed(cmd::kRedo, true);
}

// A step may bring back another grid or song length.
void History::AfterStep() {
  // Read after the step, so these are the restored values.
  const SongInfo& info = song_.info;
  renderer_.RebuildGridPictures(info.beats_per_measure, info.steps_per_beat);
  view_.SetStepLimit(info.ScoreExtent());
  shell_.ShowWait(info.wait);
  gate_.Redraw();
}

}  // namespace zym::app
