// The about box (DLGMEMO, "About Zymbala"): the program's name, version and build date, and
// the program's icon (control 1048), whose click plays the about sound again. Only OK closes
// it. UI thread.
#pragma once

#include <functional>

#include <QDialog>
#include <QString>

namespace zym::ui {

inline constexpr int kAboutIconId = 1048;

// "Zymbala 3"; the version (ZYM_VERSION where the build defines it, else "3.0.0"); the date
// this file was compiled, as the compiler writes it ("Mar  5 2025").
QString AboutProgramName();
QString AboutVersion();
QString AboutBuildDate();

class AboutDialog : public QDialog {
 public:
  // `play_sound` runs for every click on the icon.
  AboutDialog(std::function<void()> play_sound, QWidget* owner);

  // Esc and the close box end here: the box stays.
  void reject() override {}

 private:
  std::function<void()> play_sound_;
};

}  // namespace zym::ui
