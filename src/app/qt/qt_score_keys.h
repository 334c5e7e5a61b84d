// A Qt key event on the score, reduced to the keys the score takes. UI thread.
#pragma once

#include <QKeyEvent>

#include "app/features/score_keyboard.h"

namespace zym::app {

ScoreKeyEvent ScoreKeyEventOf(const QKeyEvent& event);

// Whether the score takes the key before any shortcut does: a piano key by its place,
// pressed alone (or with Shift, the octave down), whatever letter the layout puts there;
// with Ctrl or Alt it stays a shortcut.
bool ScoreTakesKeyFirst(const QKeyEvent& event);

}  // namespace zym::app
