#include <sys/wait.h>

#include <cstdio>

#include <gtest/gtest.h>

#include "core/song_file.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs zymbala-cli with `args` (already quoted for the shell).
CliRun Cli(const std::string& args, const test::TempDir& dir) {
  const std::string err_file = dir.File("stderr.txt");
  const std::string command = std::string("'") + ZYM_CLI + "' " + args + " 2>'" + err_file + "'";
  CliRun run;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const std::vector<uint8_t> err = test::ReadBytes(err_file);
  run.err.assign(err.begin(), err.end());
  return run;
}

class CliTool : public ::testing::Test {
 protected:
  std::string Quoted(const std::string& name) const { return "'" + dir.File(name) + "'"; }
  test::TempDir dir;
};

TEST_F(CliTool, InfoPrintsTheSongAsJson) {
  auto song = test::NewSong();
  song->info.wait = 90;
  song->Track(1).pipi = 1;
  test::AppendEvent(*song, 1, 4, 45, 3, 200, 6);
  test::AppendEvent(*song, 1, 5, NO_CHANGE, 1, 80, NO_CHANGE);
  ASSERT_TRUE(SaveSong(*song, dir.File("s.zym")));
  const CliRun run = Cli("info " + Quoted("s.zym"), dir);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string head =
      "{\n  \"magic\": \"Zym-02\",\n  \"wait\": 90,\n  \"beats_per_measure\": 4,\n"
      "  \"steps_per_beat\": 4,\n  \"loop_start\": 0,\n  \"loop_end\": 4080,\n  \"tracks\": [\n"
      "    {\"freq\": 1000, \"instrument\": 0, \"pipi\": 0, \"events\": []},\n"
      "    {\"freq\": 1000, \"instrument\": 11, \"pipi\": 1, \"events\": [\n"
      "      {\"pos\": 4, \"key\": 45, \"length\": 3, \"volume\": 200, \"pan\": 6},\n"
      "      {\"pos\": 5, \"key\": 255, \"length\": 1, \"volume\": 80, \"pan\": 255}\n    ]},\n";
  EXPECT_EQ(run.out.substr(0, head.size()), head);
  EXPECT_NE(
      run.out.find("{\"freq\": 1000, \"instrument\": 0, \"pipi\": 0, \"events\": []}\n  ]\n}\n"),
      std::string::npos);
}

TEST_F(CliTool, ResaveReproducesASavedFile) {
  const CliRun run = Cli("resave '" + test::DemoSongPath() + "' " + Quoted("out.zym"), dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(test::ReadBytes(dir.File("out.zym")), test::ReadBytes(test::DemoSongPath()));
}

TEST_F(CliTool, ExitStatusAndMessages) {
  test::WriteBytes(dir.File("bad.zym"), {'Z', 'y', 'm', '-', '0', '2', 1, 2, 3});
  struct Case {
    std::string args;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"", 2, "Usage: zymbala-cli"},
      {"frobnicate", 2, "unknown command"},
      {"info", 2, "usage: zymbala-cli info SONG"},
      {"resave " + Quoted("bad.zym"), 2, "usage: zymbala-cli resave IN OUT"},
      {"info " + Quoted("missing.zym"), 1, "Couldn't access file."},
      {"info " + Quoted("bad.zym"), 1, "The file is corrupt or in an invalid format."},
      {"resave " + Quoted("bad.zym") + " " + Quoted("never.zym"), 1, "The file is corrupt"},
      {"resave '" + test::DemoSongPath() + "' " + Quoted("no/such/folder/x.zym"), 1,
       "Couldn't access file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CliRun run = Cli(c.args, dir);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("never.zym")));
}

TEST_F(CliTool, HelpAndVersion) {
  const CliRun help = Cli("--help", dir);
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("info SONG"), std::string::npos);
  EXPECT_NE(help.out.find("resave IN OUT"), std::string::npos);
  const CliRun version = Cli("--version", dir);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("zymbala-cli 3.", 0), 0u);
  EXPECT_EQ(Cli("info --help", dir).status, 0);
}

}  // namespace
}  // namespace zym
