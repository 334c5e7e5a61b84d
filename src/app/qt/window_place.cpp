#include "app/qt/window_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zym::app {

void PlaceMainWindow(QWidget& window, const Settings& settings) {
  window.move(settings.window_left, settings.window_top);
  QSize size(settings.window_width, settings.window_height);
  // A damaged size would ask for a window, and the pictures behind it, far larger than any
  // screen (gigabytes of memory): no window is made larger than the screens together.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    size = size.boundedTo(screen->availableVirtualGeometry().size());
  window.resize(size);
}

void RecordMainWindow(const QWidget& window, Settings& settings) {
  const bool maximised = window.isMaximized();
  // While maximised the normal geometry is what the window restores to; its top-left is that
  // of the contents, so the frame's offset is taken from the restored frame when there is one.
  QRect rect = maximised ? window.normalGeometry() : QRect(window.pos(), window.size());
  if (maximised) rect.moveTopLeft(rect.topLeft() - (window.geometry().topLeft() - window.pos()));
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
