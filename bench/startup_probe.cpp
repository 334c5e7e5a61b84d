// Start-up probe: starts the editor on a song as main() does (names, icon, settings,
// autosave and its recovery check; or, with --empty, shows an empty Qt window) and prints the
// wall-clock time of the end of the first paint, in nanoseconds since the epoch, then quits.
// bench/startup.sh compares it with the time the process was launched.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "app/main/program_start.h"
#include "app/qt/editor.h"

namespace {

class FirstPaint : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      // Queued, so the time is taken once the paint has been done.
      QTimer::singleShot(0, [] {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        QCoreApplication::exit(0);
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool seen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  FirstPaint watch;
  const bool empty = argc > 1 && std::strcmp(argv[1], "--empty") == 0;
  std::unique_ptr<QWidget> plain;
  std::unique_ptr<zym::app::Editor> editor;
  if (empty) {
    plain = std::make_unique<QWidget>();
    plain->resize(560, 560);
    plain->installEventFilter(&watch);
    plain->show();
  } else {
    zym::app::SetUpApplication();
    editor = std::make_unique<zym::app::Editor>(zym::app::ProgramEditorOptions());
    editor->Start(argc > 1 ? argv[1] : "");
    editor->Window().Score()->installEventFilter(&watch);
  }
  return QApplication::exec();
}
