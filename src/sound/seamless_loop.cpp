/*
 * Renders a song through an endless SongPlayer and looks for the first loop, from the second on,
 * that repeats exactly. The player is a stream, so the intro has to be pulled first and the loops
 * after it in order, each for the frames that FrameOfTick puts between its ends. A hash and a
 * length stand in for each loop's samples, which are not kept.
 */
#include "sound/seamless_loop.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "sound/song_player.h"

namespace zym {
namespace {

// Drops `frames` frames, or hashes them (FNV-1a over the samples' bits) when `hash` is set.
void Pull(SongPlayer& player, uint64_t frames, uint64_t* hash) {
  constexpr size_t kChunk = 4096;
  std::vector<float> block(2 * kChunk);
  while (frames > 0) {
    const size_t n = player.Render(block.data(), std::min<uint64_t>(frames, kChunk));
    if (n == 0) return;
    frames -= n;
    if (!hash) continue;
    for (size_t i = 0; i < 2 * n; ++i) {
      uint32_t bits = 0;
      std::memcpy(&bits, &block[i], sizeof bits);
      *hash = (*hash ^ bits) * 0x100000001b3ull;
    }
  }
}

}  // namespace

uint64_t FrameOfTick(const SongInfo& info, int rate, uint64_t tick) {
  const auto per_step =
      static_cast<uint64_t>(std::max<int>(1, info.wait)) * static_cast<uint64_t>(rate);
  // Multiplying before dividing keeps rounding from adding up: with wait 125 at 44100, steps 1 and
  // 2 begin at frames 5512 and 11025, so steps last 5512 or 5513 frames.
  return tick * per_step / 1000;
}

LoopPlan PlanSeamlessLoop(const SongData& song, int rate, int most_loops) {
  SongPlayer player(song, rate, 0, 0);
  const int at = player.OutputRate();
  const SongInfo& info = song.info;
  const auto start = static_cast<uint64_t>(
      std::clamp<int32_t>(info.loop_start, 0, std::max(0, info.loop_end - 1)));
  const auto section =
      static_cast<uint64_t>(std::max<int64_t>(1, int64_t{info.loop_end} - info.loop_start));
  auto begins = [&](int loop) {
    return FrameOfTick(info, at, start + static_cast<uint64_t>(loop - 1) * section);
  };
  LoopPlan plan;
  plan.intro_frames = begins(1);
  Pull(player, plan.intro_frames, nullptr);
  // Hashes and lengths of loops 1 .. most_loops + 2.
  std::vector<uint64_t> hash, length;
  // Leaves room for the two loops that the last candidate is compared with: most_loops 8 renders
  // 10 loops, and 1 or less still renders 4 and tests loop 2.
  const int last = std::max(2, most_loops) + 2;
  for (int loop = 1; loop <= last; ++loop) {
    uint64_t h = 0xcbf29ce484222325ull;
    length.push_back(begins(loop + 1) - begins(loop));
    Pull(player, length.back(), &h);
    hash.push_back(h);
  }
  auto same = [&](int a, int b) {
    const auto i = static_cast<size_t>(a - 1), j = static_cast<size_t>(b - 1);
    return hash[i] == hash[j] && length[i] == length[j];
  };
  plan.loop = 2;
  for (int loop = 2; loop + 2 <= last; ++loop)
    if (same(loop, loop + 1) && same(loop, loop + 2)) {
      plan.loop = loop;
      plan.steady = true;
      break;
    }
  plan.skip_frames = begins(plan.loop) - begins(1);
  plan.loop_frames = begins(plan.loop + 1) - begins(plan.loop);
  return plan;
}

}  // namespace zym
