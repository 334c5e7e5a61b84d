// What the file writer's tests look at: a folder's entries with their modes and bytes, the
// temporary files left in it, and how a child process ended.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/temp_files.h"
#include "support/song_fixtures.h"

namespace zym::test {

inline std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// Everything under `root` that a writer could damage or leave behind: each entry's kind, mode
// and bytes (or link text), by path.
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& root) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  namespace fs = std::filesystem;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    const std::string path = it->path().string();
    struct stat st {};
    lstat(path.c_str(), &st);
    std::string entry = std::to_string(st.st_mode) + " " + std::to_string(st.st_uid) + " ";
    if (S_ISLNK(st.st_mode)) {
      entry += fs::read_symlink(it->path(), ec).string();
    } else if (S_ISREG(st.st_mode)) {
      const std::vector<uint8_t> bytes = ReadBytes(path);
      entry.append(bytes.begin(), bytes.end());
    }
    out[fs::relative(it->path(), root).string()] = entry;
  }
  return out;
}

inline std::vector<std::string> TemporaryNames(const std::filesystem::path& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with(kTemporaryPrefix)) out.push_back(name);
  }
  return out;
}

// The exit code of a child's wait status, or minus the signal that ended it.
inline int ExitCode(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

}  // namespace zym::test
