// The files an installed program finds under its prefix (GNUInstallDirs: PREFIX/bin beside
// PREFIX/share). Decided from the files, so that any prefix works and a program run from its
// build tree is never taken for an installed one. UI thread, start-up only.
#pragma once

#include <string>
#include <vector>

namespace zym::app {

// This process's program file (/proc/self/exe); empty when it cannot be read.
std::string ExecutablePath();

// PREFIX when `executable` lies in PREFIX/bin and PREFIX/share/zymbala is a folder; empty
// otherwise.
std::string InstalledPrefix(const std::string& executable);
// Whether `executable` lies in PREFIX/bin of an installed tree (InstalledPrefix is not empty).
inline bool IsInstalledProgram(const std::string& executable) {
  return !InstalledPrefix(executable).empty();
}

// An installed icon file and the size it was drawn for.
struct IconFile {
  int size = 0;
  std::string path;
};

// The program icon's PNG files of every size under PREFIX/share/icons/hicolor/SIZExSIZE/apps,
// smallest first; empty when the program is not installed or no icon is there.
std::vector<IconFile> InstalledIconFiles(const std::string& executable, const std::string& app_id);

}  // namespace zym::app
