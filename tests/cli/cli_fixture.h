// The command-line tool run through the shell in a folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/cli_run.h"
#include "support/song_fixtures.h"

namespace zym::test {

inline CliRun Cli(const std::string& args, const TempDir& dir) {
  return RunCli(ZYM_CLI, args, dir);
}

class CliTool : public ::testing::Test {
 protected:
  std::string Quoted(const std::string& name) const { return "'" + dir.File(name) + "'"; }
  test::TempDir dir;
};

}  // namespace zym::test
