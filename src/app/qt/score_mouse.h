// The mouse on the score, handed to the mouse editing: every handler runs with the pointer of
// the event at hand (the one the mouse editing reads), and what it changed is published to
// playback. The status line shows the note and place under the pointer. UI thread.
#pragma once

#include <QPoint>
#include <cstdint>
#include <functional>

namespace zym {
class MouseEditing;
struct ScoreView;
struct SongData;
}  // namespace zym

namespace zym::app {

class MainWindow;
class Playback;
class QtShell;

class ScoreMouse {
 public:
  ScoreMouse(MouseEditing& mouse, Playback& playback, QtShell& shell, MainWindow& window,
             const ScoreView& view, const SongData& song);

  void Press(Qt::MouseButton button, QPoint at, uint32_t flags, bool alt);
  void Move(QPoint at, uint32_t flags, bool alt);
  void Release(Qt::MouseButton button, QPoint at);
  void Left();

 private:
  void WithEventPointer(QPoint at, bool alt, const std::function<void()>& work);
  // Empty off the note area.
  void ShowPointerPlace(QPoint at);

  MouseEditing& mouse_;
  Playback& playback_;
  QtShell& shell_;
  MainWindow& window_;
  const ScoreView& view_;
  const SongData& song_;
};

}  // namespace zym::app
