// Runs the command-line tool as a child process through the shell, for tests of its exit
// status and messages.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/song_fixtures.h"

namespace zym::test {

struct CliRun {
  int status = -1;  // the exit status, or -1 when it did not exit
  std::string out;  // what it wrote on stdout
  std::string err;  // what it wrote on stderr
};

// Runs `program` with `args` (already quoted for the shell); stderr is kept in a file in `dir`.
inline CliRun RunCli(const std::string& program, const std::string& args, const TempDir& dir) {
  const std::string err_file = dir.File("stderr.txt");
  const std::string command = "'" + program + "' " + args + " 2>'" + err_file + "'";
  CliRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const std::vector<uint8_t> err = ReadBytes(err_file);
  run.err.assign(err.begin(), err.end());
  return run;
}

}  // namespace zym::test
