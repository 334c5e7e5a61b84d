// zymbala [SONG]: the editor.
#include <QApplication>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/main/program_start.h"
#include "app/qt/editor.h"
#include "app/qt/signal_quit.h"

int main(int argc, char** argv) {
  const zym::app::FontConfigWarmUp fonts;
  zym::app::IgnoreFileSizeSignal();
  QApplication app(argc, argv);
  zym::app::SetUpApplication();
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);

  zym::app::Editor editor(zym::app::ProgramEditorOptions());
  zym::app::QuitOnSignals();
  editor.Start(zym::app::JoinArguments(arguments));
  // A signal during start-up has already ended the loops that Start ran.
  const int signal = zym::app::ReceivedQuitSignal();
  const int code = signal != 0 ? 128 + signal : QApplication::exec();
  // An end by signal keeps the unsaved song: here, outside the handler, it may be written.
  if (zym::app::ReceivedQuitSignal() != 0 && !editor.Exited()) editor.KeepAutosave();
  // A loop that ended without the exit path (the session ending) still stops the sound.
  return editor.Exited() ? 0 : code;
}
