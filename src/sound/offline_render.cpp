/*
 * Plays a song through its own SoundEngine, block by block, and hands each block to the caller's
 * sink. The length is worked out before the loop starts: steps from the loop points, then frames
 * from the steps. The song part runs for exactly that many frames; the tail after it stops at
 * silence or at its time limit.
 */
#include "sound/offline_render.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "sound/sound_engine.h"

namespace zym {

// With a loop from 16 to 64 and `loops` 3 this gives 64 + 2 * 48 = 160. Zero or negative `loops`
// count as one pass, and bad loop points still give at least one step.
uint64_t RenderedSteps(const SongInfo& info, int loops) {
  const auto first = static_cast<uint64_t>(std::max<int32_t>(1, info.loop_end));
  // Subtracted in 64 bits, since a negative start could overflow 32.
  const auto section =
      static_cast<uint64_t>(std::max<int64_t>(1, int64_t{info.loop_end} - info.loop_start));
  return first + static_cast<uint64_t>(std::max(0, loops - 1)) * section;
}

uint64_t RenderedFrames(const SongInfo& info, const RenderOptions& options) {
  const uint64_t steps = RenderedSteps(info, options.loops);
  const auto per_step = static_cast<uint64_t>(std::max<int>(1, info.wait)) *
                        static_cast<uint64_t>(std::max(0, options.rate));
  // Dividing the limit tests for overflow without overflowing; a `per_step` of 0 must not reach
  // the division.
  if (per_step != 0 && steps > std::numeric_limits<uint64_t>::max() / per_step)
    return std::numeric_limits<uint64_t>::max();
  // `wait` is milliseconds a step. Dividing once, at the end, keeps fractions of a frame from
  // adding up: 10 steps of 7 ms at 44,100 Hz are 3,087 frames, not 10 * 308.
  return steps * per_step / 1000;
}

namespace {

void RenderBlock(SoundEngine& engine, int16_t* out, int frames) {
  engine.RenderS16(out, frames);
}
void RenderBlock(SoundEngine& engine, float* out, int frames) {
  engine.Render(out, frames);
}

template <typename Sample>
uint64_t Render(const SongData& song, const RenderOptions& options,
                const std::function<void(std::span<const Sample>)>& sink,
                const std::function<void(double)>& progress) {
  auto engine = std::make_unique<SoundEngine>(options.rate);
  engine->LoadWaveTable();
  engine->RebuildAllVoices(song);
  engine->SetPlayPosition(song, 0);
  const int wait = std::max<int>(1, song.info.wait);
  engine->StartSequencer(song, wait);

  // Lengths follow the rate the engine reports, not the one asked for.
  const int rate = engine->OutputRate();
  RenderOptions at_rate = options;
  at_rate.rate = rate;
  const uint64_t end = RenderedFrames(song.info, at_rate);
  constexpr int kBlock = 4096;
  std::vector<Sample> block(2 * kBlock);
  // The limiter's look-ahead delays what the engine gives: drop that much leading silence so
  // that the file starts with the song's first sample. The tail below runs until the
  // limiter has let out the last of the sound.
  for (int skip = engine->OutputDelay(); skip > 0;) {
    // These frames reach neither the sink nor `done`.
    const int n = std::min(kBlock, skip);
    RenderBlock(*engine, block.data(), n);
    skip -= n;
  }
  uint64_t done = 0;
  uint64_t last_report = 0;
  while (done < end) {
    const int n = static_cast<int>(std::min<uint64_t>(kBlock, end - done));
    RenderBlock(*engine, block.data(), n);
    sink(std::span<const Sample>(block.data(), 2 * static_cast<size_t>(n)));
    done += static_cast<uint64_t>(n);
    // Reports come at block ends at least a second of sound apart: at 48,000 Hz every 12 blocks,
    // or 49,152 frames.
    if (progress && done - last_report >= static_cast<uint64_t>(rate)) {
      progress(static_cast<double>(done) / static_cast<double>(end));
      last_report = done;
    }
  }
  // The sequencer stops first, so that no tick can start a note after the release.
  engine->StopSequencer();
  engine->LiveVoices().ReleaseAllNotes();
  const auto max_tail = static_cast<uint64_t>(options.max_tail_seconds * rate);
  for (uint64_t tail = 0; tail < max_tail && engine->Sounding();) {
    const int n = static_cast<int>(std::min<uint64_t>(kBlock, max_tail - tail));
    RenderBlock(*engine, block.data(), n);
    sink(std::span<const Sample>(block.data(), 2 * static_cast<size_t>(n)));
    tail += static_cast<uint64_t>(n);
    done += static_cast<uint64_t>(n);
  }
  // The tail has no part in the fractions, and a song under a second may have reported nothing
  // yet.
  if (progress) progress(1.0);
  return done;
}

}  // namespace

uint64_t RenderSong(const SongData& song, const RenderOptions& options,
                    const std::function<void(std::span<const int16_t>)>& sink,
                    const std::function<void(double)>& progress) {
  // The sink's type decides `Sample`, which in turn picks the RenderBlock overload.
  return Render(song, options, sink, progress);
}

uint64_t RenderSongFloat(const SongData& song, const RenderOptions& options,
                         const std::function<void(std::span<const float>)>& sink,
                         const std::function<void(double)>& progress) {
  return Render(song, options, sink, progress);
}

}  // namespace zym
