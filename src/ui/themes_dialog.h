// Themes (DLGTHEMES): the list of themes (control 1213: the built-in entry first, then every
// theme folder), "Open Theme Folder" (4), which shows the themes folder and keeps the dialog
// open, OK and Cancel. Nothing is selected as it opens. UI thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QDialog>

class QListWidget;

namespace zym::ui {

inline constexpr int kThemeListId = 1213;
inline constexpr int kOpenThemeFolderId = 4;

class ThemesDialog : public QDialog {
 public:
  // `entries` in the order to show; `open_folder` runs for "Open Theme Folder".
  ThemesDialog(const std::vector<std::string>& entries, std::function<void()> open_folder,
               QWidget* owner);

  // The chosen row, -1 when none is.
  int SelectedRow() const;

 private:
  QListWidget* list_ = nullptr;
  std::function<void()> open_folder_;
};

}  // namespace zym::ui
