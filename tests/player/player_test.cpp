// The player library's C calls: its render equals the engine's offline render whatever the
// callers' block sizes, loop counts set before and after the first render, rates, per-player
// mutes, seeking, and the load errors the command-line tool gives.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "player_support.h"
#include "sound/song_player.h"
#include "support/cli_run.h"

namespace zym::test {
namespace {

// Each case gets a fresh player, since rendering moves a player on. The second and third cases
// differ only in block size, 1 frame against 4093, so both must match the same three-loop
// reference sample for sample.
TEST(PlayerLibrary, RendersWhatTheEngineRendersWhateverTheBlockSizes) {
  const auto song = LoadDemo();
  ASSERT_TRUE(song);
  struct Case {
    int loops;
    int rate;
    size_t chunk;
  };
  for (const Case c : {Case{1, 48000, 512}, Case{3, 48000, 1}, Case{3, 48000, 4093},
                       Case{2, 22050, 777}, Case{1, 96000, 10000}}) {
    SCOPED_TRACE(testing::Message() << c.loops << " loops at " << c.rate << ", " << c.chunk);
    PlayerHandle player(zym_player_new(song.get(), c.rate));
    ASSERT_TRUE(player);
    zym_player_set_loops(player.get(), c.loops);
    const auto out = RenderS16(player.get(), c.chunk);
    EXPECT_EQ(out, EngineRender(DemoSongPath(), c.loops, c.rate));
    EXPECT_EQ(zym_player_finished(player.get()), 1);
    EXPECT_EQ(zym_player_loops_done(player.get()), c.loops);
    // RenderS16 stopped because a call returned 0, so this is a further call after the end: it
    // must return 0 again instead of starting the song over. The array has room for the one stereo
    // frame asked for.
    int16_t more[2];
    EXPECT_EQ(zym_player_render_s16(player.get(), more, 1), 0u);
  }
}

TEST(PlayerLibrary, FloatSamplesRoundToTheS16Ones) {
  const auto song = LoadDemo();
  // Two players are needed because a render advances its player: each one produces the same first
  // 30000 frames, one as floats and one as 16-bit samples.
  PlayerHandle a(zym_player_new(song.get(), 48000)), b(zym_player_new(song.get(), 48000));
  std::vector<float> f(2 * 30000);
  std::vector<int16_t> s(2 * 30000), rounded(2 * 30000);
  ASSERT_EQ(zym_player_render_f32(a.get(), f.data(), 30000), 30000u);
  ASSERT_EQ(zym_player_render_s16(b.get(), s.data(), 30000), 30000u);
  // The count passed is in samples, not frames: 30000 stereo frames are 60000 values.
  ToS16(f.data(), rounded.data(), f.size());
  EXPECT_EQ(s, rounded);
}

TEST(PlayerLibrary, PlaysTheLoopForEverByDefault) {
  const auto song = LoadDemo();
  PlayerHandle player(zym_player_new(song.get(), 8000));
  // Ten times the three-loop render, and still going.
  const size_t three = EngineRender(DemoSongPath(), 3, 8000).size() / 2;
  // The frame limit is what ends this render, because no loop count is set and the player does not
  // return 0 by itself. The engine's vector holds two samples a frame, hence the halving above and
  // the doubling below.
  const auto out = RenderS16(player.get(), 4096, 10 * three);
  EXPECT_EQ(out.size(), 2 * 10 * three);
  EXPECT_GE(zym_player_loops_done(player.get()), 10);
  EXPECT_EQ(zym_player_finished(player.get()), 0);
}

TEST(PlayerLibrary, ALoopCountSetLaterEndsAtALoopEnd) {
  const auto song = LoadDemo();
  const int rate = 8000;
  const auto one = EngineRender(DemoSongPath(), 1, rate);
  const auto two = EngineRender(DemoSongPath(), 2, rate);
  const auto three = EngineRender(DemoSongPath(), 3, rate);
  // Set to 3 within the second loop: the song plays as a three-loop render does.
  PlayerHandle later(zym_player_new(song.get(), rate));
  // The limit is in frames: the length of a one-loop render plus 100 frames. RenderS16 shortens
  // its last block to stop exactly there, so the count changes at a known place and not at a
  // multiple of 1000.
  auto out = RenderS16(later.get(), 1000, one.size() / 2 + 100);
  zym_player_set_loops(later.get(), 3);
  // With no limit given, this returns only if the new count really ends the player. The two pieces
  // joined must show no seam against the uninterrupted render.
  const auto rest = RenderS16(later.get(), 1000);
  out.insert(out.end(), rest.begin(), rest.end());
  EXPECT_EQ(out, three);
  // Set to 1 within the second loop: that end has passed, so it ends at the second.
  PlayerHandle passed(zym_player_new(song.get(), rate));
  out = RenderS16(passed.get(), 1000, one.size() / 2 + 100);
  zym_player_set_loops(passed.get(), 1);
  const auto tail = RenderS16(passed.get(), 1000);
  out.insert(out.end(), tail.begin(), tail.end());
  EXPECT_EQ(out, two);
  // Back to for ever before the end: it plays past three loops.
  PlayerHandle forever(zym_player_new(song.get(), rate));
  zym_player_set_loops(forever.get(), 1);
  RenderS16(forever.get(), 1000, 100);
  zym_player_set_loops(forever.get(), 0);
  // The vector's size counts samples but is used here as a frame limit, which makes it twice the
  // length of the three-loop render. If that render has 1000 frames, its size is 2000, so 2000
  // frames are asked for and 4000 samples must come back.
  EXPECT_EQ(RenderS16(forever.get(), 1000, three.size()).size(), 2 * three.size());
}

TEST(PlayerLibrary, TakesTheRatesTheEngineTakes) {
  const auto song = LoadDemo();
  for (const int rate : {ZYM_LOWEST_RATE, 44100, ZYM_HIGHEST_RATE}) {
    PlayerHandle player(zym_player_new(song.get(), rate));
    ASSERT_TRUE(player) << rate;
    EXPECT_EQ(zym_player_sample_rate(player.get()), rate);
  }
  // These are zero, a negative rate and the values one step outside each end of the range accepted
  // above. The expected result is null, so there is no player to free.
  for (const int rate : {0, -48000, ZYM_LOWEST_RATE - 1, ZYM_HIGHEST_RATE + 1})
    EXPECT_EQ(zym_player_new(song.get(), rate), nullptr) << rate;
  EXPECT_EQ(zym_player_new(nullptr, 48000), nullptr);
}

TEST(PlayerLibrary, MutesBelongToOnePlayer) {
  const auto song = LoadDemo();
  PlayerHandle muted(zym_player_new(song.get(), 22050)), open(zym_player_new(song.get(), 22050));
  for (int t = ZYM_FIRST_DRUM_TRACK; t < ZYM_TRACK_COUNT; ++t)
    zym_player_set_track_muted(muted.get(), t, 1);
  zym_player_set_loops(muted.get(), 1);
  zym_player_set_loops(open.get(), 1);
  const auto without_drums = RenderS16(muted.get(), 999);
  // The open player is rendered after the muted one, from the same song object, so a mute stored
  // in the shared song would show up as a difference from the engine's full render.
  EXPECT_EQ(RenderS16(open.get(), 999), EngineRender(DemoSongPath(), 1, 22050));
  auto expected = NewSong();
  ASSERT_TRUE(LoadSong(*expected, DemoSongPath()));
  // The reference sets its mutes on a separately loaded song, where the engine reads them. The
  // buffers can only agree if the library's drum track range and the engine's cover the same
  // tracks.
  for (int t = kMelodyTracks; t < kTrackCount; ++t) expected->muted[t].store(1);
  std::vector<int16_t> reference;
  RenderSong(*expected, {.loops = 1, .rate = 22050}, [&](std::span<const int16_t> b) {
    reference.insert(reference.end(), b.begin(), b.end());
  });
  EXPECT_EQ(without_drums, reference);
  EXPECT_NE(without_drums, RenderS16(open.get(), 999));
}

TEST(PlayerLibrary, SeeksToAStepAndCountsLoopsFromThere) {
  const auto song = LoadDemo();
  PlayerHandle player(zym_player_new(song.get(), 48000));
  // One second of sound moves the player away from its starting state, so the seek is tested on a
  // player that is already running.
  RenderS16(player.get(), 1024, 48000);
  const int end = zym_song_loop_end(song.get());
  zym_player_seek_step(player.get(), end - 1);
  EXPECT_EQ(zym_player_step(player.get()), end - 1);
  EXPECT_EQ(zym_player_loops_done(player.get()), 0);
  // Far past the song and before its start, the seek clamps.
  zym_player_seek_step(player.get(), 1 << 30);
  // The last step before the loop end is the highest a seek can reach, so 1 << 30 lands on the
  // same step as the exact seek above.
  EXPECT_EQ(zym_player_step(player.get()), end - 1);
  zym_player_seek_step(player.get(), -5);
  EXPECT_EQ(zym_player_step(player.get()), 0);
}

TEST(PlayerLibrary, NullPointersDoNoHarm) {
  char error[8] = "x";
  EXPECT_EQ(zym_song_load(nullptr, 10, error, sizeof error), nullptr);
  EXPECT_EQ(zym_song_load_file(nullptr, nullptr, 0), nullptr);
  zym_song_free(nullptr);
  zym_player_free(nullptr);
  zym_player_set_loops(nullptr, 2);
  zym_player_set_track_muted(nullptr, 0, 1);
  zym_player_seek_step(nullptr, 3);
  EXPECT_EQ(zym_player_render_s16(nullptr, nullptr, 5), 0u);
  EXPECT_EQ(zym_player_render_f32(nullptr, nullptr, 5), 0u);
  EXPECT_EQ(zym_player_step(nullptr), 0);
  EXPECT_EQ(zym_player_loops_done(nullptr), 0);
  const auto song = LoadDemo();
  PlayerHandle player(zym_player_new(song.get(), 48000));
  // A real player with no buffer also reports 0 frames, as a null player does.
  EXPECT_EQ(zym_player_render_s16(player.get(), nullptr, 5), 0u);
  // The track numbers just below and just above the valid range, 0 to ZYM_TRACK_COUNT - 1, must be
  // ignored. There is no result to compare: the calls only have to return.
  zym_player_set_track_muted(player.get(), -1, 1);
  zym_player_set_track_muted(player.get(), ZYM_TRACK_COUNT, 1);
  EXPECT_STREQ(zym_version(), ZYM_EXPECTED_VERSION);
}

// The reason the command-line tool prints, its lines without the program's name.
std::string CliReason(const std::string& path) {
  TempDir dir;
  const CliRun run = RunCli(ZYM_CLI, "info '" + path + "'", dir);
  std::string reason, line;
  std::istringstream lines(run.err);
  while (std::getline(lines, line)) {
    const std::string prefix = "zymbala-cli: ";
    // Searching backwards from position 0 can match only at the start of the line, so the
    // program's name is removed there and kept if it appears later in the text.
    if (line.rfind(prefix, 0) == 0) line = line.substr(prefix.size());
    // Lines are joined with single spaces, because the library's reason is compared as one string:
    // "zymbala-cli: a" followed by "b" becomes "a b".
    reason += (reason.empty() ? "" : " ") + line;
  }
  return reason;
}

TEST(PlayerLibrary, DamagedSongsGiveNullAndTheReasonTheToolGives) {
  const std::vector<uint8_t> demo = ReadBytes(DemoSongPath());
  // The file has at least nine bytes beyond the header, so cutting nine off its end below damages
  // the events and leaves the header whole.
  ASSERT_GT(demo.size(), kSongHeaderBytes + 8);
  std::vector<uint8_t> past_end = demo;
  past_end[22] = 0xff;  // track 1 claims 4095 events, more than the file holds
  past_end[23] = 0x0f;
  // The count is stored low byte first: ff 0f above reads as 4095, and ff ff here as 65535.
  std::vector<uint8_t> too_many = demo;
  too_many[22] = 0xff;  // more than a pool holds
  too_many[23] = 0xff;
  std::vector<uint8_t> magic = demo;
  magic[4] = '9';
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"magic only", {demo.begin(), demo.begin() + 6}},
      {"truncated header", {demo.begin(), demo.begin() + 60}},
      {"truncated events", {demo.begin(), demo.end() - 9}},
      {"counts past the end", past_end},
      {"counts past a pool", too_many},
      {"wrong magic", magic},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The starting text shows whether the loader wrote a reason at all, as it does not contain the
    // sentence searched for.
    char error[512] = "unchanged";
    EXPECT_EQ(zym_song_load(c.bytes.data(), c.bytes.size(), error, sizeof error), nullptr);
    EXPECT_NE(std::string(error).find("The file is corrupt or in an invalid format."),
              std::string::npos)
        << error;
    const std::string path = dir.File("damaged.zym");
    WriteBytes(path, c.bytes);
    EXPECT_EQ(zym_song_load_file(path.c_str(), error, sizeof error), nullptr);
    // The same bytes go through memory and through a file. Only the file's reason is compared in
    // full, since the tool is given that same path.
    EXPECT_EQ(std::string(error), CliReason(path));
  }
  // Files that cannot be read at all.
  for (const std::string& path : {dir.File("missing.zym"), dir.Path().string()}) {
    char error[512];
    EXPECT_EQ(zym_song_load_file(path.c_str(), error, sizeof error), nullptr);
    EXPECT_EQ(std::string(error), CliReason(path));
  }
  // A short buffer holds the start of the reason, terminated.
  char small[10];
  EXPECT_EQ(zym_song_load("Zym", 3, small, sizeof small), nullptr);
  // Ten bytes hold nine characters and the terminator, so a length of nine shows that the reason
  // was cut to fit and the buffer was filled.
  EXPECT_EQ(std::strlen(small), sizeof small - 1);
  // A good song clears the error.
  char error[64] = "stale";
  SongHandle song(zym_song_load(demo.data(), demo.size(), error, sizeof error));
  EXPECT_TRUE(song);
  EXPECT_STREQ(error, "");
}

}  // namespace
}  // namespace zym::test
