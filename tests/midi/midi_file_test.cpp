// Writing the export to disk: complete files only, failures reported.
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include <gtest/gtest.h>

#include "midi_test_support.h"

namespace zym {
namespace {

// Counts only the direct entries, without descending; the `{}` is the default-constructed end
// iterator. The tests use it to notice a stray file left beside the target.
size_t FilesIn(const std::filesystem::path& dir) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

TEST(MidiExportFile, WritesTheBytesAndReplacesAnOldFile) {
  test::TempDir dir;
  auto song = test::NewSong();
  test::AppendEvent(*song, 0, 0, 45, 4, 200, 6);
  const std::string path = dir.File("song.mid");
  test::WriteBytes(path, {1, 2, 3});
  ASSERT_TRUE(ExportStandardMidi(*song, test::PlainOptions(), path));
  EXPECT_EQ(test::ReadBytes(path), SerializeStandardMidi(*song, test::PlainOptions()));
  EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

// The chunk's checksum is read back from the file being written, block by block.
TEST(MidiExportFile, AFileOfManyBlocksEndsWithItsSongAndChecksum) {
  test::TempDir dir;
  auto song = test::NewSong();
  // `i % 8` deals 50 notes to each of tracks 0 to 7. The last starts at step 399 * 2 = 798 and
  // lasts 2, so it ends exactly at the loop end of 800.
  for (int i = 0; i < 400; ++i) test::AppendEvent(*song, i % 8, i * 2, 20 + i % 50, 2, 200, 6);
  song->info.loop_end = 800;
  MidiExportOptions options = test::PlainOptions();
  options.repeat = 120;
  const std::string path = dir.File("long.mid");
  ASSERT_TRUE(ExportStandardMidi(*song, options, path));
  const std::vector<uint8_t> file = test::ReadBytes(path);
  EXPECT_GT(file.size(), size_t{3} << 16);
  EXPECT_EQ(file, SerializeStandardMidi(*song, options));
  test::ExpectOwnChunk(file, test::MusicBytes(file), *song);
}

TEST(MidiExportFile, TargetThatCannotBeCreated) {
  test::TempDir dir;
  auto song = test::NewSong();
  // Two ways to fail: a parent folder that does not exist, and a path that is itself a directory.
  for (const std::string& path : {dir.File("missing/song.mid"), dir.Path().string()}) {
    const FileResult result = ExportStandardMidi(*song, test::PlainOptions(), path);
    EXPECT_FALSE(result) << path;
    EXPECT_EQ(result.message, 46);
    EXPECT_EQ(result.caption, 11);
    EXPECT_FALSE(result.detail.empty());
  }
  // Also shows that the missing parent folder was not created.
  EXPECT_EQ(FilesIn(dir.Path()), 0u);
}

TEST(MidiExportFile, WriteFailingMidwayLeavesTheOldFile) {
  test::TempDir dir;
  auto song = test::NewSong();
  for (int i = 0; i < 200; ++i) test::AppendEvent(*song, 0, i, 40 + i % 12, 1, 200, i % 13);
  MidiExportOptions options = test::PlainOptions();
  options.repeat = 50;  // a few hundred kilobytes
  const std::string path = dir.File("song.mid");
  test::WriteBytes(path, {1, 2, 3});

  // A file size limit makes the write fail part of the way (EFBIG), even for root.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // SIGXFSZ ends the process by default, so it must be ignored before the limit drops; only then
  // does the write return an error.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered: the hard one stays, so the old value can be restored without
  // privileges.
  small.rlim_cur = 100'000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const FileResult result = ExportStandardMidi(*song, options, path);
  // The limit covers the whole process, so it is lifted before any check can write output, and
  // before the signal's old handling returns.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(result);
  EXPECT_EQ(result.message, 46);
  EXPECT_EQ(result.caption, 11);
  EXPECT_EQ(test::ReadBytes(path), (std::vector<uint8_t>{1, 2, 3}));
  // The partly written data must not remain under another name either.
  EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

}  // namespace
}  // namespace zym
