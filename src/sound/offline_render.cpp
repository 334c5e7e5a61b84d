/*
 * Predicts a song's length in steps and frames, and renders it block by block into the caller's
 * sink. Both public renders run one template that differs only in sample type. The player alone
 * decides when the song is over; the predicted length just scales the progress reports.
 */
#include "sound/offline_render.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "sound/song_player.h"

namespace zym {

uint64_t RenderedSteps(const SongInfo& info, int loops) {
  const auto first = static_cast<uint64_t>(std::max<int32_t>(1, info.loop_end));
  // Subtracted in 64 bits, since a damaged header's negative loop_start could overflow 32.
  const auto section =
      static_cast<uint64_t>(std::max<int64_t>(1, int64_t{info.loop_end} - info.loop_start));
  // With loop_start 16, loop_end 64 and 3 loops: 64 + 2 * 48 = 160 steps.
  return first + static_cast<uint64_t>(std::max(0, loops - 1)) * section;
}

uint64_t RenderedFrames(const SongInfo& info, const RenderOptions& options) {
  const uint64_t steps = RenderedSteps(info, options.loops);
  const auto per_step = static_cast<uint64_t>(std::max<int>(1, info.wait)) *
                        static_cast<uint64_t>(std::max(0, options.rate));
  if (per_step != 0 && steps > std::numeric_limits<uint64_t>::max() / per_step)
    return std::numeric_limits<uint64_t>::max();
  // Dividing last keeps the fractions: 10 steps of 1 ms at 44100 give 441 frames, not 10 * 44.
  return steps * per_step / 1000;
}

namespace {

size_t RenderBlock(SongPlayer& player, int16_t* out, size_t frames) {
  return player.RenderS16(out, frames);
}
size_t RenderBlock(SongPlayer& player, float* out, size_t frames) {
  return player.Render(out, frames);
}

template <typename Sample>
uint64_t Render(const SongData& song, const RenderOptions& options,
                const std::function<void(std::span<const Sample>)>& sink,
                const std::function<void(double)>& progress) {
  auto player = std::make_unique<SongPlayer>(song, options.rate, std::max(1, options.loops),
                                             options.max_tail_seconds);
  const int rate = player->OutputRate();
  RenderOptions at_rate = options;
  // The frames counted below are at the player's rate, so the estimate must use it too.
  at_rate.rate = rate;
  const uint64_t end = RenderedFrames(song.info, at_rate);
  constexpr size_t kBlock = 4096;
  std::vector<Sample> block(2 * kBlock);
  uint64_t done = 0;
  uint64_t last_report = 0;
  for (;;) {
    const size_t n = RenderBlock(*player, block.data(), kBlock);
    if (n == 0) break;
    // The next pass overwrites the block, so a sink must copy what it keeps.
    sink(std::span<const Sample>(block.data(), 2 * n));
    done += n;
    // At most one report per second of audio, none past the estimate; done < end also rules out a
    // zero divisor.
    if (progress && done < end && done - last_report >= static_cast<uint64_t>(rate)) {
      progress(static_cast<double>(done) / static_cast<double>(end));
      last_report = done;
    }
  }
  if (progress) progress(1.0);
  return done;
}

}  // namespace

uint64_t RenderSong(const SongData& song, const RenderOptions& options,
                    const std::function<void(std::span<const int16_t>)>& sink,
                    const std::function<void(double)>& progress) {
  return Render(song, options, sink, progress);
}

uint64_t RenderSongFloat(const SongData& song, const RenderOptions& options,
                         const std::function<void(std::span<const float>)>& sink,
                         const std::function<void(double)>& progress) {
  return Render(song, options, sink, progress);
}

}  // namespace zym
