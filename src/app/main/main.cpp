// zymbala [SONG]: the editor.
#include <QApplication>
#include <QIcon>
#include <csignal>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/installed_files.h"
#include "app/qt/editor.h"
#include "app/qt/signal_quit.h"
#include "ui/surface_image.h"
#include "view/builtin_pictures.h"

namespace {

// The installed icons, each drawn for its size, so that a title bar or task bar gets a crisp
// one; from the build tree (or a prefix without them) the icon theme's, else the built-in one.
QIcon ProgramIcon() {
  QIcon icon;
  for (const zym::app::IconFile& file :
       zym::app::InstalledIconFiles(zym::app::ExecutablePath(), ZYM_APP_ID))
    icon.addFile(QString::fromStdString(file.path), QSize(file.size, file.size));
  if (icon.isNull()) icon = QIcon::fromTheme(QStringLiteral(ZYM_APP_ID));
  if (icon.isNull())
    icon = zym::ui::CrispIcon(zym::BuiltinSurface(zym::kIconName), qApp->devicePixelRatio());
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit (ulimit -f) then fails a write with a message instead of killing the
  // editor with the song unsaved.
  std::signal(SIGXFSZ, SIG_IGN);
  QApplication app(argc, argv);
  QApplication::setApplicationName("Zymbala");
  QGuiApplication::setDesktopFileName(QStringLiteral(ZYM_APP_ID));
  QApplication::setWindowIcon(ProgramIcon());
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);

  zym::app::EditorOptions options;
  options.ends_application = true;
  options.autosave_folder = zym::app::DefaultAutosaveFolder();
  zym::app::Editor editor(options);
  // A signal ends the loop without the exit path: it would ask about unsaved work and write
  // the settings file. Nested loops (an open dialog) end too and answer Cancel.
  zym::app::InstallSignalQuit([] {
    for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
    QApplication::exit(128 + zym::app::ReceivedQuitSignal());
  });
  editor.Start(zym::app::JoinArguments(arguments));
  // A signal during start-up has already ended the loops that Start ran.
  const int signal = zym::app::ReceivedQuitSignal();
  const int code = signal != 0 ? 128 + signal : QApplication::exec();
  // An end by signal keeps the unsaved song: here, outside the handler, it may be written.
  if (zym::app::ReceivedQuitSignal() != 0 && !editor.Exited()) editor.KeepAutosave();
  // A loop that ended without the exit path (the session ending) still stops the sound.
  return editor.Exited() ? 0 : code;
}
