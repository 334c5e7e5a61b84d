// What the UI shows of the playing step: the two position fields and the view follow.
#include <gtest/gtest.h>

#include "sound/playback_display.h"
#include "sound_test_support.h"

namespace zym {
namespace {

using test::RecordingListener;

TEST(PositionDisplay, PagesAtMeasuresButNotOneStepBeforeTheLoopEnd) {
  SongInfo info;  // 16 steps a measure
  info.loop_end = 4081;
  RecordingListener out;
  PlaybackFollower f;
  uint32_t now = 1000;
  for (int32_t s : {0, 1, 15, 16, 17, 32, 4079, 4080})
    f.Show(s, info, ScrollMode::kPageAtMeasures, now += 20, out);
  EXPECT_EQ(out.calls, (std::vector<std::string>{"player 0 0", "scroll 0", "player 0 1",
                                                 "player 0 15", "player 1 0", "scroll 16",
                                                 "player 1 1", "player 2 0", "scroll 32",
                                                 "player 254 15", "scroll 4064", "player 255 0"}));
}

TEST(PositionDisplay, PagesOnlyAtMeasureStartsPlayedAndAgainAfterEachLoop) {
  SongInfo info;  // 16 steps a measure
  info.loop_start = 0;
  info.loop_end = 16;
  RecordingListener out;
  PlaybackFollower f;
  uint32_t now = 1000;
  // Play from step 5: the view stays where Play put it until a measure start is played;
  // the one-measure loop then pages back at every pass, even after the user scrolled away.
  for (int32_t s : {5, 6, 15, 0, 1, 15, 2})
    f.Show(s, info, ScrollMode::kPageAtMeasures, now += 20, out);
  EXPECT_EQ(out.calls, (std::vector<std::string>{"player 0 5", "player 0 6", "player 0 15",
                                                 "player 0 0", "scroll 0", "player 0 1",
                                                 "player 0 15", "player 0 2", "scroll 0"}));
}

TEST(PositionDisplay, SmoothScrollFollowsEachStepAtMostEvery8Ms) {
  SongInfo info;
  info.loop_start = 0;
  info.loop_end = 4;
  RecordingListener out;
  PlaybackFollower f;
  f.Show(0, info, ScrollMode::kSmooth, 100, out);
  f.Show(1, info, ScrollMode::kSmooth, 105, out);  // too soon after the last move
  f.Show(2, info, ScrollMode::kSmooth, 113, out);
  f.Show(2, info, ScrollMode::kSmooth, 130, out);  // unchanged: nothing rewritten
  f.Show(-1, info, ScrollMode::kSmooth, 140, out);
  EXPECT_EQ(out.calls, (std::vector<std::string>{"player 0 0", "scroll 0", "player 0 1",
                                                 "player 0 2", "scroll 2"}));
}

TEST(PositionDisplay, PlayForgetsTheStepHeardInTheLastPlayback) {
  auto song = test::NewSong();
  song->info.wait = 20;
  auto engine = test::EngineFor(*song);
  // This thread renders as the audio thread would, so commands go through the ring.
  engine->AttachOutput(0);
  engine->StartSequencer(*song, song->info.wait);
  test::RenderFrames(*engine, static_cast<int>(test::StepFrame(5, song->info.wait)));
  EXPECT_EQ(engine->HeardStep(), 4);
  engine->DetachOutput();
  engine->StopSequencer();
  engine->AttachOutput(0);
  engine->SetPlayPosition(*song, 0);
  engine->StartSequencer(*song, song->info.wait);
  // Before the first render of the new playback the display must not page to step 4.
  EXPECT_EQ(engine->HeardStep(), -1);
  // Step 0 is heard once its first sample has come through the master limiter.
  test::RenderFrames(*engine, engine->OutputDelay() - 1);
  EXPECT_EQ(engine->HeardStep(), -1);
  test::RenderFrames(*engine, 1);
  EXPECT_EQ(engine->HeardStep(), 0);
  engine->DetachOutput();
  engine->StopSequencer();
}

}  // namespace
}  // namespace zym
