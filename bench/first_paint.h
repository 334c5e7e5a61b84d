// For the start-up programs that bench/startup.sh times: on the first paint of a widget,
// prints the wall-clock time at which that paint is done (nanoseconds since the epoch), then
// quits, after `hold_ms` more of running so that the resident memory can be read at rest.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace zym::bench {

class FirstPaint : public QObject {
 public:
  explicit FirstPaint(int hold_ms) : hold_ms_(hold_ms) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      // Queued, so the time is taken once the paint has been done.
      QTimer::singleShot(0, [this] {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        QTimer::singleShot(hold_ms_, [] { QCoreApplication::exit(0); });
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  int hold_ms_;
  bool seen_ = false;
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
