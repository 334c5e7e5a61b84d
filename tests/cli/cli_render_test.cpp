// Renders as files: a complete WAV in place of the old file, the type each extension names
// as sox reads it, float WAV headers and stems as long as the mix, and the warning of a
// seamless loop that cannot repeat exactly.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli_fixture.h"
#include "cli_process.h"
#include "core/le_bytes.h"
#include "core/song_file.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

using test::Cli;
using test::CliFaults;
using test::CliRun;
using test::Ended;
using test::Launch;
using test::Listing;
using test::MakeOld;
using test::SaveLongSong;
namespace fs = std::filesystem;

TEST_F(CliFaults, RenderWritesACompleteWavFile) {
  const std::string target = dir.File("out.wav");
  MakeOld(target, static_cast<fs::perms>(0640));
  const Ended ended = Run({{"render", dir.File("in.zym"), "-o", target, "--rate", "8000"}});
  ASSERT_EQ(ended.status, 0) << ended.err;
  const std::vector<uint8_t> wav = test::ReadBytes(target);
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(ReadLE32(wav.data() + 4), wav.size() - 8);
  EXPECT_EQ(ReadLE32(wav.data() + 24), 8000u);
  // The samples fill the file from the data chunk to its end (the title's chunk before it).
  const std::string bytes(wav.begin(), wav.end());
  const size_t data = bytes.find("data", 36);
  ASSERT_NE(data, std::string::npos);
  EXPECT_EQ(ReadLE32(wav.data() + data + 4), wav.size() - data - 8);
  // The replaced file's mode is kept.
  EXPECT_EQ(fs::status(target).permissions(), static_cast<fs::perms>(0640));
}

// What sox says of a file: "channels rate frames".
std::string SoxSays(const std::string& path) {
  std::string out;
  for (const char* opt : {"-c", "-r", "-s"}) {
    FILE* p = popen(("soxi " + std::string(opt) + " '" + path + "' 2>/dev/null").c_str(), "r");
    char line[64] = {};
    if (fgets(line, sizeof line, p)) out += (out.empty() ? "" : " ") + std::string(line);
    pclose(p);
  }
  std::erase(out, '\n');
  return out;
}

TEST_F(CliFaults, RenderWritesTheTypeItsExtensionNames) {
  const std::string song = dir.File("in.zym");
  // The demo plays 15.36 s and then rings out; the tail ends with a render block.
  struct Case {
    std::vector<std::string> args;
    std::string file;
    std::string sox_says;  // empty: a type sox does not read, checked by its first bytes
    std::string starts;
  };
  const Case cases[] = {
      {{"--rate", "8000"}, "out.wav", "2 8000 131072", "RIFF"},
      {{"--bits", "24"}, "out.flac", "2 48000 770048", "fLaC"},
      {{"--rate", "22050"}, "out.ogg", "2 22050 355072", "OggS"},
      {{}, "out.opus", "", "OggS"},
      {{"--rate", "44100"}, "out.mp3", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Launch launch{{"render", song, "-o", dir.File(c.file)}};
    launch.args.insert(launch.args.end(), c.args.begin(), c.args.end());
    const Ended ended = Run(launch);
    ASSERT_EQ(ended.status, 0) << ended.err;
    if (!c.sox_says.empty()) {
      EXPECT_EQ(SoxSays(dir.File(c.file)), c.sox_says);
    }
    const std::vector<uint8_t> bytes = test::ReadBytes(dir.File(c.file));
    ASSERT_GT(bytes.size(), 1000u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + c.starts.size()), c.starts);
  }
  // One file per track with notes, in a folder made for them.
  const Ended stems =
      Run({{"render", song, "-o", dir.File("new/stems"), "--stems", "--format", "ogg"}});
  ASSERT_EQ(stems.status, 0) << stems.err;
  EXPECT_EQ(Listing(dir.File("new/stems")),
            (std::set<std::string>{"01-1.ogg", "02-2.ogg", "03-3.ogg", "09-Q.ogg", "10-W.ogg",
                                   "11-E.ogg", "12-R.ogg", "13-T.ogg", "14-Y.ogg"}));
  EXPECT_EQ(SoxSays(dir.File("new/stems/09-Q.ogg")).substr(0, 8), "2 48000 ");
}

TEST_F(CliFaults, FloatWavsHaveTheFullHeaderAndStemsTheMixsLength) {
  const std::string song = dir.File("in.zym");
  // A float WAV's fmt chunk carries its extension size (sox warned of a missing extended part).
  ASSERT_EQ(Run({{"render", song, "-o", dir.File("f.wav"), "--bits", "32f"}}).status, 0);
  const std::vector<uint8_t> f = test::ReadBytes(dir.File("f.wav"));
  ASSERT_GT(f.size(), 64u);
  EXPECT_EQ(std::string(f.begin() + 12, f.begin() + 16), "fmt ");
  EXPECT_EQ(ReadLE32(f.data() + 16), 18u);
  EXPECT_EQ(f[20], 3) << "IEEE float";
  EXPECT_EQ(f[36] | f[37] << 8, 0) << "the extension size";
  const CliRun sox = Cli("sox '" + dir.File("f.wav") + "' -n stat", dir);
  EXPECT_EQ(sox.err.find("WARN"), std::string::npos) << sox.err;
  EXPECT_EQ(SoxSays(dir.File("f.wav")), "2 48000 770048");

  // Every stem lasts as long as the mix, so that they line up (they ran 737,280 to 770,048).
  ASSERT_EQ(Run({{"render", song, "-o", dir.File("mix.wav")}}).status, 0);
  ASSERT_EQ(Run({{"render", song, "-o", dir.File("stems"), "--stems"}}).status, 0);
  const std::string mix = SoxSays(dir.File("mix.wav"));
  const std::set<std::string> stems = Listing(dir.File("stems"));
  ASSERT_EQ(stems.size(), 9u);
  for (const std::string& name : stems) EXPECT_EQ(SoxSays(dir.File("stems/" + name)), mix) << name;
}

TEST_F(CliFaults, ASeamlessLoopThatCannotRepeatExactlySaysSo) {
  // 17 steps of 125 ms are 93,712.5 frames at 44,100 Hz, a whole number at 48,000 Hz.
  SaveLongSong(dir.File("odd.zym"), 125, 17);
  for (const char* rate : {"44100", "48000"}) {
    SCOPED_TRACE(rate);
    const Ended ended = Run(
        {{"render", dir.File("odd.zym"), "-o", dir.File("odd.wav"), "--rate", rate, "--seamless"}});
    EXPECT_EQ(ended.status, 0) << ended.err;
    EXPECT_EQ(ended.err.find("does not repeat sample for sample") != std::string::npos,
              std::string(rate) == "44100")
        << ended.err;
  }
}

}  // namespace
}  // namespace zym
