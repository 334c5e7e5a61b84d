// The main window's client area: shows the back surface and passes size, wheel and key input
// to the editor. UI thread.
#pragma once

#include <cstdint>

#include <QWidget>

#include "view/surface.h"

namespace zym::ui {

class ScoreInput {
 public:
  virtual ~ScoreInput() = default;
  virtual void ScoreResized(int32_t width, int32_t height) = 0;
  // `delta` in eighths of a degree (120 a notch); `key_state` the view's kWheel* flags.
  virtual void ScoreWheel(int16_t delta, uint16_t key_state) = 0;
  // True when the key was the editor's (every key press is consumed anyway).
  virtual bool ScoreKey(int key, Qt::KeyboardModifiers modifiers, bool auto_repeat) = 0;
  // The mouse's extra buttons, on release: 1 for the first (back), 2 for the second (forward).
  virtual void ScoreExtraButton(int /*which*/) {}
};

class ScoreWidget : public QWidget {
 public:
  ScoreWidget(const Surface& back, ScoreInput& input, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  const Surface& back_;
  ScoreInput& input_;
};

}  // namespace zym::ui
