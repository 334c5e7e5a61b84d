// The keys the score takes while it has the keyboard, in this order: the piano keys (they
// sound, and with Step Input on they write), the step keys of Step Input, then the scroll
// keys. Qt-free: the window side reduces its key event to a ScoreKeyEvent. UI thread.
#pragma once

#include <functional>
#include <string>

#include "app/features/keyboard_piano.h"
#include "app/features/step_input.h"
#include "view/score_keys.h"

namespace zym::app {

// A key on the score as the editor reads it.
struct ScoreKeyEvent {
  int piano = 0;  // the piano key, Tab or Shift by its place (virtual-key code); 0 for none
  StepKey step = StepKey::kNone;
  ScrollKey scroll = ScrollKey::kNoScroll;
  bool repeat = false;  // an automatic repeat
};

class ScoreKeyboard {
 public:
  // `edited` runs after a key that may have changed the song (playback takes it over);
  // `announce` gives a screen reader its news.
  ScoreKeyboard(KeyboardPiano& piano, StepInput& steps, const SongData& song, ScoreView& view,
                std::function<void()> edited, std::function<void(const std::string&)> announce);

  // False when the key is none of the score's.
  bool Press(const ScoreKeyEvent& key);
  void Release(const ScoreKeyEvent& key);

 private:
  KeyboardPiano& piano_;
  StepInput& steps_;
  const SongData& song_;
  ScoreView& view_;
  std::function<void()> edited_;
  std::function<void(const std::string&)> announce_;
};

}  // namespace zym::app
