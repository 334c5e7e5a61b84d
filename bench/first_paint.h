// For the start-up programs that bench/startup.sh times: prints the wall-clock time at which a
// widget's window has first been painted with it (nanoseconds since the epoch), then quits,
// after `hold_ms` more of running so that the resident memory can be read at rest.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace zym::bench {

class FirstPaint : public QObject {
 public:
  explicit FirstPaint(int hold_ms) : hold_ms_(hold_ms) {}
  // The time is taken once the window holding `widget` (shown) has been painted with it in and
  // sent to the screen: a window paints and flushes while it handles its exposure or its
  // update request, so the time is read right after that handling.
  void Watch(QWidget* widget) {
    target_ = widget;
    widget->installEventFilter(this);
    if (widget->window() != widget) widget->window()->installEventFilter(this);
    if (QWindow* handle = widget->window()->windowHandle()) handle->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (reported_ || target_ == nullptr) return false;
    const QEvent::Type type = event->type();
    if (watched == target_ && type == QEvent::Paint) painted_ = true;
    const bool paints_window = (watched == target_->window() && type == QEvent::UpdateRequest) ||
                               (watched == target_->window()->windowHandle() &&
                                (type == QEvent::Expose || type == QEvent::UpdateRequest));
    if (!paints_window) return false;
    const bool handled = watched->event(event);
    if (painted_) Report();
    return handled;
  }

 private:
  void Report() {
    reported_ = true;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
    QTimer::singleShot(hold_ms_, [] { QCoreApplication::exit(0); });
  }

  int hold_ms_;
  QWidget* target_ = nullptr;
  bool painted_ = false;
  bool reported_ = false;
};

// Takes a leading "--hold MS" off the arguments; 0 without one.
inline int TakeHoldArgument(int& argc, char**& argv) {
  if (argc < 3 || std::strcmp(argv[1], "--hold") != 0) return 0;
  const int hold_ms = std::atoi(argv[2]);
  argv[2] = argv[0];
  argc -= 2;
  argv += 2;
  return hold_ms;
}

}  // namespace zym::bench
