#include "app/features/playback.h"

#include "app/commands/command_ids.h"
#include "ui/player_bar_ids.h"

namespace zym::app {

namespace {

// The follower's display with the view's moves held back.
class PositionOnly final : public SongListener {
 public:
  explicit PositionOnly(SongListener& display) : display_(display) {}
  void ShowPlayerPosition(int32_t measure, int32_t step) override {
    display_.ShowPlayerPosition(measure, step);
  }

 private:
  SongListener& display_;
};

}  // namespace

void Playback::Register(CommandDispatch& dispatch) {
  dispatch.Register(cmd::kPlay, [this](const CommandInfo&) { PlayerCommand(ui::kPlayerPlay); });
  const auto to_head = [this](const CommandInfo&) { PlayerCommand(ui::kPlayerStart); };
  dispatch.Register(cmd::kToHead, to_head);
  dispatch.Register(cmd::kToHeadCtrl, to_head);
}

void Playback::PlayerCommand(int id) {
  ScoreView& view = parts_.view;
  switch (id) {
    case ui::kPlayerPlay:
      if (parts_.Playing()) return;  // not even the focus moves
      Play();
      break;
    case ui::kPlayerStop:
      Stop();
      break;
    case ui::kPlayerStart:
      Stop();
      parts_.shell.ShowPlayerPosition(0, 0);
      view.SetLeftStep(0);
      parts_.engine.SetPlayPosition(parts_.song, 0);
      break;
    case ui::kPlayerMeasureBack:
      view.ScrollSteps(kPageBack, 0);
      break;
    case ui::kPlayerMeasureForward:
      view.ScrollSteps(kPageForward, 0);
      break;
    case ui::kPlayerStepBack:
      view.ScrollSteps(kLineBack, 0);
      break;
    case ui::kPlayerStepForward:
      view.ScrollSteps(kLineForward, 0);
      break;
    default:
      return;
  }
  parts_.shell.FocusScore();
}

void Playback::Toggle() {
  PlayerCommand(parts_.Playing() ? ui::kPlayerStop : ui::kPlayerPlay);
}

void Playback::Play() {
  if (before_play_) before_play_();
  // Editing while playing keeps the menus: the commands that may not run refuse themselves.
  const bool editable = parts_.state.IsOn(Pref::EditWhilePlaying);
  if (!editable) parts_.shell.SetMenusEnabled(false);
  parts_.shell.SetAcceptDrops(false);
  // The mute flags are the track state already (the mute boxes set them); playback starts at
  // the view's left edge.
  parts_.engine.SetPlayPosition(parts_.song, parts_.view.GetViewPosition().left_step);
  follower_.Reset();
  parts_.engine.StartSequencer(parts_.song, parts_.song.info.wait, editable);
  parts_.shell.SetPlaybackTimer(true);
  if (expects_device_ && !has_device_ && !told_silent_) {
    told_silent_ = true;
    parts_.shell.ShowInfo("No sound device: playing silently.");
  }
}

void Playback::Stop() {
  if (!parts_.Playing()) return;
  parts_.shell.SetMenusEnabled(true);
  parts_.shell.SetAcceptDrops(true);
  parts_.engine.StopSequencer();
  parts_.engine.StopAllNotes();
  parts_.shell.SetPlaybackTimer(false);
}

void Playback::Poll(uint32_t now_ms) {
  if (!parts_.Playing()) return;
  PublishEdits();
  const ScrollMode mode =
      parts_.state.IsOn(Pref::SmoothScroll) ? ScrollMode::kSmooth : ScrollMode::kPageAtMeasures;
  PositionOnly position_only(display_);
  SongListener& shown = button_held_ ? position_only : display_;
  follower_.Poll(parts_.engine, parts_.song.info, mode, now_ms, shown);
}

void Playback::PublishEdits() {
  if (parts_.Playing()) parts_.engine.PublishSongIfChanged(parts_.song);
}

}  // namespace zym::app
