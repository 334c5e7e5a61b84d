// The player bar's commands and the display-rate following of playback.
#include <QTimer>
#include <chrono>

#include "app/qt/editor.h"
#include "core/message_table.h"

namespace zym::app {

// Commands that reach the end hand the keyboard focus back to the score. Unknown ids and a Play
// during playback return early and leave it alone.
void Editor::PlayerCommand(int id) {
  switch (id) {
    case ui::kPlayerPlay:
      if (engine_.Playing()) return;  // not even the focus moves
      Play();
      break;
    case ui::kPlayerStop:
      StopPlayback();
      break;
    case ui::kPlayerStart:
      // Stopping comes first, so the sequencer is not running while the position is moved to 0.
      // When nothing plays the stop does nothing and this is a plain rewind.
      StopPlayback();
      player_->ShowPosition(0, 0);
      view_.SetLeftStep(0);
      engine_.SetPlayPosition(*song_, 0);
      break;
    case ui::kPlayerMeasureBack:
      view_.ScrollSteps(kPageBack, 0);
      break;
    case ui::kPlayerMeasureForward:
      view_.ScrollSteps(kPageForward, 0);
      break;
    case ui::kPlayerStepBack:
      view_.ScrollSteps(kLineBack, 0);
      break;
    case ui::kPlayerStepForward:
      view_.ScrollSteps(kLineForward, 0);
      break;
    default:
      return;
  }
  window_->activateWindow();
  window_->Score()->setFocus();
}

void Editor::TogglePlay() {
  PlayerCommand(engine_.Playing() ? ui::kPlayerStop : ui::kPlayerPlay);
}

void Editor::Play() {
  // Menus and drops stay off while the sequencer reads the song; StopPlayback turns both on again,
  // so the two methods must stay paired.
  menu_->SetMenusEnabled(false);
  window_->setAcceptDrops(false);
  // The mute flags are the track state already (the mute keys set them); playback starts at
  // the view's left edge.
  engine_.SetPlayPosition(*song_, view_.GetViewPosition().left_step);
  follower_.Reset();
  engine_.StartSequencer(*song_, song_->info.wait);
  playback_timer_->start();
  if (options_.sound == SoundOutput::kDevice && !HasSoundDevice() && !told_silent_) {
    // The flag keeps this notice to one showing per Editor, however often playback starts.
    told_silent_ = true;
    ShowInfo("No sound device: playing silently.");
  }
}

void Editor::StopPlayback() {
  if (!engine_.Playing()) return;
  menu_->SetMenusEnabled(true);
  window_->setAcceptDrops(true);
  // The sequencer stops before the notes are silenced; the other way round it could start a new
  // note after the silencing.
  engine_.StopSequencer();
  engine_.StopAllNotes();
  playback_timer_->stop();
}

void Editor::PollPlayback() {
  if (!engine_.Playing()) return;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  // The cast wraps after about 49.7 days of clock time, so these milliseconds are only good for
  // unsigned differences, not as absolute times.
  const auto ms =
      static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  const ScrollMode mode =
      state_.IsOn(Pref::SmoothScroll) ? ScrollMode::kSmooth : ScrollMode::kPageAtMeasures;
  follower_.Poll(engine_, song_->info, mode, ms, *this);
}

}  // namespace zym::app
