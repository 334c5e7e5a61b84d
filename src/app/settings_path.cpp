/*
 * Works out which ini file holds the settings. DetectSettingsPlace gathers what it needs from the
 * environment and the file system into a SettingsPlace, and ChooseSettingsPath then decides from
 * that struct alone, without touching either again. PortableSettingsPath serves both steps, so the
 * file looked for beside the program is the same one that is later chosen.
 */
#include "app/settings_path.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/installed_files.h"

namespace zym::app {

namespace {

namespace fs = std::filesystem;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool EndsWithExe(const std::string& path) {
  // Without this check a shorter path would make size() - 4 wrap around and substr throw.
  if (path.size() < 4) return false;
  const std::string tail = path.substr(path.size() - 4);
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return tail[0] == '.' && lower(tail[1]) == 'e' && lower(tail[2]) == 'x' && lower(tail[3]) == 'e';
}

}  // namespace

std::string PortableSettingsPath(const std::string& executable) {
  if (EndsWithExe(executable)) return executable.substr(0, executable.size() - 4) + ".ini";
  return executable + ".ini";
}

std::string ChooseSettingsPath(const SettingsPlace& place) {
  // First match wins: the override, then the portable file, then XDG_CONFIG_HOME, then HOME.
  if (!place.override_path.empty()) return place.override_path;
  if (place.portable && !place.executable.empty()) return PortableSettingsPath(place.executable);
  // Only an absolute XDG_CONFIG_HOME counts; a relative one is to be ignored.
  fs::path base;
  if (!place.config_home.empty() && place.config_home.front() == '/') {
    base = place.config_home;
  } else if (!place.home.empty()) {
    base = fs::path(place.home) / ".config";
  } else {
    // Never beside an installed program: every later run would take that file as its own.
    return {};
  }
  return (base / "zymbala" / "zymbala.ini").string();
}

SettingsPlace DetectSettingsPlace(std::string executable) {
  SettingsPlace place;
  std::error_code ec;
  if (executable.empty()) executable = ExecutablePath();
  place.executable = executable;
  place.override_path = Env("ZYMBALA_SETTINGS");
  place.config_home = Env("XDG_CONFIG_HOME");
  place.home = Env("HOME");
  if (!executable.empty()) {
    const fs::path beside(PortableSettingsPath(executable));
    // A bare program name has no parent path, so the current folder is tested instead.
    const fs::path folder = beside.has_parent_path() ? beside.parent_path() : fs::path(".");
    // An existing file settles it, even in a folder that cannot be written; the error_code
    // overload reports trouble as false instead of throwing.
    place.portable = fs::exists(beside, ec) ||
                     (::access(folder.c_str(), W_OK) == 0 && !IsInstalledProgram(executable));
  }
  return place;
}

}  // namespace zym::app
