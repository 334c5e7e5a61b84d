#include "app/command_line.h"

#include <fstream>

#include "core/input_file.h"

namespace zym::app {

std::string JoinArguments(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& a : arguments) {
    if (!line.empty()) line += ' ';
    line += a;
  }
  return line;
}

std::string SongPathFromCommandLine(const std::string& line) {
  if (line.empty()) return {};
  if (line.front() != '"') return line;
  // A quoted path followed by further words loses only its last character, as the launcher's
  // rule has always been: the name then keeps a quote and fails to open, silently.
  if (line.size() < 2) return {};
  return line.substr(1, line.size() - 2);
}

bool StartsWithZym(const std::string& path) {
  if (path.empty() || !CheckRegularFile(path).empty()) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  char magic[3] = {};
  in.read(magic, 3);
  return in.gcount() == 3 && magic[0] == 'Z' && magic[1] == 'y' && magic[2] == 'm';
}

}  // namespace zym::app
