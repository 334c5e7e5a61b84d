/*
 * Lists the theme folders once, in the constructor, and later turns the chosen row back into a
 * path by its index. Row 0 must therefore stay the built-in entry, with bare folder names after
 * it.
 */
#include "dialog_models/themes_model.h"

#include <filesystem>
#include <system_error>

namespace zym {

namespace fs = std::filesystem;

bool EnsureThemesFolder(const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The result of create_directories is no use here, as it is also false for a folder that already
  // exists.
  return fs::is_directory(folder, ec);
}

std::vector<std::string> ListThemeFolders(const std::string& folder) {
  std::vector<std::string> names;
  if (folder.empty()) return names;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  // An entry whose kind cannot be read is skipped; a listing that fails keeps what it read.
  for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    std::error_code entry_ec;
    if (it->is_directory(entry_ec)) names.push_back(it->path().filename().string());
  }
  return names;
}

ThemesModel::ThemesModel(std::string folder) : folder_(std::move(folder)) {
  EnsureThemesFolder(folder_);
  entries_.emplace_back(kDefaultThemeEntry);
  for (std::string& name : ListThemeFolders(folder_)) entries_.push_back(std::move(name));
}

std::optional<std::string> ThemesModel::ChosenThemePath(const std::string& current) const {
  std::error_code ec;
  // With three entries, rows 0 to 2 are choices; -1 and 3 both count as none.
  if (selected < 0 || static_cast<size_t>(selected) >= entries_.size()) {
    // An empty path is no folder, so it is tested first or it would be reported as a change.
    if (current.empty() || fs::is_directory(current, ec)) return std::nullopt;
    return std::string();
  }
  if (selected == 0 || folder_.empty()) return std::string();
  const fs::path path = fs::path(folder_) / entries_[static_cast<size_t>(selected)];
  if (!fs::is_directory(path, ec)) return std::string();
  return path.string();
}

}  // namespace zym
