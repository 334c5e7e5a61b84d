#include "app/main/program_start.h"

#include <QApplication>
#include <QIcon>

#include "app/installed_files.h"
#include "ui/surface_image.h"
#include "view/builtin_pictures.h"

namespace zym::app {

namespace {

// The installed icons, each drawn for its size, so that a title bar or task bar gets a crisp
// one; from the build tree (or a prefix without them) the icon theme's, else the built-in one.
QIcon ProgramIcon() {
  QIcon icon;
  for (const IconFile& file : InstalledIconFiles(ExecutablePath(), ZYM_APP_ID))
    icon.addFile(QString::fromStdString(file.path), QSize(file.size, file.size));
  if (icon.isNull()) icon = QIcon::fromTheme(QStringLiteral(ZYM_APP_ID));
  if (icon.isNull()) icon = ui::CrispIcon(BuiltinSurface(kIconName), qApp->devicePixelRatio());
  return icon;
}

}  // namespace

void SetUpApplication() {
  QApplication::setApplicationName("Zymbala");
  QGuiApplication::setDesktopFileName(QStringLiteral(ZYM_APP_ID));
  QApplication::setWindowIcon(ProgramIcon());
}

EditorOptions ProgramEditorOptions() {
  EditorOptions options;
  options.ends_application = true;
  options.autosave_folder = DefaultAutosaveFolder();
  return options;
}

}  // namespace zym::app
