// Start-up probe: starts the editor on a song as main() does (signals, names, icon, settings,
// autosave and its recovery check; or, with --empty, shows an empty Qt window from this same
// program, which loads every library the editor links) and prints the wall-clock time of the
// end of the first paint, in nanoseconds since the epoch, then quits (with --hold MS first
// running on for MS milliseconds). bench/startup.sh compares it with the process's launch.
// usage: zym_startup_probe [--hold MS] (--empty | SONG)
#include <QApplication>
#include <QWidget>
#include <cstring>
#include <memory>
#include <optional>

#include "app/main/program_start.h"
#include "app/qt/editor.h"
#include "first_paint.h"

int main(int argc, char** argv) {
  const int hold_ms = zym::bench::TakeHoldArgument(argc, argv);
  const bool empty = argc > 1 && std::strcmp(argv[1], "--empty") == 0;
  std::optional<zym::app::FontConfigWarmUp> fonts;
  if (!empty) {
    fonts.emplace();
    zym::app::IgnoreFileSizeSignal();
  }
  QApplication app(argc, argv);
  zym::bench::FirstPaint watch(hold_ms);
  std::unique_ptr<QWidget> plain;
  std::unique_ptr<zym::app::Editor> editor;
  if (empty) {
    plain = std::make_unique<QWidget>();
    plain->resize(560, 560);
    plain->show();
    watch.Watch(plain.get());
  } else {
    zym::app::SetUpApplication();
    editor = std::make_unique<zym::app::Editor>(zym::app::ProgramEditorOptions());
    zym::app::QuitOnSignals();
    editor->Start(argc > 1 ? argv[1] : "");
    watch.Watch(editor->Window().Score());
  }
  return QApplication::exec();
}
