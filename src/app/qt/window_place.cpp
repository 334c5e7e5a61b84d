#include "app/qt/window_place.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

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

namespace {
constexpr int kGap = 8;
// A window manager's title bar and border, which the contents' size leaves out.
constexpr int kTitleBar = 32;
constexpr int kBorder = 4;
constexpr int kMinWidth = 420, kMinHeight = 480;  // the main window's smallest size
constexpr int kLargestWidth = 1600;               // wider makes the notes no easier to reach
}  // namespace

FirstStartPlaces PlanFirstStart(const QRect& available, QSize player, QSize track, QSize edit) {
  FirstStartPlaces p;
  const QSize tools[3] = {player, track, edit};
  QPoint* places[3] = {&p.player, &p.track, &p.edit};
  const int left = available.left() + kGap;
  const int top = available.top() + kGap;
  // The tools in rows under the main window, a row wrapped where the screen ends; offsets
  // from the band's top-left.
  QPoint offsets[3];
  int x = 0, y = 0, row_height = 0, column_width = 0;
  for (int i = 0; i < 3; ++i) {
    if (x > 0 && x + tools[i].width() > available.width() - 2 * kGap) {
      x = 0;
      y += row_height + kGap;
      row_height = 0;
    }
    offsets[i] = QPoint(x, y);
    x += tools[i].width() + kGap;
    row_height = std::max(row_height, tools[i].height());
    column_width = std::max(column_width, tools[i].width());
  }
  const int band = y + row_height;
  const int frame_height = kTitleBar + 2 * kBorder;
  const int below = available.height() - 2 * kGap - frame_height - kGap - band;
  const int width_all = std::min(kLargestWidth, available.width() - 2 * kGap - 2 * kBorder);
  if (below >= kMinHeight || available.width() - column_width < kMinWidth + 3 * kGap) {
    p.main = QRect(left, top, std::max(kMinWidth, width_all), std::max(kMinHeight, below));
    const QPoint origin(left, top + frame_height + p.main.height() + kGap);
    for (int i = 0; i < 3; ++i) *places[i] = origin + offsets[i];
    return p;
  }
  // A short screen: the tools in a column at the right.
  const int width = std::max(kMinWidth, available.width() - column_width - 3 * kGap - 2 * kBorder);
  const int height = std::max(kMinHeight, available.height() - 2 * kGap - frame_height);
  p.main = QRect(left, top, std::min(width, kLargestWidth), height);
  const int column_x = left + p.main.width() + 2 * kBorder + kGap;
  int column_y = top;
  for (int i = 0; i < 3; ++i) {
    *places[i] = QPoint(column_x, column_y);
    column_y += tools[i].height() + kGap;
  }
  return p;
}

void PlaceFirstStart(QWidget& main, QWidget& player, QWidget& track, QWidget& edit) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const FirstStartPlaces p =
      PlanFirstStart(screen->availableGeometry(), player.size(), track.size(), edit.size());
  Settings s;
  s.window_left = p.main.left();
  s.window_top = p.main.top();
  s.window_width = p.main.width();
  s.window_height = p.main.height();
  PlaceMainWindow(main, s);
  player.move(p.player);
  track.move(p.track);
  edit.move(p.edit);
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
