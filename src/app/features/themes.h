// The themes: where the themes folder lies, which theme folders it holds, and what OK in the
// Themes dialog makes of the chosen entry. A theme is a subfolder of the themes folder whose
// NAME.pbm files replace pictures of the same name (the picture loader decides, picture by
// picture, whether a file is taken). Qt-free. UI thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialog_models/themes_model.h"

namespace zym::app {

// What decides where the themes folder lies.
struct ThemesLocation {
  std::string exe_path;  // the program's own file; empty when unknown
  bool exe_folder_writable = false;
  std::string xdg_data_home;  // $XDG_DATA_HOME, empty when unset
  std::string home;           // $HOME, empty when unset
  bool installed = false;     // PREFIX/bin of an installed tree (IsInstalledProgram)
};

// "themes" beside the program where its folder is writable and it is not an installed
// program (a portable install), else $XDG_DATA_HOME/zymbala/themes, else
// $HOME/.local/share/zymbala/themes; empty when none of them is known.
std::string ThemesFolderFor(const ThemesLocation& where);
// The location of the program `exe_path` (its folder as the file system has it) in this
// process's environment.
ThemesLocation ThemesLocationOf(const std::string& exe_path);
// The location of this process (/proc/self/exe and the environment).
ThemesLocation CurrentThemesLocation();

// The themes folder of this process, not made: what start-up and the Themes dialog use (the
// dialog makes it). Empty when no place for it is known. A relative XDG_DATA_HOME or HOME
// counts as unset.
std::string PrepareThemesFolder();

// The four score pictures that a theme folder holds but that were not taken from it (damaged,
// or not of the size the drawing needs), as "MUSIC.pbm (wrong size)"; a picture the theme
// does not hold is not a problem: the built-in one stands in for it.
std::vector<std::string> ThemePictureProblems(const std::string& theme_path);
// The InfoLine's text for those problems; empty when there are none.
std::string ThemeProblemText(const std::vector<std::string>& problems);

}  // namespace zym::app
