// The command-line tool's commands as a user runs them: info, resave, exit statuses and
// messages, help, loudness, standard output and options out of range.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli_fixture.h"
#include "core/le_bytes.h"
#include "core/song_file.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

using test::Cli;
using test::CliRun;
using test::CliTool;

namespace fs = std::filesystem;

// Every test runs the built program through the shell inside the fixture's temporary folder and
// judges it by its exit status, by what it prints and by the files it leaves. A shell parses the
// argument string, so file names go through Quoted and the demo's path is wrapped in quotes by
// hand. Tests with many inputs keep them as rows of a local Case table and loop over it, with
// SCOPED_TRACE naming the row that failed. For loudness the judge is ffmpeg, so the tool's own
// measurement is not used to check itself.
TEST_F(CliTool, InfoPrintsTheSongAsJson) {
  auto song = test::NewSong();
  song->info.wait = 90;
  song->Track(1).pipi = 1;
  test::AppendEvent(*song, 1, 4, 45, 3, 200, 6);
  // An event that changes only the volume: key and pan are NO_CHANGE, and the JSON below must show
  // them as the raw 255 instead of hiding them.
  test::AppendEvent(*song, 1, 5, NO_CHANGE, 1, 80, NO_CHANGE);
  ASSERT_TRUE(SaveSong(*song, dir.File("s.zym")));
  const CliRun run = Cli("info " + Quoted("s.zym"), dir);
  ASSERT_EQ(run.status, 0) << run.err;
  // Only the tempo, track 1's pipi and its two events are set above. The other values, such as
  // loop_end 4080 or instrument 11, are what the new song brings along, so a change to those
  // defaults has to be made in this text too.
  const std::string head =
      "{\n  \"magic\": \"Zym-02\",\n  \"wait\": 90,\n  \"beats_per_measure\": 4,\n"
      "  \"steps_per_beat\": 4,\n  \"loop_start\": 0,\n  \"loop_end\": 4080,\n  \"tracks\": [\n"
      "    {\"freq\": 1000, \"instrument\": 0, \"pipi\": 0, \"events\": []},\n"
      "    {\"freq\": 1000, \"instrument\": 11, \"pipi\": 1, \"events\": [\n"
      "      {\"pos\": 4, \"key\": 45, \"length\": 3, \"volume\": 200, \"pan\": 6},\n"
      "      {\"pos\": 5, \"key\": 255, \"length\": 1, \"volume\": 80, \"pan\": 255}\n    ]},\n";
  // substr stops at the end of shorter output, so a truncated print fails as an ordinary text
  // difference. Only the first two tracks and the closing lines are pinned.
  EXPECT_EQ(run.out.substr(0, head.size()), head);
  EXPECT_NE(
      run.out.find("{\"freq\": 1000, \"instrument\": 0, \"pipi\": 0, \"events\": []}\n  ]\n}\n"),
      std::string::npos);
}

TEST_F(CliTool, ResaveReproducesASavedFile) {
  // Loading and saving must lose nothing, down to the last byte. This also needs the demo file
  // itself to be in the exact form the program saves; a demo stored any other way would fail here.
  const CliRun run = Cli("resave '" + test::DemoSongPath() + "' " + Quoted("out.zym"), dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(test::ReadBytes(dir.File("out.zym")), test::ReadBytes(test::DemoSongPath()));
}

TEST_F(CliTool, ExitStatusAndMessages) {
  // Starts with the same magic that info prints, followed by three stray bytes, so it is the
  // content after the magic that makes the file invalid.
  test::WriteBytes(dir.File("bad.zym"), {'Z', 'y', 'm', '-', '0', '2', 1, 2, 3});
  struct Case {
    std::string args;
    int status;
    std::string err;
  };
  // Status 2 means the command line was wrong, 1 that a file could not be used. The resave row
  // with a single argument names the corrupt file and still expects 2: the missing argument has to
  // be noticed before the file is judged.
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
  // A resave whose input fails to load must not create its output, not even an empty file.
  EXPECT_FALSE(std::filesystem::exists(dir.File("never.zym")));
}

TEST_F(CliTool, HelpAndVersion) {
  const CliRun help = Cli("--help", dir);
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("info SONG"), std::string::npos);
  EXPECT_NE(help.out.find("resave IN OUT"), std::string::npos);
  const CliRun version = Cli("--version", dir);
  EXPECT_EQ(version.status, 0);
  // rfind starting at 0 can match only at the very beginning, so this is a prefix test that
  // accepts any version beginning with 3.
  EXPECT_EQ(version.out.rfind("zymbala-cli 3.", 0), 0u);
  EXPECT_EQ(Cli("info --help", dir).status, 0);
}

// Integrated loudness and true peak as ffmpeg's ebur128 filter measures them.
struct Measured {
  double lufs = 0, peak = 0;
};
Measured MeasureWithFfmpeg(const std::string& path) {
  FILE* p = popen(("ffmpeg -nostats -hide_banner -i '" + path +
                   "' -af ebur128=peak=true -f null - 2>&1 | grep -E '^ +(I|Peak):'")
                      .c_str(),
                  "r");
  std::string out;
  char line[128];
  while (fgets(line, sizeof line, p)) out += line;
  pclose(p);
  // Values no render can pass with: if ffmpeg is missing or prints something else, 100 stays in
  // place and both the loudness and the peak check fail.
  Measured m{100, 100};
  std::sscanf(out.c_str(), " I: %lf LUFS Peak: %lf", &m.lufs, &m.peak);
  return m;
}

TEST_F(CliTool, LoudnessScalesTheWholeFileUnderATruePeakCeiling) {
  const std::string song = "'" + test::DemoSongPath() + "'";
  struct Case {
    std::string args, file;
    double target;
    bool reached;  // false: the true peak ceiling holds the gain back
  };
  // The untouched render measures about -9.5 LUFS, so the first three rows turn the song down and
  // the last would turn it up by some 6.5 dB, which is where the ceiling has to step in.
  const Case cases[] = {
      {"--loudness -16", "a.wav", -16, true},
      {"--loudness -14 --seamless", "b.flac", -14, true},
      {"--loudness -23.5 --bits 24", "c.wav", -23.5, true},
      {"--loudness -3", "d.wav", -3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CliRun run = Cli("render " + song + " " + c.args + " -o " + Quoted(c.file), dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const Measured m = MeasureWithFfmpeg(dir.File(c.file));
    // For a target of -16, anything from -16.5 to -15.5 passes. For the held-back target of -3 the
    // result must stay below -3.5, which shows that the gain really was limited.
    if (c.reached)
      EXPECT_NEAR(m.lufs, c.target, 0.5);
    else
      EXPECT_LT(m.lufs, c.target - 0.5);
    // Checked for every row, since the ceiling applies whether or not the target was reached.
    EXPECT_LE(m.peak, -1.0);
  }
  // Without the option the render keeps its own level, louder than game music.
  ASSERT_EQ(Cli("render " + song + " -o " + Quoted("plain.wav"), dir).status, 0);
  EXPECT_NEAR(MeasureWithFfmpeg(dir.File("plain.wav")).lufs, -9.5, 0.5);
}

TEST_F(CliTool, RenderToStandardOutputWritesTheFilesBytes) {
  const std::string song = "'" + test::DemoSongPath() + "'";
  // Standard output once padded its WAV to the longest tail a render may have.
  for (const std::string& extra : {std::string(" --rate 8000"), std::string(" --seamless"),
                                   std::string(" --loops 2 --title Theme")}) {
    SCOPED_TRACE(extra);
    ASSERT_EQ(Cli("render " + song + extra + " -o " + Quoted("file.wav"), dir).status, 0);
    // Going through cat makes standard output a pipe, which cannot be rewound to fill in the
    // header's sizes afterwards, so they must be right when first written.
    const CliRun piped =
        Cli("render " + song + extra + " -o - | cat > " + Quoted("piped.wav"), dir);
    ASSERT_EQ(piped.status, 0) << piped.err;
    const std::vector<uint8_t> file = test::ReadBytes(dir.File("file.wav"));
    // Keeps two empty or header-only files from passing as equal; 44 bytes is a plain WAV header.
    ASSERT_GT(file.size(), 44u);
    // Compared inside EXPECT_TRUE so that a mismatch does not print two whole audio files.
    EXPECT_TRUE(file == test::ReadBytes(dir.File("piped.wav")));
  }
  // And sox reads it from a pipe.
  const CliRun sox =
      Cli("render " + song + " --rate 8000 -o - | sox -t wav - " + Quoted("sox.wav"), dir);
  ASSERT_EQ(sox.status, 0) << sox.err;
}

TEST_F(CliTool, OptionsOutOfRangeAreUsageErrors) {
  const std::string song = "'" + test::DemoSongPath() + "'";
  const std::string to_mid = " -o " + Quoted("out.mid");
  const std::string to_wav = " -o " + Quoted("out.wav");
  const std::string to_png = " -o " + Quoted("out.png");
  // An ordinary file given as a theme folder, to tell the "is not a folder" message from the "does
  // not exist" one.
  test::WriteBytes(dir.File("not-a-folder"), {'o', 'l', 'd'});
  struct Case {
    std::string args;
    int status;
    std::string says;
  };
  // Many rows sit just past a limit, such as --rate 7999 and 192001 for 8000 to 192000, or a title
  // of 250 characters where 249 fit. Only the two theme rows expect 1, because their options are
  // well formed and it is the folder that fails.
  const Case cases[] = {
      {"midi " + song + to_mid + " --repeat 0", 2,
       "--repeat expects a whole number from 1 to 65535"},
      {"midi " + song + to_mid + " --repeat 70000", 2, "from 1 to 65535"},
      {"midi " + song + to_mid + " --repeat -1", 2, "from 1 to 65535"},
      {"midi " + song + to_mid + " --title " + std::string(250, 't'), 2,
       "--title takes at most 249 characters"},
      {"midi " + song + to_mid + " --copyright " + std::string(250, 'c'), 2,
       "--copyright takes at most 249 characters"},
      {"render " + song + to_wav + " --loops 0", 2, "--loops takes a number from 1 to 1000"},
      {"render " + song + to_wav + " --loops 1001", 2, "from 1 to 1000"},
      {"render " + song + to_wav + " --rate 7999", 2, "from 8000 to 192000 Hz"},
      {"render " + song + to_wav + " --rate 192001", 2, "from 8000 to 192000 Hz"},
      {"render " + song + " -o " + Quoted("out.aiff"), 2,
       "cannot tell the type of " + dir.File("out.aiff") + " (use .wav .flac .ogg .opus .mp3"},
      {"render " + song + " -o " + Quoted("out.mp3") + " --bits 16", 2,
       "--bits applies to WAV (16, 24, 32f) and FLAC (16, 24), not MP3"},
      {"render " + song + " -o " + Quoted("out.flac") + " --bits 32f", 2, "not FLAC at 32f"},
      {"render " + song + to_wav + " --bits 8", 2, "--bits takes 16, 24 or 32f"},
      {"render " + song + " -o " + Quoted("out.opus") + " --rate 44100", 2,
       "--rate 44100: Opus takes only 48000 Hz"},
      {"render " + song + " -o " + Quoted("out.mp3") + " --rate 96000", 2,
       "--rate 96000: MP3 takes only 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100 or "
       "48000 Hz"},
      {"render " + song + to_wav + " --fade 17", 2,
       "--fade: a fade of 17 s is longer than the 15.4 s the song plays"},
      {"render " + song + to_wav + " --fade -1", 2, "--fade takes seconds from 0 to 86400"},
      {"render " + song + to_wav + " --fade 1s", 2, "--fade takes seconds"},
      {"render " + song + to_wav + " --format flac", 2, "--format is for --stems"},
      {"render " + song + " -o " + Quoted("stems") + " --stems --format aiff", 2,
       "--format takes wav, flac, ogg, opus or mp3"},
      {"render " + song + " -o - --stems", 2, "--stems writes files, not -o -"},
      {"render " + song + to_wav + " --loudness 3", 2, "--loudness takes LUFS from -70 to 0"},
      {"render " + song + to_wav + " --loudness loud", 2, "--loudness takes LUFS"},
      {"render " + song + to_wav + " --seamless --fade 2", 2, "--seamless loops the file"},
      {"render " + song + to_wav + " --end first-note", 2, "--end takes last-note"},
      {"render " + song + " -o - --bits 24", 2, "standard output takes 16-bit WAV only"},
      {"score " + song + to_png + " --zoom 17", 2, "--zoom expects a note width of 4 to 16"},
      {"score " + song + to_png + " --step 4097", 2, "--step takes a step from 0 to 4096"},
      {"score " + song + to_png + " --theme " + Quoted("no-theme"), 1,
       "no-theme: the theme folder does not exist"},
      {"score " + song + to_png + " --theme " + Quoted("not-a-folder"), 1,
       "not-a-folder: the theme folder is not a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CliRun run = Cli(c.args, dir);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  // No refused command may leave output behind. This has to come before the accepted runs below,
  // which write out.mid and out.png themselves.
  for (const char* out :
       {"out.mid", "out.wav", "out.png", "out.aiff", "out.mp3", "out.flac", "out.opus", "stems"})
    EXPECT_FALSE(fs::exists(dir.File(out))) << out;
  // At the edges of the ranges nothing is refused.
  EXPECT_EQ(
      Cli("midi " + song + to_mid + " --repeat 65535 --title " + std::string(249, 't'), dir).status,
      0);
  // One less than the refused 4097, so the limit itself is shown to be allowed.
  EXPECT_EQ(Cli("score " + song + to_png + " --step 4096", dir).status, 0);
}

}  // namespace
}  // namespace zym
