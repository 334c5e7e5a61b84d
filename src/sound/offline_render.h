// Renders a song to 16-bit stereo samples without a device, with the same engine and the same
// sample-exact sequencer as live playback: from step 0 through the loop end, the loop section
// `loops` - 1 more times, then a tail in which what sounds at the loop end rings out (the
// next loop's first step never starts). The caller's thread does all the work.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "core/song_data.h"

namespace zym {

struct RenderOptions {
  int loops = 1;
  int rate = 48000;
  double max_tail_seconds = 3.0;
};

// Ticks (steps) the render plays.
uint64_t RenderedSteps(const SongInfo& info, int loops);
// Frames of those steps, before the tail; the largest uint64_t when a damaged header would
// make more than that.
uint64_t RenderedFrames(const SongInfo& info, const RenderOptions& options);

// `sink` receives interleaved stereo blocks; `progress`, if set, fractions 0 .. 1. Returns the
// number of frames written.
uint64_t RenderSong(const SongData& song, const RenderOptions& options,
                    const std::function<void(std::span<const int16_t>)>& sink,
                    const std::function<void(double)>& progress = {});
// The same render as floats within [-1, 1], before the 16-bit rounding: for files that keep
// more than 16 bits. RenderSong's samples are these samples rounded.
uint64_t RenderSongFloat(const SongData& song, const RenderOptions& options,
                         const std::function<void(std::span<const float>)>& sink,
                         const std::function<void(double)>& progress = {});

}  // namespace zym
