/*
 * Finds the running program's file and, from its place in the folder tree, the prefix it was
 * installed under and the icons there. InstalledPrefix makes the decision that the icon search
 * builds on; an empty string means not installed.
 */
#include "app/installed_files.h"

#include <filesystem>
#include <system_error>

namespace zym::app {

namespace fs = std::filesystem;

std::string ExecutablePath() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

std::string InstalledPrefix(const std::string& executable) {
  if (executable.empty()) return {};
  const fs::path folder = fs::path(executable).parent_path();
  // Both tests must pass: "/usr/bin/zymbala" gives "/usr" only if "/usr/share/zymbala" is a
  // folder. A lookup error counts as no folder.
  if (folder.filename() != "bin") return {};
  std::error_code ec;
  const fs::path prefix = folder.parent_path();
  if (!fs::is_directory(prefix / "share" / "zymbala", ec)) return {};
  return prefix.string();
}

std::vector<IconFile> InstalledIconFiles(const std::string& executable, const std::string& app_id) {
  std::vector<IconFile> files;
  const std::string prefix = InstalledPrefix(executable);
  if (prefix.empty() || app_id.empty()) return files;
  // Ascending sizes give the promised order; sizes without a file are left out.
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    const std::string box = std::to_string(size) + "x" + std::to_string(size);
    const fs::path path =
        fs::path(prefix) / "share" / "icons" / "hicolor" / box / "apps" / (app_id + ".png");
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) files.push_back({size, path.string()});
  }
  return files;
}

}  // namespace zym::app
