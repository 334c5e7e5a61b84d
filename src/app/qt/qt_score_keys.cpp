#include "app/qt/qt_score_keys.h"

namespace zym::app {

namespace {

bool WithCommandModifier(const QKeyEvent& event) {
  return (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
}

// The table's virtual-key code of a key event: by the key's place on the keyboard alone where
// the window system gives it (on a German layout the letter Z lies where a US keyboard has Y,
// and is no piano key), else by the key (platforms without key codes, synthetic events).
int PianoKeyOf(const QKeyEvent& event) {
  if (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab) return kVkTab;
  if (event.key() == Qt::Key_Shift) return kVkShift;
  if (event.nativeScanCode() != 0) return PianoVirtualKeyFromScanCode(event.nativeScanCode());
  return PianoVirtualKeyFromQtKey(event.key());
}

// The step key of a key event, found as the piano keys are; none with Ctrl, Alt or Meta.
StepKey StepKeyOf(const QKeyEvent& event) {
  if (WithCommandModifier(event)) return StepKey::kNone;
  if (event.nativeScanCode() != 0) return StepKeyFromScanCode(event.nativeScanCode());
  return StepKeyFromQtKey(event.key());
}

ScrollKey ScrollKeyOf(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_PageUp:
      return ScrollKey::kPageUp;
    case Qt::Key_PageDown:
      return ScrollKey::kPageDown;
    case Qt::Key_Up:
      return ScrollKey::kUp;
    case Qt::Key_Down:
      return ScrollKey::kDown;
    case Qt::Key_Left:
      return ScrollKey::kLeft;
    case Qt::Key_Right:
      return ScrollKey::kRight;
    default:
      return ScrollKey::kNoScroll;
  }
}

}  // namespace

ScoreKeyEvent ScoreKeyEventOf(const QKeyEvent& event) {
  return {PianoKeyOf(event), StepKeyOf(event), ScrollKeyOf(event), event.isAutoRepeat()};
}

bool ScoreTakesKeyFirst(const QKeyEvent& event) {
  if (WithCommandModifier(event)) return false;
  const int vk = PianoVirtualKeyFromScanCode(event.nativeScanCode());
  return vk != 0 && vk != kVkTab && vk != kVkShift;
}

}  // namespace zym::app
