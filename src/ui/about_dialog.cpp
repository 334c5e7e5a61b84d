/*
 * Builds the modal about box, an icon button beside a column of labels, and supplies the program
 * name, version and build date those labels show. The dialog knows nothing of sound itself: a
 * click on the icon goes through the callback given to the constructor. The registered opener
 * binds that callback to the run object, shows the dialog and answers OK once it has closed.
 */
#include "ui/about_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialog_models/about_model.h"
#include "ui/dialog_buttons.h"
#include "ui/dialog_registry.h"
#include "ui/surface_image.h"
#include "view/builtin_pictures.h"

namespace zym::ui {

QString AboutProgramName() {
  return "Zymbala 3";
}

QString AboutVersion() {
#ifdef ZYM_VERSION
  // The macro has to expand to something a QString can be built from, such as a quoted string
  // literal.
  return ZYM_VERSION;
#else
  return "3.0.0";
#endif
}

QString AboutBuildDate() {
  return __DATE__;
}

AboutDialog::AboutDialog(std::function<void()> play_sound, QWidget* owner)
    : QDialog(owner), play_sound_(std::move(play_sound)) {
  setObjectName("DLGMEMO");
  setWindowTitle("About Zymbala");
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;

  // A flat button, so that the icon takes clicks and the keyboard can reach it too.
  auto* icon = new QPushButton(this);
  icon->setObjectName(QString::number(kAboutIconId));
  icon->setFlat(true);
  // Inside a dialog a push button is auto-default, so without this Enter on the focused icon would
  // count as the dialog's default action.
  icon->setAutoDefault(false);
  icon->setToolTip("Meow!");
  // A picture alone says nothing to a screen reader.
  icon->setAccessibleName(QString::fromUtf8(OwnTextOf(OwnText::kAboutIcon).data()));
  // With an empty picture the button stays without an icon but can still be clicked and keeps its
  // name for screen readers.
  const Surface picture = BuiltinSurface(kIconName);
  if (!picture.Empty()) {
    icon->setIcon(CrispIcon(picture));
    icon->setIconSize(QSize(picture.width, picture.height));
  }
  connect(icon, &QPushButton::clicked, this, [this] {
    // Calling an empty std::function throws, so a dialog made without a callback just ignores the
    // click.
    if (play_sound_) play_sound_();
  });
  top->addWidget(icon, 0, Qt::AlignTop);

  auto* texts = new QVBoxLayout;
  auto* name = new QLabel(AboutProgramName(), this);
  name->setObjectName("ProgramName");
  QFont big = name->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.5);
  name->setFont(big);
  auto* version = new QLabel("Version " + AboutVersion(), this);
  version->setObjectName("Version");
  auto* date = new QLabel("Built " + AboutBuildDate(), this);
  date->setObjectName("BuildDate");
  texts->addWidget(name);
  texts->addWidget(version);
  texts->addWidget(date);
  texts->addWidget(new QLabel("An editor of short, looping tunes.", this));
  top->addLayout(texts);
  layout->addLayout(top);

  // The focus starts on OK, not on the icon, which was created first and would otherwise come
  // first in the tab order.
  AddOkRow(
      this, layout, [this] { accept(); }, CancelButton::kNone)
      ->setFocus();
  LeaveRoomForDrawnTexts(*this);
}

void AddAboutWindow(DialogRegistry& registry) {
  registry.Add<AboutRun>(AboutRun::kName, [](AboutRun& about, QWidget* owner) {
    // The callback holds the run object by reference, which is enough because exec returns before
    // this function does.
    AboutDialog dialog([&about] { about.PlaySound(); }, owner);
    dialog.exec();
    return DialogAnswer::kOk;
  });
}

}  // namespace zym::ui
