/*
 * Sorts a path by a single stat call into a regular file or a reason in words.
 */
#include "core/input_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace zym {

std::string CheckRegularFile(const std::string& path) {
  struct stat st {};
  if (path.empty()) return "does not exist";
  if (stat(path.c_str(), &st) != 0) {
    // ENOTDIR means that a parent in the path is not a folder.
    if (errno == ENOENT || errno == ENOTDIR) return "does not exist";
    return std::string("cannot be read (") + std::strerror(errno) + ")";
  }
  if (S_ISDIR(st.st_mode)) return "is a folder";
  if (!S_ISREG(st.st_mode)) return "is not a regular file";
  return {};
}

}  // namespace zym
