#include "ui/score_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "ui/surface_image.h"
#include "view/score_view.h"

namespace zym::ui {

ScoreWidget::ScoreWidget(const Surface& back, ScoreInput& input, QWidget* parent)
    : QWidget(parent), back_(back), input_(input) {
  setObjectName("score");
  setFocusPolicy(Qt::StrongFocus);
  // Every pixel comes from the back surface: no background erase, no flicker.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(1, 1);
}

void ScoreWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QImage image = SurfaceImage(back_);
  if (image.isNull()) {
    painter.fillRect(rect(), Qt::black);
    return;
  }
  painter.drawImage(QPoint(0, 0), image, QRect(0, 0, width(), height()));
  // A window larger than the surface shows black beyond it rather than stale pixels.
  if (width() > image.width()) painter.fillRect(image.width(), 0, width(), height(), Qt::black);
  if (height() > image.height()) painter.fillRect(0, image.height(), width(), height(), Qt::black);
}

void ScoreWidget::resizeEvent(QResizeEvent* /*event*/) {
  input_.ScoreResized(width(), height());
}

void ScoreWidget::wheelEvent(QWheelEvent* event) {
  uint16_t keys = 0;
  const Qt::MouseButtons b = event->buttons();
  if (b & Qt::LeftButton) keys |= kWheelLeftButton;
  if (b & Qt::RightButton) keys |= kWheelRightButton;
  if (b & Qt::MiddleButton) keys |= kWheelMiddleButton;
  if (event->modifiers() & Qt::ShiftModifier) keys |= kWheelShift;
  if (event->modifiers() & Qt::ControlModifier) keys |= kWheelCtrl;
  int delta = event->angleDelta().y();
  if (delta == 0) delta = event->angleDelta().x();
  if (delta > 32767) delta = 32767;
  if (delta < -32768) delta = -32768;
  if (delta != 0) input_.ScoreWheel(static_cast<int16_t>(delta), keys);
  event->accept();
}

void ScoreWidget::keyPressEvent(QKeyEvent* event) {
  input_.ScoreKey(event->key(), event->modifiers(), event->isAutoRepeat());
  event->accept();
}

void ScoreWidget::keyReleaseEvent(QKeyEvent* event) {
  event->accept();
}

void ScoreWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::BackButton) {
    input_.ScoreExtraButton(1);
  } else if (event->button() == Qt::ForwardButton) {
    input_.ScoreExtraButton(2);
  }
  event->accept();
}

}  // namespace zym::ui
