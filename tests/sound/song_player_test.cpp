// The pull-based song player: the render's end, its independence of the callers' block
// sizes, loop counting, its own mutes and seeking.
#include <gtest/gtest.h>

#include "core/song_file.h"
#include "sound/offline_render.h"
#include "sound/song_player.h"
#include "sound_test_support.h"

namespace zym {
namespace {

using namespace zym::test;

// Pulls blocks of `chunk` frames until Render returns 0, so the player needs a finite loop count:
// one left at 0 would keep this going without end.
std::vector<float> RenderAll(SongPlayer& player, size_t chunk) {
  std::vector<float> out;
  // Two interleaved floats a frame. The last block can be short, so only the n frames Render
  // reports are copied from it.
  std::vector<float> block(2 * chunk);
  while (size_t n = player.Render(block.data(), chunk))
    out.insert(out.end(), block.begin(), block.begin() + 2 * static_cast<ptrdiff_t>(n));
  return out;
}

// A short drum on the loop's first step and a quiet rest of the loop: whatever is heard
// after the loop end can only be the next loop's first step.
std::unique_ptr<SongData> HitOnTheFirstStep() {
  auto song = NewSong();
  song->info.loop_start = 0;
  song->info.loop_end = 32;
  song->Track(8).instrument = 0;
  AppendEvent(*song, 8, 0, 27, 1);
  return song;
}

TEST(SongPlayer, TheTailHoldsNothingOfTheNextLoop) {
  for (const int loops : {1, 2, 3}) {
    auto song = HitOnTheFirstStep();
    std::vector<float> out;
    RenderSongFloat(*song, {.loops = loops, .rate = kRate},
                    [&](std::span<const float> b) { out.insert(out.end(), b.begin(), b.end()); });
    // The length of the loops alone, without a tail: a hit from one loop too many would start at
    // frame `end`, and LastSound would then lie past it.
    const size_t end = RenderedFrames(song->info, {.loops = loops, .rate = kRate});
    ASSERT_GE(Frames(out), end);
    EXPECT_LT(LastSound(out, Frames(out)), end) << loops << " loops: the next loop's hit sounds";
    EXPECT_EQ(Frames(out), end) << "nothing rang out, so there is no tail";
  }
}

TEST(SongPlayer, ALongNoteRingsOutAfterTheLoopEnd) {
  auto song = NewSong();
  song->info.loop_end = 16;
  song->Track(0).instrument = 0;
  AppendEvent(*song, 0, 8, 45, 200);  // sounds past the loop end
  SongPlayer player(*song, kRate, 1);
  const auto out = RenderAll(player, 4096);
  const size_t end = RenderedFrames(song->info, {.loops = 1, .rate = kRate});
  // Must hold before the checks below, as their frame counts are unsigned and `Frames(out) - end`
  // would wrap on a shorter render.
  ASSERT_GT(Frames(out), end);
  EXPECT_GT(Rms(out, end - 100, end, 0), 0.01) << "the note sounds up to the loop end";
  EXPECT_EQ((Frames(out) - end) % SongPlayer::kTailQuantum, 0u);
  EXPECT_LT(Rms(out, Frames(out) - 100, Frames(out), 0), 1e-4) << "and then fades out";
}

TEST(SongPlayer, SamplesDoNotDependOnTheCallersBlockSize) {
  auto song = NewSong();
  ASSERT_TRUE(LoadSong(*song, DemoSongPath()).ok);
  song->info.loop_end = 64;  // keep it short
  SongPlayer a(*song, kRate, 2);
  const auto whole = RenderAll(a, 4096);
  // Sizes that do not divide 4096, one that does and one above it, each with a fresh player, since
  // a rendered one is at its end.
  for (const size_t chunk : {1u, 7u, 333u, 1024u, 5000u}) {
    SongPlayer b(*song, kRate, 2);
    EXPECT_EQ(RenderAll(b, chunk), whole) << "chunk " << chunk;
  }
  std::vector<int16_t> rendered;
  RenderSong(*song, {.loops = 2, .rate = kRate}, [&](std::span<const int16_t> b) {
    rendered.insert(rendered.end(), b.begin(), b.end());
  });
  std::vector<int16_t> converted(whole.size());
  // The count is in samples, not frames, so both channels are converted.
  ToS16(whole.data(), converted.data(), whole.size());
  EXPECT_EQ(rendered, converted);
}

TEST(SongPlayer, CountsLoopsAndPlaysForEverWithLoopsZero) {
  auto song = HitOnTheFirstStep();
  const size_t loop = RenderedFrames(song->info, {.loops = 1, .rate = kRate});
  SongPlayer player(*song, kRate, 0);
  std::vector<float> block(2 * loop);
  EXPECT_EQ(player.LoopsDone(), 0);
  for (int i = 1; i <= 5; ++i) {
    // With i = 1, loop - 1 frames leave the count at 0 and one more makes it 1: a loop counts as
    // done with its own last frame, not with the next loop's first.
    ASSERT_EQ(player.Render(block.data(), loop - 1), loop - 1);
    EXPECT_EQ(player.LoopsDone(), i - 1);
    ASSERT_EQ(player.Render(block.data(), 1), 1u);
    EXPECT_EQ(player.LoopsDone(), i);
  }
  EXPECT_FALSE(player.Done());
}

TEST(SongPlayer, MutesAreThePlayersOwn) {
  auto song = HitOnTheFirstStep();
  // Both players read the same song, so a mute that leaked into it would silence `open` too.
  SongPlayer muted(*song, kRate, 1), open(*song, kRate, 1);
  muted.SetTrackMuted(8, true);
  EXPECT_EQ(song->muted[8].load(), 0) << "the shared song keeps its flags";
  const auto silent = RenderAll(muted, 4096);
  const auto heard = RenderAll(open, 4096);
  // FirstSound gives the frame count when it finds no sound.
  EXPECT_EQ(FirstSound(silent), Frames(silent));
  EXPECT_LT(FirstSound(heard), Frames(heard));
}

TEST(SongPlayer, SeekStartsTheCountAgainFromTheStep) {
  auto song = HitOnTheFirstStep();
  SongPlayer player(*song, kRate, 1);
  std::vector<float> block(2 * 4096);
  player.Render(block.data(), 4096);
  player.SeekStep(24);
  EXPECT_EQ(player.Step(), 24);
  const auto rest = RenderAll(player, 4096);
  // Eight steps are left to the loop end, and the drum rings out from before the seek.
  EXPECT_GE(Frames(rest), StepFrame(8, song->info.wait));
  // The pass from step 24 to the loop end at 32 counts as a whole loop.
  EXPECT_EQ(player.LoopsDone(), 1);
  EXPECT_TRUE(player.Done());
}

TEST(SongPlayer, ALoopCountSetBeforeTheFirstFrameIsAsIfMadeWithIt) {
  for (const int loops : {1, 2, 3}) {
    auto song = HitOnTheFirstStep();
    SongPlayer made(*song, kRate, loops), set(*song, kRate, 0);
    set.SetLoops(loops);
    EXPECT_EQ(set.Loops(), loops);
    // The differing block sizes are harmless only because the samples do not depend on them.
    EXPECT_EQ(RenderAll(set, 1000), RenderAll(made, 4096)) << loops << " loops";
  }
}

TEST(SongPlayer, ALoopCountAlreadyPassedEndsAtTheNextLoopEnd) {
  auto song = HitOnTheFirstStep();
  const size_t loop = RenderedFrames(song->info, {.loops = 1, .rate = kRate});
  // `cut` starts endless and is 10 frames into its second loop when the count becomes 1. It still
  // plays that loop to its end, so it must match `two` sample for sample.
  SongPlayer two(*song, kRate, 2), cut(*song, kRate, 0);
  std::vector<float> out(2 * (loop + 10));
  ASSERT_EQ(cut.Render(out.data(), loop + 10), loop + 10);
  cut.SetLoops(1);
  const auto rest = RenderAll(cut, 4096);
  out.insert(out.end(), rest.begin(), rest.end());
  EXPECT_EQ(out, RenderAll(two, 4096));
  // Two passes were heard, yet the count reads 1, the number set.
  EXPECT_EQ(cut.LoopsDone(), 1) << "the count set holds once the song ends";
  EXPECT_TRUE(cut.Done());
  // Once ended, a new count waits for the next seek.
  cut.SetLoops(3);
  EXPECT_TRUE(cut.Done());
  // The seek brings the ended player back to life and puts the count of 3 into effect, starting
  // from 0 loops done.
  cut.SeekStep(0);
  const auto again = RenderAll(cut, 4096);
  EXPECT_GT(Frames(again), 3 * loop);
  EXPECT_EQ(cut.LoopsDone(), 3);
  EXPECT_TRUE(cut.Done());
}

}  // namespace
}  // namespace zym
