#include "app/qt/window_place.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zym::app {

namespace {

// Keeps the rectangle the main window restores to: the one it was placed at, then wherever
// the user moves or sizes it while it is neither maximised nor minimised. Reading it back
// from a maximised window instead would shift it by the frame on every run.
class RestoredPlace : public QObject {
 public:
  RestoredPlace(QWidget& window, QRect rect) : QObject(&window), window_(window), rect_(rect) {
    setObjectName("RestoredPlace");
    window.installEventFilter(this);
  }
  QRect Rect() const { return rect_; }
  void Set(QRect rect) { rect_ = rect; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type t = event->type();
    if (watched == &window_ && (t == QEvent::Move || t == QEvent::Resize) && window_.isVisible() &&
        window_.windowState() == Qt::WindowNoState)
      rect_ = QRect(window_.pos(), window_.size());
    return false;
  }

 private:
  QWidget& window_;
  QRect rect_;
};

// The tracker of a window placed by PlaceMainWindow, or nullptr.
RestoredPlace* PlaceOf(const QWidget& window) {
  QObject* child = window.findChild<QObject*>("RestoredPlace", Qt::FindDirectChildrenOnly);
  return static_cast<RestoredPlace*>(child);
}

}  // namespace

void PlaceMainWindow(QWidget& window, const Settings& settings) {
  window.move(settings.window_left, settings.window_top);
  QSize size(settings.window_width, settings.window_height);
  // A damaged size would ask for a window, and the pictures behind it, far larger than any
  // screen (gigabytes of memory): no window is made larger than the screens together.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    size = size.boundedTo(screen->availableVirtualGeometry().size());
  window.resize(size);
  const QRect placed(window.pos(), size);
  if (RestoredPlace* place = PlaceOf(window))
    place->Set(placed);
  else
    new RestoredPlace(window, placed);
}

void RecordMainWindow(const QWidget& window, Settings& settings) {
  const bool maximised = window.isMaximized();
  QRect rect(window.pos(), window.size());
  if (maximised) {
    if (const RestoredPlace* place = PlaceOf(window)) {
      rect = place->Rect();
    } else {
      // While maximised the normal geometry is what the window restores to; its top-left is
      // that of the contents, so the frame's offset is taken off.
      rect = window.normalGeometry();
      rect.moveTopLeft(rect.topLeft() - (window.geometry().topLeft() - window.pos()));
    }
  }
  settings.window_left = rect.left();
  settings.window_top = rect.top();
  settings.window_width = rect.width();
  settings.window_height = rect.height();
  settings.window_state = maximised ? 1 : 0;
}

void PlaceToolWindow(QWidget& window, const WindowPlace& place) {
  window.move(place.left, place.top);
}

WindowPlace RecordToolWindow(const QWidget& window) {
  return {window.pos().x(), window.pos().y()};
}

}  // namespace zym::app
