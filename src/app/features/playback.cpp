/*
 * Starts, stops and rewinds the sequencer and keeps the display in step with it. Registered
 * commands and Toggle both go through PlayerCommand, which decides whether to act and then gives
 * the focus back to the score. Play turns the display timer on and Stop turns it off; Poll, in
 * between, publishes song edits before the follower looks at the engine.
 */
#include "app/features/playback.h"

#include "app/commands/command_ids.h"
#include "ui/player_bar_ids.h"

namespace zym::app {

namespace {

// The follower's display with the view's moves held back.
class PositionOnly final : public SongListener {
 public:
  explicit PositionOnly(SongListener& display) : display_(display) {}
  // The only call passed on; the listener's other calls end in the base class and never reach
  // display_.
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
  ScoreView& view = view_;
  switch (id) {
    case ui::kPlayerPlay:
      if (engine_.Playing()) return;  // not even the focus moves
      Play();
      break;
    case ui::kPlayerStop:
      Stop();
      break;
    case ui::kPlayerStart:
      // Stop returns at once when nothing plays, so the rewind below works in either state.
      Stop();
      shell_.ShowPlayerPosition(0, 0);
      view.SetLeftStep(0);
      engine_.SetPlayPosition(song_, 0);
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
      // An unknown id leaves the focus where it was.
      return;
  }
  shell_.FocusScore();
}

void Playback::Toggle() {
  PlayerCommand(engine_.Playing() ? ui::kPlayerStop : ui::kPlayerPlay);
}

void Playback::Play() {
  // Nothing here checks for a song already playing: PlayerCommand, the only caller, has refused
  // that case. The handler must run before the sequencer gets the song.
  if (before_play_) before_play_();
  // Editing while playing keeps the menus: the commands that may not run refuse themselves.
  const bool editable = state_.IsOn(Pref::EditWhilePlaying);
  if (!editable) shell_.SetMenusEnabled(false);
  shell_.SetAcceptDrops(false);
  // The mute flags are the track state already (the mute boxes set them); playback starts at
  // the view's left edge.
  engine_.SetPlayPosition(song_, view_.GetViewPosition().left_step);
  follower_.Reset();
  engine_.StartSequencer(song_, song_.info.wait, editable);
  shell_.SetPlaybackTimer(true);
  if (expects_device_ && !has_device_ && !told_silent_) {
    // Never cleared again, so the message appears at most once in the life of this object.
    told_silent_ = true;
    shell_.ShowInfo("No sound device: playing silently.");
  }
}

void Playback::Stop() {
  if (!engine_.Playing()) return;
  // Turned on whatever Play did, since the editing preference may have changed since then.
  shell_.SetMenusEnabled(true);
  shell_.SetAcceptDrops(true);
  engine_.StopSequencer();
  engine_.StopAllNotes();
  shell_.SetPlaybackTimer(false);
}

void Playback::Poll(uint32_t now_ms) {
  if (!engine_.Playing()) return;
  PublishEdits();
  const ScrollMode mode =
      state_.IsOn(Pref::SmoothScroll) ? ScrollMode::kSmooth : ScrollMode::kPageAtMeasures;
  // This wrapper lives only for this call, so the follower must not keep the listener it is given.
  PositionOnly position_only(display_);
  SongListener& shown = button_held_ ? position_only : display_;
  follower_.Poll(engine_, song_.info, mode, now_ms, shown);
}

void Playback::PublishEdits() {
  if (engine_.Playing()) engine_.PublishSongIfChanged(song_);
}

}  // namespace zym::app
