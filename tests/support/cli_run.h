// Runs the command-line tool as a child process through the shell, for tests of its exit
// status and messages.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/song_fixtures.h"

namespace zym::test {

struct CliRun {
  int status = -1;  // the exit status, or -1 when it did not exit
  std::string err;  // what it wrote on stderr
};

// Runs `program` with `args` (already quoted for the shell); stdout is thrown away, stderr
// kept in a file in `dir`.
inline CliRun RunCli(const std::string& program, const std::string& args, const TempDir& dir) {
  const std::string err_file = dir.File("stderr.txt");
  const std::string command = "'" + program + "' " + args + " >/dev/null 2>'" + err_file + "'";
  const int status = std::system(command.c_str());
  CliRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const std::vector<uint8_t> err = ReadBytes(err_file);
  run.err.assign(err.begin(), err.end());
  return run;
}

}  // namespace zym::test
