/*
 * Offers each key press to the piano, then step input, then scrolling, and stops at the first
 * taker. A key with both a piano and a step meaning therefore acts as a piano key only.
 */
#include "app/features/score_keyboard.h"

#include <utility>

namespace zym::app {

ScoreKeyboard::ScoreKeyboard(KeyboardPiano& piano, StepInput& steps, const SongData& song,
                             ScoreView& view, std::function<void()> edited,
                             std::function<void(const std::string&)> announce)
    : piano_(piano),
      steps_(steps),
      song_(song),
      view_(view),
      edited_(std::move(edited)),
      announce_(std::move(announce)) {}

bool ScoreKeyboard::Press(const ScoreKeyEvent& key) {
  if (KeyboardPiano::Handles(key.piano)) {
    const PianoPress press = PressOnScore(piano_, steps_, song_, key.piano, key.repeat);
    if (press.wrote) edited_();
    for (const std::string& news : press.news) announce_(news);
    return true;
  }
  if (key.step != StepKey::kNone) {
    // A held remove key would eat one note after another.
    if (!key.repeat || key.step != StepKey::kRemove) steps_.Press(key.step);
    // Also runs when a repeated remove was skipped above; that key still counts as taken.
    edited_();
    return true;
  }
  return ScrollByKey(view_, key.scroll);
}

void ScoreKeyboard::Release(const ScoreKeyEvent& key) {
  // Only piano keys need their release; step and scroll keys finish their work on the press.
  if (KeyboardPiano::Handles(key.piano)) piano_.PianoKeyUp(key.piano, key.repeat);
}

}  // namespace zym::app
