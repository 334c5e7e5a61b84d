// Playing the song: the player bar's commands, F5's toggle, the keys that stand for player
// bar buttons, and the display-rate following of what is heard. UI thread.
#pragma once

#include <cstdint>
#include <functional>

#include "app/app_state.h"
#include "app/commands/command_dispatch.h"
#include "app/features/shell.h"
#include "core/song_data.h"
#include "sound/playback_display.h"
#include "sound/sound_engine.h"
#include "view/score_view.h"

namespace zym::app {

class Playback {
 public:
  // `display` receives the player position and the view's following (the song listener);
  // `shell` has the player bar, the menus and the display timer.
  Playback(SongData& song, ScoreView& view, SoundEngine& engine, AppState& state, Shell& shell,
           SongListener& display, bool expects_device)
      : song_(song),
        view_(view),
        engine_(engine),
        state_(state),
        shell_(shell),
        display_(display),
        expects_device_(expects_device) {}
  void Register(CommandDispatch& dispatch);

  // The player bar's commands 1002, 1003, 1017, 1041, 1044, 1215, 1216.
  void PlayerCommand(int id);
  // F5 and numpad 0: Stop while playing, else Play.
  void Toggle();
  void Stop();
  // The display-rate timer's work during playback.
  void Poll(uint32_t now_ms);
  // Runs before the sequencer starts: a mouse gesture still under way ends first, since its
  // release would change the lists the sequencer reads.
  void SetBeforePlayHandler(std::function<void()> handler) { before_play_ = std::move(handler); }
  // Whether a device is open; without one playback is silent and says so once.
  void SetHasDevice(bool has) { has_device_ = has; }
  // With "Edit While Playing": the sequencer takes over the song as it is now (call after
  // every edit for the change to be heard at once; the display timer calls it too).
  void PublishEdits();
  // A mouse button is held over the score: the view stops following the play position, so
  // that what is being edited stays where it is, and follows again once it is let go.
  void SetButtonHeld(bool held) { button_held_ = held; }

 private:
  void Play();

  SongData& song_;
  ScoreView& view_;
  SoundEngine& engine_;
  AppState& state_;
  Shell& shell_;
  SongListener& display_;
  PlaybackFollower follower_;
  bool expects_device_;
  bool has_device_ = false;
  bool told_silent_ = false;
  bool button_held_ = false;
  std::function<void()> before_play_;
};

}  // namespace zym::app
