/*
 * Turns the score's mouse events into calls on the mouse editing. Press, Move and Release lend the
 * event's position to the shell while the matching handler runs, take it back, and only then
 * publish the edits to playback. Playback also hears that a button is held, from Press until
 * Release. Move updates the place text as well, and Left empties it.
 */
#include "app/qt/score_mouse.h"

#include "app/features/control_texts.h"
#include "app/features/playback.h"
#include "app/qt/main_window.h"
#include "app/qt/qt_shell.h"
#include "view/mouse_editing.h"

namespace zym::app {

ScoreMouse::ScoreMouse(MouseEditing& mouse, Playback& playback, QtShell& shell, MainWindow& window,
                       const ScoreView& view, const SongData& song)
    : mouse_(mouse),
      playback_(playback),
      shell_(shell),
      window_(window),
      view_(view),
      song_(song) {}

void ScoreMouse::WithEventPointer(QPoint at, bool alt, const std::function<void()>& work) {
  // The position holds only for this synchronous call; clearing it makes the shell ask the window
  // system again.
  shell_.SetEventPointer(at, alt);
  work();
  shell_.SetEventPointer(std::nullopt);
}

void ScoreMouse::Press(Qt::MouseButton button, QPoint at, uint32_t flags, bool alt) {
  playback_.SetButtonHeld(true);
  WithEventPointer(at, alt, [&] {
    if (button == Qt::LeftButton) {
      mouse_.LeftPress(flags);
    } else if (button == Qt::RightButton) {
      mouse_.RightPress(flags);
    } else if (button == Qt::MiddleButton) {
      mouse_.MiddlePress(flags);
    }
  });
  playback_.PublishEdits();
}

void ScoreMouse::Move(QPoint at, uint32_t flags, bool alt) {
  ShowPointerPlace(at);
  WithEventPointer(at, alt, [&] { mouse_.PointerMove(flags); });
  playback_.PublishEdits();
}

void ScoreMouse::Release(Qt::MouseButton button, QPoint at) {
  WithEventPointer(at, false, [&] {
    if (button == Qt::LeftButton) {
      mouse_.LeftRelease();
    } else if (button == Qt::RightButton) {
      mouse_.RightRelease();
      window_.Score()->update();
    }
  });
  playback_.SetButtonHeld(false);
  playback_.PublishEdits();
}

void ScoreMouse::Left() {
  window_.ShowPointerPlace({});
}

void ScoreMouse::ShowPointerPlace(QPoint at) {
  const bool over_notes = at.x() >= KEY_COLUMN_WIDTH && at.x() < view_.client_width &&
                          at.y() >= 0 && at.y() < view_.NoteAreaBottom();
  // -1 marks a point off the note area, so the range check below handles it together with a row
  // outside 0..KEY_COUNT - 1, and PointerPlace gets only valid keys.
  const int key = over_notes ? view_.KeyAtY(at.y()) : -1;
  if (key < 0 || key >= KEY_COUNT) {
    window_.ShowPointerPlace({});
    return;
  }
  const std::string text = PointerPlace(key, view_.StepAtX(at.x()), song_.info.beats_per_measure,
                                        song_.info.steps_per_beat);
  window_.ShowPointerPlace(QString::fromStdString(text));
}

}  // namespace zym::app
