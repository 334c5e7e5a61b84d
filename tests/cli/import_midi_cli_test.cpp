// zymbala-cli import-midi, run as a program: the demo's round trip through `midi`, the song it
// writes, what it reports, and its usage and input errors.

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "core/song_file.h"
#include "midi/midi_import.h"
#include "support/cli_run.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

using test::CliRun;

// The tests run the program in a temporary folder and then check its files from inside the test
// process, loading them with LoadSong or rebuilding the expected song with the import functions.
// The round trip exports the demo to MIDI, imports it again and compares both songs through
// MelodyNotes and DrumSteps, which reduce a song to the parts that must survive. The error tests
// expect status 2 for a bad command line and 1 for a bad file, and check that no output appears or
// that existing files keep their bytes.
class ImportMidiCli : public ::testing::Test {
 protected:
  // Runs zymbala-cli with `args` (already quoted for the shell).
  CliRun Cli(const std::string& args) const { return test::RunCli(ZYM_CLI, args, dir); }
  // The full path in single quotes, so that spaces in it survive the shell; a name must not
  // contain a single quote itself.
  std::string Q(const std::string& name) const { return "'" + dir.File(name) + "'"; }

  test::TempDir dir;
};

// (pos, key, length) of the notes of each melody track that has any.
std::multiset<std::vector<std::tuple<int, int, int>>> MelodyNotes(const SongData& song) {
  // A multiset ignores which track a melody came back on, yet still counts two tracks with
  // identical notes twice.
  std::multiset<std::vector<std::tuple<int, int, int>>> tracks;
  for (int t = 0; t < kMelodyTracks; ++t) {
    std::vector<std::tuple<int, int, int>> notes;
    // Events with NO_CHANGE as key start no note and are skipped; volume and pan are read but not
    // compared.
    for (const auto& [pos, key, length, volume, pan] : test::Events(song, t))
      if (key != NO_CHANGE) notes.emplace_back(pos, key, length);
    if (!notes.empty()) tracks.insert(notes);
  }
  return tracks;
}

// Gathers the steps of all drum tracks into one set, so two drums hit on step 8 count as a single
// 8. Which drum sounds, and how many do, is not compared.
std::set<int> DrumSteps(const SongData& song) {
  std::set<int> steps;
  for (int t = kMelodyTracks; t < kTrackCount; ++t)
    for (const auto& [pos, key, length, volume, pan] : test::Events(song, t))
      if (key != NO_CHANGE) steps.insert(pos);
  return steps;
}

TEST_F(ImportMidiCli, TheDemoComesBackThroughItsExport) {
  const std::string demo = "'" + test::DemoSongPath() + "'";
  ASSERT_EQ(Cli("midi " + demo + " -o " + Q("demo.mid")).status, 0);
  const CliRun run = Cli("import-midi " + Q("demo.mid") + " -o " + Q("back.zym"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "") << "nothing of the demo is left out";

  auto original = test::NewSong();
  auto back = test::NewSong();
  ASSERT_TRUE(LoadSong(*original, test::DemoSongPath()));
  ASSERT_TRUE(LoadSong(*back, dir.File("back.zym")));
  EXPECT_EQ(MelodyNotes(*back), MelodyNotes(*original));
  EXPECT_EQ(DrumSteps(*back), DrumSteps(*original));
  EXPECT_EQ(back->info.wait, original->info.wait);
  EXPECT_EQ(back->info.loop_end, original->info.loop_end);

  // The file is the song the import builds, saved as the editor saves it.
  std::vector<uint8_t> bytes;
  // Builds the same song in this process with default import options. The file written by the
  // command without options must match it byte for byte, so a default changed in only one of the
  // two places shows up here.
  SmfFile file;
  ASSERT_TRUE(ReadMidiFile(dir.File("demo.mid"), bytes));
  ASSERT_TRUE(ParseMidiBytes(bytes, file));
  auto built = test::NewSong();
  BuildSongFromSmf(file, {}, *built);
  EXPECT_EQ(test::ReadBytes(dir.File("back.zym")), SerializeSong(*built));

  ASSERT_EQ(Cli("import-midi --steps-per-beat 8 " + Q("demo.mid") + " -o " + Q("fine.zym")).status,
            0);
  auto fine = test::NewSong();
  ASSERT_TRUE(LoadSong(*fine, dir.File("fine.zym")));
  EXPECT_EQ(fine->info.steps_per_beat, 8);
  EXPECT_EQ(fine->info.wait, 60);  // half the demo's 120 for twice the steps
  // The loop end is counted in steps: 10 steps of 120 last as long as 20 steps of 60.
  EXPECT_EQ(fine->info.loop_end, 2 * original->info.loop_end);

  // "auto" is what no option gives: our export's own grid.
  ASSERT_EQ(
      Cli("import-midi --steps-per-beat auto " + Q("demo.mid") + " -o " + Q("auto.zym")).status, 0);
  EXPECT_EQ(test::ReadBytes(dir.File("auto.zym")), test::ReadBytes(dir.File("back.zym")));
}

TEST_F(ImportMidiCli, TellsWhatDidNotFitAndStillWritesTheSong) {
  // Nine melody channels of one note each, the ninth left out.
  std::vector<uint8_t> body;
  // Ten channels less the drum channel leaves nine. Channels count from 0 here and from 1 in the
  // messages, so the last one, 8, is reported as channel 9.
  for (uint8_t c = 0; c < 10; ++c) {
    if (c == kDrumChannel) continue;
    body.insert(body.end(), {0x00, static_cast<uint8_t>(0x90 | c), 60, 100});
  }
  // The end-of-track event comes 0x60 = 96 ticks after the notes, one quarter note at the header's
  // 96 ticks per quarter. No note is ever switched off before it.
  body.insert(body.end(), {0x60, 0xFF, 0x2F, 0x00});
  // The track length is written in its last byte alone, so the body must stay under 256 bytes:
  // nine notes of 4 bytes and the 4-byte end make 40.
  std::vector<uint8_t> midi = {
      'M', 'T', 'h', 'd', 0,   0,   0,   6, 0, 0, 0,
      1,   0,   96,  'M', 'T', 'r', 'k', 0, 0, 0, static_cast<uint8_t>(body.size())};
  midi.insert(midi.end(), body.begin(), body.end());
  test::WriteBytes(dir.File("nine.mid"), midi);
  const CliRun run = Cli("import-midi " + Q("nine.mid") + " -o " + Q("nine.zym"));
  // Leaving notes out is reported but is not a failure: the status stays 0 and the song is
  // written.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find(dir.File("nine.mid") + ": Not all of the MIDI file fits into a song."),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("- channel 9, notes of voices no melody track was left for: 1"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(ProbeSongFile(dir.File("nine.zym")), 0);
}

TEST_F(ImportMidiCli, UsageErrors) {
  // A bare header announcing no tracks. The file exists, so none of the rows can fail merely
  // because the input is missing.
  test::WriteBytes(dir.File("in.mid"), {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 0, 0, 96});
  const std::string in = Q("in.mid");
  const std::string out = " -o " + Q("out.zym");
  struct Case {
    std::string args;
    std::string says;
  };
  const Case cases[] = {
      {"", "expects a MIDI file"},
      {in, "expects -o OUT.zym"},
      {in + out + " --steps-per-beat 0", "--steps-per-beat expects a whole number from 1 to 127"},
      {in + out + " --steps-per-beat 128", "from 1 to 127"},
      {in + out + " --steps-per-beat four", "from 1 to 127"},
      {in + out + " --steps-per-beat", "--steps-per-beat needs a value"},
      {in + out + " --tempo 120", "unknown option --tempo"},
      {in + " " + in + out, "expects one MIDI file"},
  };
  for (const Case& c : cases) {
    const CliRun run = Cli("import-midi " + c.args);
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args << "\n" << run.err;
    EXPECT_NE(run.err.find("usage: zymbala-cli import-midi IN.mid -o OUT.zym"), std::string::npos);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.zym")));
}

TEST_F(ImportMidiCli, BadInputChangesNothing) {
  test::WriteBytes(dir.File("text.mid"), {'h', 'e', 'l', 'l', 'o'});
  // The track claims 9 bytes but only 3 follow. The file header takes 14 bytes and the track
  // header 8, so the track's data starts at byte 22, the position the message must give.
  test::WriteBytes(dir.File("cut.mid"), {'M', 'T', 'h', 'd', 0,   0, 0, 6, 0, 1, 0,    1, 0,
                                         96,  'M', 'T', 'r', 'k', 0, 0, 0, 9, 0, 0x90, 60});
  // Stands for a song saved earlier. Most rows name it as their output, and its three bytes must
  // outlast every failed import.
  test::WriteBytes(dir.File("old.zym"), {1, 2, 3});
  const std::string good = dir.File("good.mid");
  ASSERT_EQ(Cli("midi '" + test::DemoSongPath() + "' -o '" + good + "'").status, 0);
  const std::vector<uint8_t> good_bytes = test::ReadBytes(good);
  struct Case {
    std::string args;
    std::vector<std::string> says;
  };
  // The last row names the input as its own output, which must be refused. The row before it has a
  // valid input but no folder to write into.
  const Case cases[] = {
      {Q("text.mid") + " -o " + Q("old.zym"),
       {dir.File("text.mid") + ": The file is corrupt or in an invalid format.",
        dir.File("text.mid") + " is not a Standard MIDI File"}},
      {Q("cut.mid") + " -o " + Q("old.zym"),
       {dir.File("cut.mid") + " is cut off (track 1, byte 22)"}},
      {Q("gone.mid") + " -o " + Q("old.zym"),
       {dir.File("gone.mid") + ": Couldn't access file.", "does not exist"}},
      {"'" + dir.Path().string() + "' -o " + Q("old.zym"), {"is a folder"}},
      {Q("good.mid") + " -o " + Q("no/such/folder.zym"), {"Couldn't access file."}},
      {Q("good.mid") + " -o " + Q("good.mid"), {"Couldn't access file."}},
  };
  for (const Case& c : cases) {
    const CliRun run = Cli("import-midi " + c.args);
    EXPECT_EQ(run.status, 1) << c.args;
    for (const std::string& s : c.says)
      EXPECT_NE(run.err.find(s), std::string::npos) << c.args << "\n" << run.err;
  }
  EXPECT_EQ(test::ReadBytes(dir.File("old.zym")), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(test::ReadBytes(good), good_bytes) << "the MIDI file is never written over";
}

}  // namespace
}  // namespace zym
