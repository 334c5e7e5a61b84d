// The player library's render is real-time code: no allocation or free inside it, whether it
// plays on, reaches the song's end (the sequencer stops there), seeks or changes its loops.
// This binary's operator new counts what happens inside a RealtimeScope.
#include <gtest/gtest.h>

#include "player_support.h"
#include "sound/realtime_guard.h"
#include "support/realtime_allocations.h"

namespace zym::test {
namespace {

TEST(PlayerRealtime, RenderSeekMuteAndLoopsAllocateNothing) {
  const auto song = LoadDemo();
  PlayerHandle player(zym_player_new(song.get(), 48000));
  ASSERT_TRUE(player);
  // The guard must see the render: a render that allocated would be counted here.
  {
    RealtimeScope probe;
    int* volatile probe_allocation = new int(1);
    delete probe_allocation;
  }
  ASSERT_EQ(realtime_allocations.exchange(0), 1);
  realtime_frees = 0;
  std::vector<int16_t> s16(2 * 4096);
  std::vector<float> f32(2 * 4096);
  zym_player_set_loops(player.get(), 2);
  for (int i = 0; i < 5000 && !zym_player_finished(player.get()); ++i) {
    const size_t frames = 1 + static_cast<size_t>(i * 37) % 4096;
    if (i % 2)
      zym_player_render_s16(player.get(), s16.data(), frames);
    else
      zym_player_render_f32(player.get(), f32.data(), frames);
    if (i == 150) zym_player_set_track_muted(player.get(), 9, 1);
    if (i == 200) zym_player_seek_step(player.get(), 10);
    if (i == 250) zym_player_set_loops(player.get(), 1);
  }
  // It played to its end and stopped its sequencer there, inside a render.
  EXPECT_EQ(zym_player_finished(player.get()), 1);
  zym_player_seek_step(player.get(), 0);
  zym_player_render_s16(player.get(), s16.data(), 4096);
  EXPECT_EQ(realtime_allocations.load(), 0);
  EXPECT_EQ(realtime_frees.load(), 0);
}

}  // namespace
}  // namespace zym::test
