// Players of one song on two threads at once (run under ThreadSanitizer too): each renders
// what a player alone renders, and neither's mutes reach the other.
#include <gtest/gtest.h>

#include <thread>

#include "player_support.h"

namespace zym::test {
namespace {

TEST(PlayerThreads, TwoPlayersOfOneSongOnTwoThreads) {
  const auto song = LoadDemo();
  ASSERT_TRUE(song);
  const int rate = 16000;
  const size_t frames = 3 * rate;
  auto render = [&](bool mute_drums, std::vector<int16_t>& out) {
    PlayerHandle player(zym_player_new(song.get(), rate));
    for (int t = ZYM_FIRST_DRUM_TRACK; t < ZYM_TRACK_COUNT && mute_drums; ++t)
      zym_player_set_track_muted(player.get(), t, 1);
    out = RenderS16(player.get(), 333, frames);
  };
  std::vector<int16_t> alone_open, alone_muted, open, muted;
  render(false, alone_open);
  render(true, alone_muted);
  std::thread a([&] { render(false, open); });
  std::thread b([&] { render(true, muted); });
  a.join();
  b.join();
  EXPECT_EQ(open, alone_open);
  EXPECT_EQ(muted, alone_muted);
  EXPECT_NE(open, muted);
}

}  // namespace
}  // namespace zym::test
