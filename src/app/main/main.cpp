// zymbala [SONG]: the editor.
#include <QApplication>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/qt/editor.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Zymbala");
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);

  zym::app::EditorOptions options;
  options.ends_application = true;
  zym::app::Editor editor(options);
  editor.Start(zym::app::JoinArguments(arguments));
  const int code = QApplication::exec();
  // A loop that ended without the exit path (the session ending) still stops the sound.
  return editor.Exited() ? 0 : code;
}
