/*
 * Works out where the themes folder lies and which pictures of a theme could not be taken from it.
 * ThemesLocationOf collects the facts from the file system and the environment; ThemesFolderFor
 * builds a path from those facts alone, so its choice can be checked without either.
 * ThemePictureProblems asks the picture loader about each file present, and ThemeProblemText joins
 * its answers into one sentence.
 */
#include "app/features/themes.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/installed_files.h"
#include "view/picture_loader.h"
#include "view/score_renderer.h"

namespace zym::app {

namespace fs = std::filesystem;

std::string ThemesFolderFor(const ThemesLocation& where) {
  // An empty path, a read-only folder or an installed program each send the choice on to the
  // user's data folders. A portable "/opt/z/zymbala" gives "/opt/z/themes".
  if (!where.exe_path.empty() && where.exe_folder_writable && !where.installed)
    return (fs::path(where.exe_path).parent_path() / "themes").string();
  if (!where.xdg_data_home.empty())
    return (fs::path(where.xdg_data_home) / "zymbala" / "themes").string();
  if (!where.home.empty())
    return (fs::path(where.home) / ".local" / "share" / "zymbala" / "themes").string();
  return {};
}

ThemesLocation ThemesLocationOf(const std::string& exe_path) {
  ThemesLocation where;
  // With no known program path both flags stay false, which leaves only the two environment
  // folders to choose from.
  if (!exe_path.empty()) {
    where.exe_path = exe_path;
    where.exe_folder_writable = access(fs::path(exe_path).parent_path().c_str(), W_OK) == 0;
    // Root may write under /usr: the folder's mode alone would put themes into /usr/bin.
    where.installed = IsInstalledProgram(exe_path);
  }
  // A relative XDG_DATA_HOME is to be ignored, as settings and autosave ignore theirs.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
    where.xdg_data_home = data;
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') where.home = home;
  return where;
}

ThemesLocation CurrentThemesLocation() {
  return ThemesLocationOf(ExecutablePath());
}

std::string PrepareThemesFolder() {
  // Not made here: a start leaves no empty folder behind; the Themes dialog makes it.
  return ThemesFolderFor(CurrentThemesLocation());
}

std::vector<std::string> ThemePictureProblems(const std::string& theme_path) {
  std::vector<std::string> problems;
  if (theme_path.empty()) return problems;
  for (const char* name : kScorePictureNames) {
    const std::string file = ThemePicturePath(theme_path, name);
    std::error_code ec;
    // The error code keeps exists from throwing; a file that cannot be looked up counts as absent
    // and is not reported.
    if (!fs::exists(file, ec)) continue;
    const LoadedPicture loaded = LoadScorePicture(theme_path, name);
    if (loaded.source == PictureSource::kTheme) continue;
    std::string problem = fs::path(file).filename().string();
    // The loader may give no reason; the file name then stands alone, without empty brackets.
    if (!loaded.theme_problem.empty()) problem += " (" + loaded.theme_problem + ")";
    problems.push_back(std::move(problem));
  }
  return problems;
}

std::string ThemeProblemText(const std::vector<std::string>& problems) {
  if (problems.empty()) return {};
  std::string text = "Theme pictures not used, the built-in ones stand in: ";
  for (size_t i = 0; i < problems.size(); ++i) {
    if (i > 0) text += ", ";
    text += problems[i];
  }
  return text;
}

}  // namespace zym::app
