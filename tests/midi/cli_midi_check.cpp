// zymbala-cli midi: the same file as the editor's export, and its usage errors.

#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/song_file.h"
#include "midi_test_support.h"
#include "support/cli_run.h"

namespace zym {
namespace {

using test::CliRun;

CliRun Cli(const std::string& args, const test::TempDir& dir) {
  return test::RunCli(ZYM_CLI, "midi " + args, dir);
}

std::string Q(const std::string& s) {
  return "'" + s + "'";
}

// What the editor writes: the options as the panel leaves them after it opens on the freshly
// loaded song and is confirmed with `edit` applied to its fields.
template <typename Edit>
std::vector<uint8_t> EditorExport(const std::string& song_path, Edit edit) {
  auto song = test::NewSong();
  EXPECT_TRUE(LoadSong(*song, song_path));
  MidiExportOptions options = DefaultMidiExportOptions();
  ResetPrograms(options);
  MidiOptionsPanel panel = MidiOptionsPanel::Open(options, song->info);
  edit(panel);
  panel.Confirm(options);
  return SerializeStandardMidi(*song, options);
}

TEST(CliMidi, WritesWhatTheEditorExportWrites) {
  test::TempDir dir;
  const std::string demo = test::DemoSongPath();
  ASSERT_EQ(Cli(Q(demo) + " -o " + Q(dir.File("plain.mid")), dir).status, 0);
  EXPECT_EQ(test::ReadBytes(dir.File("plain.mid")), EditorExport(demo, [](MidiOptionsPanel&) {}));

  const CliRun run = Cli(Q(demo) + " --repeat 3 --title 'My tune' --copyright '' --program 2=40 " +
                             "--program 8=127 -o " + Q(dir.File("options.mid")),
                         dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(test::ReadBytes(dir.File("options.mid")), EditorExport(demo, [](MidiOptionsPanel& p) {
              p.repeat_text = "3";
              p.title_text = "My tune";
              p.copyright_text.clear();
              p.selection[1] = 40;
              p.selection[7] = 127;
            }));
  // Both carry the song as it was loaded, whatever the repeat and the programs.
  auto song = test::NewSong();
  ASSERT_TRUE(LoadSong(*song, demo));
  for (const char* name : {"plain.mid", "options.mid"}) {
    const std::vector<uint8_t> file = test::ReadBytes(dir.File(name));
    test::ExpectOwnChunk(file, test::MusicBytes(file), *song);
  }
  // A repeat count the export would have to change is refused, not silently raised to 1.
  EXPECT_EQ(Cli(Q(demo) + " --repeat 0 -o " + Q(dir.File("zero.mid")), dir).status, 2);
  EXPECT_FALSE(std::filesystem::exists(dir.File("zero.mid")));
}

TEST(CliMidi, UsageAndInputErrors) {
  test::TempDir dir;
  const std::string demo = Q(test::DemoSongPath());
  const std::string out = " -o " + Q(dir.File("out.mid"));
  struct Case {
    std::string args;
    int status;
    std::string says;
  };
  const Case cases[] = {
      {demo, 2, "expects -o OUT.mid"},
      {"-o " + Q(dir.File("out.mid")), 2, "expects a song file"},
      {demo + out + " --program 9=1", 2, "--program expects"},
      {demo + out + " --program 1=128", 2, "--program expects"},
      {demo + out + " --program 1", 2, "--program expects"},
      {demo + out + " --repeat many", 2, "--repeat expects"},
      {demo + out + " --loud", 2, "unknown option"},
      {demo + out + " --title", 2, "needs a value"},
      {Q(dir.File("missing.zym")) + out, 1, "Couldn't access file."},
      {demo + " -o " + Q(dir.File("no/such/folder.mid")), 1, "Couldn't access file."},
  };
  for (const Case& c : cases) {
    const CliRun run = Cli(c.args, dir);
    EXPECT_EQ(run.status, c.status) << c.args;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args << "\n" << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.mid")));
}

}  // namespace
}  // namespace zym
