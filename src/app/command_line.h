// The song named on the command line. UI thread, start-up only.
#pragma once

#include <string>
#include <vector>

namespace zym::app {

// The arguments after the program's name, joined by single spaces into the one command line
// that the editor reads: so a path with spaces that the launcher split is taken whole again.
std::string JoinArguments(const std::vector<std::string>& arguments);

// The path in a command line: a line that starts with a double quote loses its first and
// its last character; any other line is the path as it stands. The path is kept whole
// however long it is. Empty for an empty line.
std::string SongPathFromCommandLine(const std::string& line);

// Whether the file opens and its first three bytes read "Zym".
bool StartsWithZym(const std::string& path);

}  // namespace zym::app
