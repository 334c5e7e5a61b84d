// The main window's client area: paints the score and passes size, wheel, key and mouse
// input to the editor. UI thread.
#pragma once

#include <cstdint>

#include <QWidget>

#include "view/score_picture.h"

class QKeyEvent;
class QPainter;

namespace zym::ui {

class ScoreInput {
 public:
  virtual ~ScoreInput() = default;
  virtual void ScoreResized(int32_t width, int32_t height) = 0;
  // `delta` in eighths of a degree (120 a notch); `key_state` the view's kWheel* flags.
  virtual void ScoreWheel(int16_t delta, uint16_t key_state) = 0;
  // True when the key was the editor's (every key press is consumed anyway).
  virtual bool ScoreKey(const QKeyEvent& event) = 0;
  virtual void ScoreKeyRelease(const QKeyEvent& /*event*/) {}
  // A key the editor wants as a key press even where a shortcut has it (the keyboard piano's
  // keys, found by their place on the keyboard).
  virtual bool ScoreWantsKey(const QKeyEvent& /*event*/) const { return false; }
  // The mouse's extra buttons, on release: 1 for the first (back), 2 for the second (forward).
  virtual void ScoreExtraButton(int /*which*/) {}
  // Presses, moves and releases of the left, middle and right buttons at `at`; `flags` are
  // the mouse-editing key flags (1 left, 2 right, 4 Shift, 8 Ctrl) and `alt` whether Alt is
  // held.
  virtual void ScoreMousePress(Qt::MouseButton /*button*/, QPoint /*at*/, uint32_t /*flags*/,
                               bool /*alt*/) {}
  virtual void ScoreMouseMove(QPoint /*at*/, uint32_t /*flags*/, bool /*alt*/) {}
  virtual void ScoreMouseRelease(Qt::MouseButton /*button*/, QPoint /*at*/) {}
  // The pointer left the score.
  virtual void ScoreMouseLeft() {}
};

class ScoreWidget : public QWidget {
 public:
  ScoreWidget(ScorePicture& picture, ScoreInput& input, QWidget* parent = nullptr);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  // The back-surface pixel under a pointer at `at` (logical, the widget's own).
  QPoint PixelAt(QPointF at) const;

  ScorePicture& picture_;
  ScoreInput& input_;
};

// The back-surface pixel that a pointer at logical position `at` is over, on a screen of
// `ratio` device pixels per logical pixel, the widget's top-left being at `origin` (logical)
// in its window: the pixel drawn under the pointer.
QPoint ScorePixel(QPointF at, qreal ratio, QPointF origin = {});

// The pixels a paint of `size` goes to, where the score can be drawn straight onto them: the
// window's own buffer (or a grab's image), 32 bits a pixel and not enlarged. Empty otherwise.
Surface PaintedPixels(QPainter& painter, QSize size);

// The mouse-editing key flags of an event's buttons and modifiers.
uint32_t MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

}  // namespace zym::ui
