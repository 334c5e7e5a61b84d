#include "ui/score_widget.h"

#include <cmath>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "ui/surface_image.h"
#include "view/score_view.h"

namespace zym::ui {

namespace {

// The score is a drawing the user works in, not an empty filler: a screen reader calls it a
// canvas and reads its name and description, which the editor keeps with the state.
QAccessibleInterface* ScoreAccessible(const QString& /*class_name*/, QObject* object) {
  if (auto* score = dynamic_cast<ScoreWidget*>(object))
    return new QAccessibleWidget(score, QAccessible::Canvas);
  return nullptr;
}

}  // namespace

Surface PaintedPixels(QPainter& painter, QSize size) {
  QPaintEngine* engine = painter.paintEngine();
  QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
  if (!device || device->devType() != QInternal::Image || size.isEmpty()) return {};
  auto* image = static_cast<QImage*>(device);
  const QImage::Format format = image->format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
      format != QImage::Format_ARGB32_Premultiplied)
    return {};
  // One device pixel a score pixel, at a whole-pixel place: anything else is enlarged.
  const QTransform t = painter.deviceTransform();
  if (t.type() > QTransform::TxTranslate || image->devicePixelRatio() != 1.0) return {};
  const QPoint at(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
  if (at.x() != t.dx() || at.y() != t.dy()) return {};
  if (!image->rect().contains(QRect(at, size))) return {};
  const qsizetype stride = image->bytesPerLine() / 4;
  auto* first =
      reinterpret_cast<uint32_t*>(image->bits() + at.y() * image->bytesPerLine()) + at.x();
  return Surface::Borrow(first, size.width(), size.height(), static_cast<int32_t>(stride));
}

ScoreWidget::ScoreWidget(ScorePicture& picture, ScoreInput& input, QWidget* parent)
    : QWidget(parent), picture_(picture), input_(input) {
  static const bool factory_installed = (QAccessible::installFactory(&ScoreAccessible), true);
  (void)factory_installed;
  setObjectName("score");
  setFocusPolicy(Qt::StrongFocus);
  // Every pixel comes from the score: no background erase, no flicker.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(1, 1);
  // Moves with no button held still reach the mouse editing (a release it missed).
  setMouseTracking(true);
}

QPoint ScorePixel(QPointF at, qreal ratio, QPointF origin) {
  if (!(ratio > 0.0)) ratio = 1.0;
  // The window's device pixel under the pointer (the event's position is that pixel's corner
  // divided by the ratio, give or take rounding), then the back-surface pixel that the
  // enlarged drawing puts there: the painter takes the one under the device pixel's centre,
  // the lower one on a tie. Rounding the logical position instead lands on the next cell for
  // half of the device pixels at 2 x, and more at 1.5.
  constexpr qreal kEps = 1e-4;
  const auto cell = [ratio](qreal v, qreal o) {
    const qreal device = std::floor((v + o) * ratio + kEps);
    return static_cast<int>(std::ceil((device + 0.5 - o * ratio) / ratio - kEps)) - 1;
  };
  return {cell(at.x(), origin.x()), cell(at.y(), origin.y())};
}

QPoint ScoreWidget::PixelAt(QPointF at) const {
  return ScorePixel(at, devicePixelRatioF(), QPointF(mapTo(window(), QPoint(0, 0))));
}

uint32_t MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  uint32_t flags = 0;
  if (buttons & Qt::LeftButton) flags |= 1;
  if (buttons & Qt::RightButton) flags |= 2;
  if (modifiers & Qt::ShiftModifier) flags |= 4;
  if (modifiers & Qt::ControlModifier) flags |= 8;
  return flags;
}

bool ScoreWidget::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    if (input_.ScoreWantsKey(*static_cast<QKeyEvent*>(event))) {
      event->accept();
      return true;
    }
  } else if (event->type() == QEvent::KeyPress) {
    // Tab is the piano's octave key here, not a move of the focus.
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return QWidget::event(event);
}

void ScoreWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  Surface pixels = PaintedPixels(painter, size());
  if (!pixels.Empty()) {
    const QRect area = event->rect();
    picture_.DrawScoreOnto(pixels, {area.left(), area.top(), area.right() + 1, area.bottom() + 1});
    return;
  }
  const QImage image = SurfaceImage(picture_.DrawnBackSurface());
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
  input_.ScoreKey(*event);
  event->accept();
}

void ScoreWidget::keyReleaseEvent(QKeyEvent* event) {
  input_.ScoreKeyRelease(*event);
  event->accept();
}

void ScoreWidget::mousePressEvent(QMouseEvent* event) {
  const Qt::MouseButton b = event->button();
  if (b == Qt::LeftButton || b == Qt::RightButton || b == Qt::MiddleButton) {
    input_.ScoreMousePress(b, PixelAt(event->position()),
                           MouseKeyFlags(event->buttons(), event->modifiers()),
                           event->modifiers() & Qt::AltModifier);
  }
  event->accept();
}

void ScoreWidget::leaveEvent(QEvent* event) {
  input_.ScoreMouseLeft();
  QWidget::leaveEvent(event);
}

void ScoreWidget::mouseMoveEvent(QMouseEvent* event) {
  input_.ScoreMouseMove(PixelAt(event->position()),
                        MouseKeyFlags(event->buttons(), event->modifiers()),
                        event->modifiers() & Qt::AltModifier);
  event->accept();
}

void ScoreWidget::mouseReleaseEvent(QMouseEvent* event) {
  const Qt::MouseButton b = event->button();
  if (b == Qt::BackButton) {
    input_.ScoreExtraButton(1);
  } else if (b == Qt::ForwardButton) {
    input_.ScoreExtraButton(2);
  } else {
    input_.ScoreMouseRelease(b, PixelAt(event->position()));
  }
  event->accept();
}

}  // namespace zym::ui
