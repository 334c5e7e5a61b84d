// What the UI shows of the playing step: the two position fields and the view follow.
#include <gtest/gtest.h>

#include "sound/playback_display.h"
#include "support/song_fixtures.h"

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

}  // namespace
}  // namespace zym
