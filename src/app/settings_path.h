// Where the settings file lives: beside the executable for a portable install, else in the
// user's configuration folder; ZYMBALA_SETTINGS names another file (tests, several setups).
// An installed program (PREFIX/bin beside PREFIX/share/zymbala) is not portable even where
// its folder is writable (root under /usr), unless a settings file already lies beside it.
// UI thread, start-up only.
#pragma once

#include <string>

namespace zym::app {

// What decides the place, gathered from the process and the file system.
struct SettingsPlace {
  std::string executable;     // the program's own file
  std::string override_path;  // ZYMBALA_SETTINGS, empty when unset
  std::string config_home;    // XDG_CONFIG_HOME, empty when unset
  std::string home;           // HOME
  bool portable = false;      // the file beside the executable exists, or its folder is
                              // writable and the program is not installed
};

// The program's path with a final ".exe" (any letter case) replaced by ".ini", or with ".ini"
// appended: editor.bin gives editor.bin.ini, EDITOR.EXE gives EDITOR.ini.
std::string PortableSettingsPath(const std::string& executable);

// The settings file for `place`. Empty when no place can be named (not portable, and neither
// XDG_CONFIG_HOME nor HOME is set): the settings then last for the session only.
std::string ChooseSettingsPath(const SettingsPlace& place);

// Reads the environment and looks at the folder of `executable` (the running program when
// empty).
SettingsPlace DetectSettingsPlace(std::string executable = {});

}  // namespace zym::app
