#include "app/main/program_start.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QIcon>
#include <csignal>

#include "app/installed_files.h"
#include "app/qt/signal_quit.h"
#include "ui/surface_image.h"
#include "view/builtin_pictures.h"

namespace zym::app {

namespace {

// The installed icons, each drawn for its size, so that a title bar or task bar gets a crisp
// one; from the build tree (or a prefix without them) the built-in one, the same picture. Not
// the icon theme's: searching the themes for a name costs about a tenth of the start-up.
QIcon ProgramIcon() {
  QIcon icon;
  for (const IconFile& file : InstalledIconFiles(ExecutablePath(), ZYM_APP_ID))
    icon.addFile(QString::fromStdString(file.path), QSize(file.size, file.size));
  if (icon.isNull()) icon = ui::CrispIcon(BuiltinSurface(kIconName));
  return icon;
}

}  // namespace

// Qt's font database later finds the configuration loaded; fontconfig makes one
// configuration even when two threads ask at once.
FontConfigWarmUp::FontConfigWarmUp() : thread_([] { FcInit(); }) {}

FontConfigWarmUp::~FontConfigWarmUp() {
  thread_.join();
}

void IgnoreFileSizeSignal() {
  std::signal(SIGXFSZ, SIG_IGN);
}

void SetUpApplication() {
  QApplication::setApplicationName("Zymbala");
  QGuiApplication::setDesktopFileName(QStringLiteral(ZYM_APP_ID));
  QApplication::setWindowIcon(ProgramIcon());
}

void QuitOnSignals() {
  // A signal ends the loop without the exit path: it would ask about unsaved work and write
  // the settings file. Nested loops (an open dialog) end too and answer Cancel.
  InstallSignalQuit([] {
    for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
    QApplication::exit(128 + ReceivedQuitSignal());
  });
}

EditorOptions ProgramEditorOptions() {
  EditorOptions options;
  options.ends_application = true;
  options.autosave_folder = DefaultAutosaveFolder();
  return options;
}

}  // namespace zym::app
