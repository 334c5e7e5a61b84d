// The Themes dialog's list of theme folders and what its OK makes of the chosen entry. A
// theme is a subfolder of the themes folder. UI thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialog_models/dialog_model.h"

namespace zym {

// The list's first entry, which stands for the built-in pictures.
inline constexpr std::string_view kDefaultThemeEntry = "Zymbala 3 (default)";

// Makes the folder (and its parents) when it is missing. False when it is not a folder
// afterwards; a folder that cannot be made only means there are no themes to choose.
bool EnsureThemesFolder(const std::string& folder);
// The names of the subfolders of `folder` (a link to a folder counts; files do not), in the
// order in which the system lists the folder's entries, unsorted. Empty for a missing folder.
std::vector<std::string> ListThemeFolders(const std::string& folder);

// The Themes dialog's list and what its OK gives.
class ThemesModel {
 public:
  // Makes the themes folder when it is missing, then lists it.
  explicit ThemesModel(std::string folder);

  const std::string& Folder() const { return folder_; }
  // kDefaultThemeEntry, then every theme folder's name.
  const std::vector<std::string>& Entries() const { return entries_; }

  // The entry chosen in the list; -1 for none (as the dialog opens).
  int selected = -1;

  // The theme path after OK, given the one in use: empty for the built-in entry; the
  // chosen folder's full path while it still exists, else empty (it may have gone since the
  // dialog opened). With no entry chosen the path in use stays, unless its folder has gone.
  // std::nullopt: nothing changes (no entry chosen and the path in use is still good).
  std::optional<std::string> ChosenThemePath(const std::string& current) const;

 private:
  std::string folder_;
  std::vector<std::string> entries_;
};

// Themes: the presenter shows model.Entries(), stores the chosen row in model.selected and
// answers kOk for OK. "Open Theme Folder" calls OpenFolder; the dialog stays open.
class ThemesRun final : public DialogModel {
 public:
  static constexpr std::string_view kName = "DLGTHEMES";
  ThemesRun(ThemesModel& themes, std::function<void()> open_folder)
      : model(themes), open_folder_(std::move(open_folder)) {}
  std::string_view Name() const override { return kName; }
  void OpenFolder() {
    if (open_folder_) open_folder_();
  }

  ThemesModel& model;

 private:
  std::function<void()> open_folder_;
};

}  // namespace zym
