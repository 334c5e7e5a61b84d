/*
 * Tests reading and writing song files. FileBuilder puts a file together byte by byte, independent
 * of SaveSong, so an error shared by reader and writer cannot hide. The SongFile fixture loads
 * such bytes into a freshly reset song and records what the listener hears. The tests cover the
 * layout, refusal of damaged input, repair of bad values and full pools. SaveFailure builds on the
 * fixture and makes saves fail, to show that the old file survives. The last test compares the
 * committed demo song with its generator's output.
 */
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "core/list_check.h"
#include "core/message_table.h"
#include "core/song_file.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

using test::Event;
using test::Events;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// A song file built byte by byte from the file layout.
struct FileBuilder {
  struct TrackBlock {
    uint16_t freq = 1000;
    uint8_t instrument = 0;
    uint8_t pipi = 0;
    std::vector<Event> events;  // pos, key, length, volume, pan
  };
  std::string magic = "Zym-02";
  uint16_t wait = 128;
  uint8_t beats = 4, steps = 4;
  int32_t loop_start = 0, loop_end = 4080;
  std::array<TrackBlock, 16> tracks;
  // With a track number here, the header announces count_override events for that track while the
  // data stays as it is; -1 matches no track.
  int count_override_track = -1;
  uint16_t count_override = 0;

  // Low byte first: 300 is written as 2C 01.
  static void U16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  }
  static void I32(std::vector<uint8_t>& b, int32_t v) {
    // The cast to unsigned gives a negative value its two's complement bytes, so -4 becomes FC FF
    // FF FF.
    for (int s = 0; s < 32; s += 8) b.push_back(uint8_t(uint32_t(v) >> s));
  }
  // Writes 18 bytes of song settings, then 6 bytes for each of the 16 tracks, which makes 114
  // before the first event. The events follow track by track and take 8 bytes each.
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> b(magic.begin(), magic.end());
    U16(b, wait);
    b.push_back(beats);
    b.push_back(steps);
    I32(b, loop_start);
    I32(b, loop_end);
    for (int t = 0; t < 16; ++t) {
      U16(b, tracks[t].freq);
      b.push_back(tracks[t].instrument);
      b.push_back(tracks[t].pipi);
      U16(b, t == count_override_track ? count_override : uint16_t(tracks[t].events.size()));
    }
    for (const TrackBlock& t : tracks) {
      for (const Event& e : t.events) I32(b, std::get<0>(e));
      // Events are stored by column, not one after another: first the positions of a track, then
      // its keys, lengths, volumes and pans.
      for (int f = 1; f <= 4; ++f) {
        for (const Event& e : t.events) {
          const int v = f == 1   ? std::get<1>(e)
                        : f == 2 ? std::get<2>(e)
                        : f == 3 ? std::get<3>(e)
                                 : std::get<4>(e);
          b.push_back(uint8_t(v));
        }
      }
    }
    return b;
  }
};

class SongFile : public ::testing::Test {
 protected:
  void SetUp() override {
    song = test::NewSong(&rec);
    // Creating the song already notifies the listener; dropping those calls leaves only what the
    // test itself causes.
    rec.calls.clear();
  }
  // Resets the song before loading, so values found afterwards come from the file and not from an
  // earlier load. The calls are cleared after the reset, which notifies too, and before the load.
  FileResult Load(const std::vector<uint8_t>& bytes) {
    WriteBytes(dir.File("in.zym"), bytes);
    ClearHistory(*song);
    ResetSong(*song);
    rec.calls.clear();
    return LoadSong(*song, dir.File("in.zym"));
  }
  // A refused load has to leave the reset song as it was, with its lists empty as well as its
  // settings unchanged.
  void ExpectDefaultSong() {
    EXPECT_EQ(song->info.wait, 128);
    EXPECT_EQ(song->info.loop_end, 4080);
    for (int t = 0; t < 16; ++t) EXPECT_EQ(song->Track(t).first, kNone) << t;
    EXPECT_EQ(CheckSongLists(*song), "");
  }

  TempDir dir;
  test::RecordingListener rec;
  // Declared last and so destroyed first, while the listener it was given still exists.
  std::unique_ptr<SongData> song;
};

TEST_F(SongFile, EmptySongIs114BytesAndReadsBack) {
  song->info.wait = 300;
  song->info.loop_start = 16;
  song->info.loop_end = 64;
  song->Track(3).pipi = 1;
  const std::string path = dir.File("empty.zym");
  ASSERT_TRUE(SaveSong(*song, path));
  const std::vector<uint8_t> bytes = ReadBytes(path);
  // 18 bytes of settings and 16 x 6 bytes of track headers, with no event data.
  ASSERT_EQ(bytes.size(), 114u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "Zym-02");
  ASSERT_TRUE(Load(bytes));
  EXPECT_EQ(song->info.wait, 300);
  EXPECT_EQ(song->info.loop_start, 16);
  EXPECT_EQ(song->info.loop_end, 64);
  EXPECT_EQ(song->Track(3).pipi, 1);
  for (int t = 0; t < 16; ++t) EXPECT_EQ(song->Track(t).first, kNone);
}

TEST_F(SongFile, HandBuiltFileLoadsAsLaidOut) {
  for (const char* magic : {"Zym-01", "Zym-02", "Zym-03"}) {
    SCOPED_TRACE(magic);
    FileBuilder f;
    f.magic = magic;
    f.wait = 95;
    f.beats = 3;
    f.steps = 6;
    // Negative on purpose: the loop start is a signed value and must come back as one.
    f.loop_start = -4;
    f.loop_end = 180;
    // The middle event has 255 for key and pan, which marks a volume event. The last note has
    // length 255, the largest one byte can hold.
    f.tracks[0] = {1100, 17, 1, {{0, 45, 4, 200, 6}, {2, 255, 1, 90, 255}, {6, 47, 255, 0, 12}}};
    f.tracks[9] = {900, 30, 1, {{3, 27, 1, 255, 0}}};
    ASSERT_TRUE(Load(f.Bytes()));
    EXPECT_EQ(song->info.wait, 95);
    EXPECT_EQ(song->info.beats_per_measure, 3);
    EXPECT_EQ(song->info.steps_per_beat, 6);
    EXPECT_EQ(song->info.loop_start, -4);
    EXPECT_EQ(song->info.loop_end, 180);
    EXPECT_EQ(song->Track(0).freq, 1100);
    EXPECT_EQ(song->Track(0).instrument, 17);
    EXPECT_EQ(song->Track(9).instrument, 30);
    // The oldest files' pipi bytes mean nothing.
    const int pipi = std::string(magic) == "Zym-01" ? 0 : 1;
    EXPECT_EQ(song->Track(0).pipi, pipi);
    EXPECT_EQ(song->Track(9).pipi, pipi);
    EXPECT_EQ(Events(*song, 0), f.tracks[0].events);
    EXPECT_EQ(Events(*song, 9), f.tracks[9].events);
    EXPECT_EQ(song->Track(0).first, 0);  // the first records of the pool, in order
    // Following prev from the third record must lead to the second, so the list is linked
    // backwards as well as forwards.
    EXPECT_EQ(song->At(0, 2).prev, 1);
    EXPECT_EQ(CountPoolUsage(*song, 0).used, 3);
    EXPECT_EQ(CheckSongLists(*song), "");
  }
}

TEST_F(SongFile, LoadTellsTheOtherLayersInOrderAndNothingOfTheFile) {
  FileBuilder f;
  // Three beats make a measure 12 steps instead of 16, and the extent expected below falls from
  // 4096 to 3072, which is 256 measures in both cases.
  f.beats = 3;
  f.tracks[8].instrument = 7;
  ASSERT_TRUE(Load(f.Bytes()));
  std::vector<std::string> want;
  for (int t = 0; t < 8; ++t) want.push_back("melody " + std::to_string(t) + " 0 0");
  want.push_back("drum 0 7");
  for (int d = 1; d < 8; ++d) want.push_back("drum " + std::to_string(d) + " 0");
  // The recent list and the .pvi are the editor's steps after opening, not the file's.
  for (const char* s : {"play 0", "scroll 0", "player 0 0", "extent 3072", "grid 3 4"})
    want.push_back(s);
  EXPECT_EQ(rec.calls, want);
}

TEST_F(SongFile, ResaveReproducesTheBytes) {
  ASSERT_TRUE(LoadSong(*song, test::DemoSongPath()));
  const std::string out = dir.File("again.zym");
  ASSERT_TRUE(SaveSong(*song, out));
  EXPECT_EQ(ReadBytes(out), ReadBytes(test::DemoSongPath()));
  // The load above notified the listener, so its calls are dropped before the save that has to
  // stay silent.
  rec.calls.clear();
  ASSERT_TRUE(SaveSong(*song, out));
  EXPECT_TRUE(rec.calls.empty()) << "a save only writes the file";
}

TEST_F(SongFile, MagicFollowsTheDrumsOfTracksQToU) {
  // Starts from a fresh song each time, so an instrument set by one call cannot influence the
  // next.
  const auto magic_with = [&](int track, int instrument) {
    auto s = test::NewSong();
    s->Track(track).instrument = uint8_t(instrument);
    const std::vector<uint8_t> b = SerializeSong(*s);
    return std::string(b.begin(), b.begin() + 6);
  };
  EXPECT_EQ(magic_with(15, 12), "Zym-02");  // track I is not looked at
  // Drum 12 is the first that needs the newer magic, and 11 still fits the older one.
  EXPECT_EQ(magic_with(14, 12), "Zym-03");
  EXPECT_EQ(magic_with(8, 11), "Zym-02");
  EXPECT_EQ(magic_with(8, 41), "Zym-03");
  EXPECT_EQ(magic_with(7, 99), "Zym-02");  // melody tracks never count
}

// A FIFO or a folder under a song's name is refused at once: opening a FIFO to read would
// wait for a writer for ever (the alarm turns such a wait into a failure).
TEST_F(SongFile, OnlyRegularFilesAreReadAsSongs) {
  const std::string fifo = dir.File("pipe.zym");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir.File("folder.zym");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  alarm(10);
  // Both are refused as access errors, the same message a missing file gives, and not as corrupt
  // files.
  for (const std::string& path : {fifo, folder}) {
    const FileResult r = LoadSong(*song, path);
    EXPECT_FALSE(r) << path;
    EXPECT_EQ(r.message, 46) << path;
    EXPECT_EQ(ProbeSongFile(path), 1) << path;
  }
  // Cancels the pending alarm, which would otherwise end the whole test program during a later
  // test.
  alarm(0);
  ExpectDefaultSong();
}

TEST_F(SongFile, MissingFileIsAnAccessError) {
  const FileResult r = LoadSong(*song, dir.File("nope.zym"));
  EXPECT_FALSE(r);
  EXPECT_EQ(r.message, 46);
  EXPECT_EQ(r.caption, 14);
  ExpectDefaultSong();
  EXPECT_EQ(ProbeSongFile(dir.File("nope.zym")), 1);
}

TEST_F(SongFile, Probe) {
  // Six bytes are enough for the probe: it accepts a bare magic, although a load would refuse such
  // a short file. An unknown version and a cut-off magic are turned down.
  WriteBytes(dir.File("a"), {'Z', 'y', 'm', '-', '0', '3'});
  WriteBytes(dir.File("b"), {'Z', 'y', 'm', '-', '0', '4', 0, 0});
  WriteBytes(dir.File("c"), {'Z', 'y', 'm'});
  EXPECT_EQ(ProbeSongFile(dir.File("a")), 0);
  EXPECT_EQ(ProbeSongFile(dir.File("b")), 1);
  EXPECT_EQ(ProbeSongFile(dir.File("c")), 1);
}

// Damaged files are refused whole: message 12, and the song stays the reset one.
TEST_F(SongFile, DamagedFilesAreRefused) {
  struct Case {
    const char* what;
    std::function<std::vector<uint8_t>()> bytes;
  };
  // Starts from a file that loads, with two events on track 2, and applies one change, so a
  // refusal can only come from that change. The function is captured by value because the returned
  // lambda is called after this one has ended.
  const auto with = [](std::function<void(FileBuilder&)> change) {
    return [change] {
      FileBuilder f;
      f.tracks[2].events = {{0, 40, 2, 200, 6}, {4, 41, 2, 200, 6}};
      change(f);
      return f.Bytes();
    };
  };
  // The uncut file has 114 + 2 x 8 = 130 bytes. Keeping 60 ends inside the track headers, and
  // keeping 129 loses just the last pan byte.
  const auto cut = [](size_t keep) {
    return [keep] {
      FileBuilder f;
      f.tracks[2].events = {{0, 40, 2, 200, 6}, {4, 41, 2, 200, 6}};
      std::vector<uint8_t> b = f.Bytes();
      b.resize(keep);
      return b;
    };
  };
  // The values sit right at the limits: 4097 events where 4096 fit, key 96 where 95 is the
  // highest, pan 13 where 12 is. At INT32_MAX, position plus length would no longer fit in 32
  // bits.
  const Case cases[] = {
      {"other magic", with([](FileBuilder& f) { f.magic = "Zym-04"; })},
      {"empty file", cut(0)},
      {"header ends early", cut(60)},
      {"block ends early", cut(114 + 15)},
      {"more than 4096 events",
       with([](FileBuilder& f) { f.count_override_track = 2, f.count_override = 4097; })},
      {"count beyond the data",
       with([](FileBuilder& f) { f.count_override_track = 2, f.count_override = 3; })},
      {"length 0", with([](FileBuilder& f) { std::get<2>(f.tracks[2].events[1]) = 0; })},
      {"positions repeat", with([](FileBuilder& f) { std::get<0>(f.tracks[2].events[1]) = 0; })},
      {"positions fall", with([](FileBuilder& f) {
         f.tracks[2].events = {{8, 40, 2, 200, 6}, {4, 41, 2, 200, 6}};
       })},
      {"negative position", with([](FileBuilder& f) { std::get<0>(f.tracks[2].events[0]) = -8; })},
      {"position at the 32-bit edge",
       with([](FileBuilder& f) { std::get<0>(f.tracks[2].events[1]) = INT32_MAX; })},
      {"beats per measure 0", with([](FileBuilder& f) { f.beats = 0; })},
      {"steps per beat 0", with([](FileBuilder& f) { f.steps = 0; })},
      {"wait 0", with([](FileBuilder& f) { f.wait = 0; })},
      {"key out of range", with([](FileBuilder& f) { std::get<1>(f.tracks[2].events[0]) = 96; })},
      {"pan out of range", with([](FileBuilder& f) { std::get<4>(f.tracks[2].events[0]) = 13; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FileResult r = Load(c.bytes());
    EXPECT_FALSE(r);
    EXPECT_EQ(r.message, 12);
    EXPECT_EQ(r.caption, 14);
    EXPECT_EQ(MessageText(r.message), "The file is corrupt or in an invalid format.");
    // Several cases are wrong only in the second event or in the last byte, so this also shows
    // that nothing read before the error is kept.
    ExpectDefaultSong();
    EXPECT_TRUE(rec.calls.empty());  // no voices rebuilt, nothing added to the recent files
  }
}

TEST_F(SongFile, RepairsWhatCanBeRepaired) {
  FileBuilder f;
  f.tracks[0].instrument = 100;  // beyond the waveforms
  f.tracks[0].pipi = 2;
  f.tracks[10].instrument = 42;  // beyond the drums
  // The highest drum that is accepted; 42 on the track before it falls back to 0.
  f.tracks[11].instrument = 41;
  // The first note is cut to 4 steps by the note at 4, not to 2 by the volume event at 2. The
  // third runs until 8 and so also gets 4.
  f.tracks[1].events = {
      {0, 40, 10, 200, 6}, {2, 255, 1, 90, 255}, {4, 41, 255, 200, 6}, {8, 42, 1, 200, 6}};
  ASSERT_TRUE(Load(f.Bytes()));
  EXPECT_EQ(song->Track(0).instrument, 0);
  EXPECT_EQ(song->Track(0).pipi, 1);
  EXPECT_EQ(song->Track(10).instrument, 0);
  EXPECT_EQ(song->Track(11).instrument, 41);
  // Overlapping notes end where the next note starts; the volume event is left alone.
  EXPECT_EQ(Events(*song, 1),
            (std::vector<Event>{
                {0, 40, 4, 200, 6}, {2, 255, 1, 90, 255}, {4, 41, 4, 200, 6}, {8, 42, 1, 200, 6}}));
  EXPECT_EQ(CheckSongLists(*song), "");
}

TEST_F(SongFile, VolumeAndPanEventsLoadOneStepLong) {
  FileBuilder f;
  // The volume event claims 30 steps, which would cover the note at 5. It is cut to one step,
  // while the note around it keeps its length of 2.
  f.tracks[2].events = {{0, 40, 2, 200, 6}, {1, 255, 30, 90, 255}, {5, 41, 1, 200, 6}};
  ASSERT_TRUE(Load(f.Bytes()));
  EXPECT_EQ(Events(*song, 2),
            (std::vector<Event>{{0, 40, 2, 200, 6}, {1, 255, 1, 90, 255}, {5, 41, 1, 200, 6}}));
}

TEST_F(SongFile, FullPoolsRoundTrip) {
  // Notes of 2 steps stand back to back, and the remainders keep keys within 0..95 and pans within
  // 0..12, so the loader has nothing to refuse or repair.
  for (int t = 0; t < 16; ++t)
    for (int i = 0; i < NOTES_PER_TRACK; ++i)
      test::AppendEvent(*song, t, 2 * i, i % 96, 2, i % 255, i % 13);
  const std::string path = dir.File("full.zym");
  ASSERT_TRUE(SaveSong(*song, path));
  const std::vector<uint8_t> bytes = ReadBytes(path);
  // 114 + 16 x 4096 x 8 = 524402 bytes, the largest song there can be.
  EXPECT_EQ(bytes.size(), kMaxSongBytes);
  auto copy = test::NewSong();
  ASSERT_TRUE(LoadSong(*copy, path));
  for (int t = 0; t < 16; ++t) EXPECT_EQ(Events(*copy, t), Events(*song, t));
}

// Saving must never destroy the file that is there.
class SaveFailure : public SongFile {
 protected:
  // Saves a song with one event first and then fills the track to 4096 events. The next save would
  // write 114 + 4096 x 8 = 32882 bytes instead of 122, so even a partly replaced file differs from
  // old_bytes.
  void SetUp() override {
    SongFile::SetUp();
    target = dir.File("song.zym");
    test::AppendEvent(*song, 0, 0, 45, 4);
    ASSERT_TRUE(SaveSong(*song, target));
    old_bytes = ReadBytes(target);
    for (int i = 1; i < NOTES_PER_TRACK; ++i) test::AppendEvent(*song, 0, 4 * i, 45, 4);
  }
  // Looks for the access message under the save caption 19, where loads use 14, then for the
  // unchanged bytes and for target as the only file in the folder.
  void ExpectOldFileKept(const FileResult& r) {
    EXPECT_FALSE(r);
    EXPECT_EQ(r.message, 46);
    EXPECT_EQ(r.caption, 19);
    EXPECT_EQ(ReadBytes(target), old_bytes);
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
      files += !e.is_directory();
    EXPECT_EQ(files, 1u) << "no temporary file is left behind";
  }
  std::string target;
  std::vector<uint8_t> old_bytes;
};

TEST_F(SaveFailure, DiskFullMidwayKeepsTheOldFile) {
  // A file size limit makes the write fail part-way, as a full disk would.
  struct rlimit old_limit {};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  // By default this signal ends the process when the limit is hit. Ignored, it lets the write
  // return an error that SaveSong can report.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit;
  // Well below the 32882 bytes to be written. Only the soft limit is lowered, so the old value can
  // be restored without special rights.
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  const FileResult r = SaveSong(*song, target);
  // The limit holds for the whole process, so it is lifted before any check runs and before later
  // tests write files.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  ExpectOldFileKept(r);
}

TEST_F(SaveFailure, UnwritableFolderKeepsTheOldFile) {
  // Root ignores permission bits; an immutable folder refuses it too, where allowed.
  chmod(dir.Path().c_str(), 0555);
  bool immutable = false;
  if (geteuid() == 0) {
    const int fd = open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      immutable = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (fd >= 0) close(fd);
    if (!immutable) {
      // The folder gets its write permission back before the skip leaves the test, so that its
      // contents can be removed.
      chmod(dir.Path().c_str(), 0755);
      GTEST_SKIP() << "running as root without the right to make a folder immutable";
    }
  }
  const FileResult r = SaveSong(*song, target);
  // The immutable flag has to go first: while it is set, the chmod below would be refused and the
  // folder could not be emptied.
  if (immutable) {
    const int fd = open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    ioctl(fd, FS_IOC_GETFLAGS, &flags);
    flags &= ~FS_IMMUTABLE_FL;
    ioctl(fd, FS_IOC_SETFLAGS, &flags);
    close(fd);
  }
  chmod(dir.Path().c_str(), 0755);
  ExpectOldFileKept(r);
}

TEST_F(SongFile, SaveKeepsPermissionsAndWritesThroughLinks) {
  const std::string real = dir.File("real.zym");
  const std::string link = dir.File("link.zym");
  ASSERT_TRUE(SaveSong(*song, real));
  chmod(real.c_str(), 0640);
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  // One more event makes the second save 8 bytes longer, so the size check shows that the new
  // content reached the real file.
  test::AppendEvent(*song, 0, 0, 45, 4);
  ASSERT_TRUE(SaveSong(*song, link));
  // A save that renamed a new file over the given path would turn the link into a regular file and
  // leave the real one old.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadBytes(real).size(), 114u + 8);
  struct stat st {};
  stat(real.c_str(), &st);
  // The mask drops the file type bits. Mode 0640 was set after the first save, so finding it here
  // means the second save kept it.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

}  // namespace
}  // namespace zym

namespace zym {
namespace {

TEST(DemoSong, CommittedCopyMatchesItsGenerator) {
  const auto built = test::ReadBytes(std::string(ZYM_BINARY_DIR) + "/examples/demo.zym");
  // Stops here if the generator's file is empty, since two empty results would compare as equal.
  ASSERT_FALSE(built.empty());
  EXPECT_EQ(test::ReadBytes(test::DemoSongPath()), built)
      << "examples/demo.zym is stale: copy the generator's output over it";
}

}  // namespace
}  // namespace zym
