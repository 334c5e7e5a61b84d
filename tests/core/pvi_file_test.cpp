// The ".pvi" file: its exact text, the round trip, the refusal of every damaged form with
// nothing changed, the atomic write, and the automatic file beside a song.
#include "core/pvi_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "support/song_fixtures.h"

namespace zym {
namespace {

// Copies by the string's length, so an embedded NUL byte reaches the file too.
std::vector<uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

// 32 numbers that differ from each other and from the reset values.
PviValues Sample() {
  PviValues v;
  for (int t = 0; t < kTrackCount; ++t) {
    v.pan[static_cast<size_t>(t)] = t % 13;
    // Volumes fall by 3 a track from 254 to 209, so no two tracks share one and none equals the
    // reset value of 200.
    v.volume[static_cast<size_t>(t)] = 254 - 3 * t;
  }
  return v;
}

// The ends of both ranges.
PviValues Edges() {
  PviValues v;
  for (size_t t = 0; t < kTrackCount; ++t) {
    // Even tracks get the lowest pan with the highest volume and odd tracks the reverse, so a swap
    // of the two columns could not pass unseen.
    v.pan[t] = t % 2 == 0 ? 0 : kMaxPan;
    v.volume[t] = t % 2 == 0 ? kMaxVolume : 0;
  }
  return v;
}

// The text of `count` numbers, `extra` appended.
std::string Numbers(int count, const std::string& separator = " ", const std::string& extra = "") {
  std::string text;
  // Even places are pans (6) and odd places volumes (200), so 32 numbers spell the reset values. A
  // separator follows the last number as well, which keeps `extra` a token of its own.
  for (int i = 0; i < count; ++i) text += std::to_string(i % 2 == 0 ? 6 : 200) + separator;
  return text + extra;
}

class PviFile : public ::testing::Test {
 protected:
  // Every test gets a fresh fixture object, so files written by one test are not looked for by
  // another.
  test::TempDir dir;
  std::unique_ptr<SongData> song = test::NewSong();
};

TEST_F(PviFile, WritesPanThenVolumePerTrackEachEndedByCrLf) {
  PviValues v = ResetPanVolume();
  v.pan[0] = 3;
  v.volume[0] = 17;
  // Range checks belong to reading and to StoreDefaults; formatting and writing accept -4 and 300
  // unchanged.
  v.pan[15] = -4;  // the dialog's Save writes fields as they stand
  v.volume[15] = 300;
  std::string expected = "3\r\n17\r\n";
  for (int t = 1; t < 15; ++t) expected += "6\r\n200\r\n";
  expected += "-4\r\n300\r\n";
  EXPECT_EQ(FormatPvi(v), expected);

  const std::string path = dir.File("a.pvi");
  ASSERT_EQ(WritePviFile(path, v), PviStatus::kOk);
  EXPECT_EQ(test::ReadBytes(path), Bytes(expected));
}

TEST_F(PviFile, RoundTripsEveryValueAndEveryBoundary) {
  for (const PviValues& values : {Sample(), ResetPanVolume(), Edges()}) {
    // The name is the same in all three rounds, so from the second round on the write must also
    // replace an existing file.
    const std::string path = dir.File("round.pvi");
    ASSERT_EQ(WritePviFile(path, values), PviStatus::kOk);
    const PviReadResult read = ReadPviFile(path);
    ASSERT_EQ(read.status, PviStatus::kOk);
    EXPECT_EQ(read.values, values);
  }
}

TEST_F(PviFile, ReadsNumbersSeparatedByAnyWhiteSpace) {
  // The last case is made of 2 + 28 + 2 = 32 numbers. "006" and "0200" must be read as decimal 6
  // and 200, since octal would make the latter 128.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"line feeds only", Numbers(32, "\n")},
      {"tabs and spaces", "  \t" + Numbers(32, " \t ")},
      {"all on one line, no final break", Numbers(31) + "200"},
      {"signs and leading zeros", "+6 -0 " + Numbers(28, "\r\n") + "006\v0200\f"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from values other than the expected ones: pan 1 holds 1 and volume 15 holds 209 until
    // the parse overwrites them.
    PviValues out = Sample();
    ASSERT_EQ(ParsePvi(c.text, out), PviStatus::kOk);
    EXPECT_EQ(out.pan[1], 6);
    EXPECT_EQ(out.volume[15], 200);
  }
}

// Only the first 32 numbers are read, and read as they stand: what follows them is not looked
// at, and a value out of range is no damage of the file (the dialog's OK tests the fields, the
// automatic load keeps each value's lowest 8 bits).
TEST_F(PviFile, ReadsTheFirst32NumbersWhateverFollowsAndWhateverTheirRange) {
  const std::string huge_digits = "9999999999999999999999999";
  const struct {
    const char* name;
    std::string text;
    int32_t pan0;
    int32_t volume0;
  } cases[] = {
      {"33 numbers", Numbers(33), 6, 200},
      {"text after 32 numbers", Numbers(32, "\r\n", "end"), 6, 200},
      {"a word after 32 numbers", Numbers(32, " ", "x 1 2"), 6, 200},
      {"pan 13", "13 200 " + Numbers(30), 13, 200},
      {"pan -1", "-1 200 " + Numbers(30), -1, 200},
      {"volume 255", "6 255 " + Numbers(30), 6, 255},
      {"volume 300", "6 300 " + Numbers(30), 6, 300},
      {"a negative volume", "6 -56 " + Numbers(30), 6, -56},
      {"more digits than any integer", huge_digits + " 200 " + Numbers(30), INT32_MAX, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PviValues out = Sample();
    ASSERT_EQ(ParsePvi(c.text, out), PviStatus::kOk);
    EXPECT_EQ(out.pan[0], c.pan0);
    EXPECT_EQ(out.volume[0], c.volume0);
    EXPECT_EQ(out.volume[15], 200);
  }
}

// The automatic load after a song load stores each value as its lowest 8 bits, without a
// range test: 300 gives 44. Where those bits are no value a note may carry (a pan above 12,
// a volume of 255, which means "not set"), the track keeps its default instead, so that no
// note placed later makes the song a file that no longer loads.
TEST_F(PviFile, TheAutomaticLoadStoresEachValuesLowest8Bits) {
  const struct {
    const char* name;
    std::string text;
    int pan0;
    int volume0;
  } cases[] = {
      {"volume 300 stores 44", "6 300 " + Numbers(30), 6, 44},
      {"volume 256 stores 0", "6 256 " + Numbers(30), 6, 0},
      {"volume -56 stores 200", "6 -56 " + Numbers(30), 6, 200},
      {"pan 262 stores 6", "262 200 " + Numbers(30), 6, 200},
      {"pan 268 stores 12", "268 200 " + Numbers(30), 12, 200},
      {"pan 13 keeps the old pan", "13 200 " + Numbers(30), 0, 200},
      {"pan -1 keeps the old pan", "-1 200 " + Numbers(30), 0, 200},
      {"volume 255 keeps the old volume", "6 255 " + Numbers(30), 6, 254},
      {"33 numbers: the first 32", Numbers(32, "\r\n", "77\r\n"), 6, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string song_path = dir.File("song.zym");
    test::WriteBytes(dir.File("song.pvi"), Bytes(c.text));
    PviValues old = Sample();
    old.pan[0] = 0;
    old.volume[0] = 254;
    ASSERT_TRUE(StoreDefaults(*song, old));
    EXPECT_TRUE(LoadPviBesideSong(*song, song_path));
    EXPECT_EQ(song->default_pan[0], c.pan0);
    EXPECT_EQ(song->default_volume[0], c.volume0);
    EXPECT_EQ(song->default_pan[15], 6);
    EXPECT_EQ(song->default_volume[15], 200);
  }
}

// Each damaged form is refused as a whole: the values parsed so far are not kept, and a
// song's defaults stay as they were.
TEST_F(PviFile, RefusesEveryDamagedFormAndChangesNothing) {
  const struct {
    const char* name;
    std::string text;
    PviStatus status;
  } cases[] = {
      {"empty", "", PviStatus::kTooFew},
      {"white space only", " \r\n\t", PviStatus::kTooFew},
      {"short: 31 numbers", Numbers(31), PviStatus::kTooFew},
      {"cut inside the last line", Numbers(31) + "\r", PviStatus::kTooFew},
      {"a word", "abc " + Numbers(31), PviStatus::kNotANumber},
      {"digits then letters", Numbers(31) + "200x", PviStatus::kNotANumber},
      {"a decimal point", "6.5 " + Numbers(31), PviStatus::kNotANumber},
      {"a sign alone", Numbers(31) + "- 200", PviStatus::kNotANumber},
      {"two signs", "--6 " + Numbers(31), PviStatus::kNotANumber},
      {"a NUL byte", Numbers(16) + std::string(1, '\0') + Numbers(16), PviStatus::kNotANumber},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PviValues out = Sample();
    EXPECT_EQ(ParsePvi(c.text, out), c.status);
    EXPECT_EQ(out, Sample());

    // Through a file, as the dialog's Load and the automatic load read it.
    const std::string song_path = dir.File("song.zym");
    const std::string pvi = dir.File("song.pvi");
    test::WriteBytes(pvi, Bytes(c.text));
    EXPECT_EQ(ReadPviFile(pvi).status, c.status);
    ASSERT_TRUE(StoreDefaults(*song, Sample()));
    EXPECT_FALSE(LoadPviBesideSong(*song, song_path));
    EXPECT_EQ(DefaultsOf(*song), Sample());
  }
}

TEST_F(PviFile, RefusesAHugeFileEvenWhenItStartsWithValidNumbers) {
  const std::string pvi = dir.File("song.pvi");
  // The 32 valid numbers are followed by kMaxPviBytes spaces, so the size exceeds the limit by
  // exactly the length of the numbers. A reader that stopped at the limit would find nothing wrong
  // with the text.
  test::WriteBytes(pvi, Bytes(Numbers(32, "\r\n", std::string(kMaxPviBytes, ' '))));
  EXPECT_EQ(ReadPviFile(pvi).status, PviStatus::kTooLarge);
  ASSERT_TRUE(StoreDefaults(*song, Sample()));
  EXPECT_FALSE(LoadPviBesideSong(*song, dir.File("song.zym")));
  EXPECT_EQ(DefaultsOf(*song), Sample());

  // Padding up to the limit is still a file of 32 numbers.
  const std::string text = Numbers(32, "\r\n");
  // The total is exactly kMaxPviBytes, which shows that the limit itself is still allowed.
  test::WriteBytes(pvi, Bytes(text + std::string(kMaxPviBytes - text.size(), ' ')));
  EXPECT_EQ(ReadPviFile(pvi).status, PviStatus::kOk);
}

TEST_F(PviFile, ReadsOnlyRegularFiles) {
  EXPECT_EQ(ReadPviFile(dir.File("missing.pvi")).status, PviStatus::kCannotOpen);
  std::filesystem::create_directory(dir.File("folder.pvi"));
  EXPECT_EQ(ReadPviFile(dir.File("folder.pvi")).status, PviStatus::kCannotOpen);
  // A FIFO would block a plain open until a writer came.
  ASSERT_EQ(mkfifo(dir.File("fifo.pvi").c_str(), 0600), 0);
  EXPECT_EQ(ReadPviFile(dir.File("fifo.pvi")).status, PviStatus::kCannotOpen);
}

TEST_F(PviFile, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
  const std::string path = dir.File("keep.pvi");
  ASSERT_EQ(WritePviFile(path, ResetPanVolume()), PviStatus::kOk);
  const std::vector<uint8_t> old_bytes = test::ReadBytes(path);

  // A file size limit makes the write fail part-way, as a full disk would.
  struct rlimit old_limit {};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  // The default action of SIGXFSZ ends the process. When it is ignored, the write past the limit
  // returns an error that the code under test can handle.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit;
  // The text of Sample is well over 100 bytes, so 40 stops the write in the middle. Lowering just
  // the soft limit lets the process raise it again later.
  small.rlim_cur = 40;
  setrlimit(RLIMIT_FSIZE, &small);
  const PviStatus status = WritePviFile(path, Sample());
  // Restored before any expectation runs, because the limit holds for the whole process, including
  // a report file the test runner may write.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_EQ(status, PviStatus::kWriteFailed);
  EXPECT_EQ(test::ReadBytes(path), old_bytes);
  size_t files = 0;
  // Counts entries that are not directories. Only keep.pvi may be there; a leftover temporary file
  // would make it 2.
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) files += !e.is_directory();
  EXPECT_EQ(files, 1u);

  // A folder under the name is not replaced.
  std::filesystem::create_directory(dir.File("folder.pvi"));
  EXPECT_EQ(WritePviFile(dir.File("folder.pvi"), Sample()), PviStatus::kWriteFailed);
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder.pvi")));
}

TEST_F(PviFile, TheSongFileIsNeverReadOrWrittenAsAPviFile) {
  const std::string song_path = dir.File("song.zym");
  test::WriteBytes(song_path, Bytes(Numbers(32)));  // even a song file that would parse
  const std::vector<uint8_t> song_bytes = test::ReadBytes(song_path);
  const std::string link = dir.File("link.pvi");
  ASSERT_EQ(symlink(song_path.c_str(), link.c_str()), 0);

  EXPECT_EQ(ReadPviFile(song_path, song_path).status, PviStatus::kSameAsSong);
  EXPECT_EQ(ReadPviFile(link, song_path).status, PviStatus::kSameAsSong);
  EXPECT_EQ(WritePviFile(song_path, Sample(), song_path), PviStatus::kSameAsSong);
  EXPECT_EQ(WritePviFile(link, Sample(), song_path), PviStatus::kSameAsSong);
  EXPECT_EQ(test::ReadBytes(song_path), song_bytes);

  // A song saved as "x.pvi" keeps its own file: its .pvi name would be its own, so it has no
  // automatic .pvi, and no doubled name is made up for it.
  const std::string pvi_song = dir.File("x.pvi");
  test::WriteBytes(pvi_song, song_bytes);
  EXPECT_FALSE(SavePviBesideSong(*song, pvi_song));
  EXPECT_FALSE(LoadPviBesideSong(*song, pvi_song));
  EXPECT_EQ(test::ReadBytes(pvi_song), song_bytes);
  EXPECT_FALSE(std::filesystem::exists(pvi_song + ".pvi"));
}

TEST(PviName, ReplacesADottedThreeLetterExtensionAndAppendsOtherwise) {
  const struct {
    std::string song;
    std::string pvi;
  } cases[] = {
      {"/music/theme.zym", "/music/theme.pvi"},
      {"/music/THEME.ZYM", "/music/THEME.pvi"},
      {"Untitled", "Untitled.pvi"},
      {"/music/theme", "/music/theme.pvi"},
      {"/music/theme.song", "/music/theme.song.pvi"},
      {"/music/theme.pvi", "/music/theme.pvi"},  // never doubled
      {"/music/theme.PVI", "/music/theme.pvi"},
      {"/music/a.b/c", "/music/a.b/c.pvi"},  // the dot belongs to the folder
      {"/m/.zym", "/m/.pvi"},
  };
  for (const auto& c : cases) EXPECT_EQ(PviNameFor(c.song), c.pvi) << c.song;
  EXPECT_EQ(AutomaticPviPath("/music/theme.zym"), "/music/theme.pvi");
  EXPECT_EQ(AutomaticPviPath("a.zy"), std::nullopt);
  EXPECT_EQ(AutomaticPviPath("/music/theme.pvi"), std::nullopt) << "the song's own name";
  EXPECT_EQ(AutomaticPviPath("/music/theme.PVI"), "/music/theme.pvi");
  EXPECT_EQ(AutomaticPviPath(""), std::nullopt);
}

TEST_F(PviFile, SavingBesideASongThenLoadingBesideItRestoresTheDefaults) {
  const std::string song_path = dir.File("theme.zym");
  ASSERT_TRUE(StoreDefaults(*song, Sample()));
  ASSERT_TRUE(SavePviBesideSong(*song, song_path));
  EXPECT_TRUE(std::filesystem::exists(dir.File("theme.pvi")));

  // A second song, still at the reset values, shows that the numbers come from the file and not
  // from the song that saved them.
  auto loaded = test::NewSong();
  EXPECT_EQ(DefaultsOf(*loaded), ResetPanVolume());
  ASSERT_TRUE(LoadPviBesideSong(*loaded, song_path));
  EXPECT_EQ(DefaultsOf(*loaded), Sample());

  // A song without a .pvi keeps what ResetSong gave it.
  auto other = test::NewSong();
  EXPECT_FALSE(LoadPviBesideSong(*other, dir.File("other.zym")));
  EXPECT_EQ(DefaultsOf(*other), ResetPanVolume());
}

TEST(PviValues, StoreDefaultsRefusesValuesOutOfRangeAndKeepsTheOld) {
  auto song = test::NewSong();
  // The unary plus turns each lambda into a plain function pointer. Lambdas have distinct types,
  // and the braced list needs one common type to be deduced.
  for (auto change :
       {+[](PviValues& v) { v.pan[3] = 13; }, +[](PviValues& v) { v.pan[0] = -1; },
        +[](PviValues& v) { v.volume[15] = 255; }, +[](PviValues& v) { v.volume[8] = -1; }}) {
    // One value of a valid set is spoiled at a time, so the refusal can only come from that value.
    // The other 31 must not be stored either.
    PviValues v = Sample();
    change(v);
    EXPECT_FALSE(InRange(v));
    EXPECT_FALSE(StoreDefaults(*song, v));
    EXPECT_EQ(DefaultsOf(*song), ResetPanVolume());
  }
  // Both ends of the ranges are accepted: 0 to 12 for pan and 0 to 254 for volume.
  PviValues edges = Sample();
  edges.pan[0] = 12;
  edges.volume[0] = 254;
  edges.pan[1] = 0;
  edges.volume[1] = 0;
  EXPECT_TRUE(StoreDefaults(*song, edges));
  EXPECT_EQ(DefaultsOf(*song), edges);
}

}  // namespace
}  // namespace zym
