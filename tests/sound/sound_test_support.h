// Offline rendering and measuring helpers for the sound tests.
#pragma once

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "sound/sound_engine.h"
#include "support/song_fixtures.h"

namespace zym::test {

inline constexpr int kRate = 48000;

// Interleaved stereo floats of the next `frames` frames.
inline std::vector<float> RenderFrames(SoundEngine& engine, int frames) {
  std::vector<float> out(2 * static_cast<size_t>(frames));
  for (int done = 0; done < frames;) {
    const int n = std::min(1024, frames - done);
    engine.Render(out.data() + 2 * done, n);
    done += n;
  }
  return out;
}

inline float Channel(const std::vector<float>& s, size_t frame, int ch) {
  return s[2 * frame + ch];
}
inline size_t Frames(const std::vector<float>& s) {
  return s.size() / 2;
}

// Frequency from upward zero crossings, interpolated, between two frames.
inline double MeasuredFrequency(const std::vector<float>& s, size_t from, size_t to, int rate,
                                int ch = 0) {
  double first = -1, last = -1;
  int cycles = -1;
  for (size_t i = from + 1; i < to; ++i) {
    const float a = Channel(s, i - 1, ch), b = Channel(s, i, ch);
    if (a < 0 && b >= 0) {
      const double at = static_cast<double>(i - 1) + a / (a - b);
      if (first < 0) first = at;
      last = at;
      ++cycles;
    }
  }
  return cycles > 0 ? cycles * rate / (last - first) : 0.0;
}

inline double Rms(const std::vector<float>& s, size_t from, size_t to, int ch) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double{Channel(s, i, ch)} * Channel(s, i, ch);
  return std::sqrt(sum / static_cast<double>(to - from));
}

// The first frame at or after `from` where either channel is not silent.
inline size_t FirstSound(const std::vector<float>& s, size_t from = 0) {
  for (size_t i = from; i < Frames(s); ++i)
    if (Channel(s, i, 0) != 0.0f || Channel(s, i, 1) != 0.0f) return i;
  return Frames(s);
}
// One past the last frame (before `to`) that is not silent.
inline size_t LastSound(const std::vector<float>& s, size_t to) {
  for (size_t i = to; i > 0; --i)
    if (Channel(s, i - 1, 0) != 0.0f || Channel(s, i - 1, 1) != 0.0f) return i;
  return 0;
}

// An engine with the built-in waves and the song's voices, positioned at step 0.
inline std::unique_ptr<SoundEngine> EngineFor(const SongData& song, int rate = kRate) {
  auto engine = std::make_unique<SoundEngine>(rate);
  engine->LoadWaveTable();
  engine->RebuildAllVoices(song);
  engine->SetPlayPosition(song, 0);
  return engine;
}

// Polls `done` until it holds; false when `limit` passes first. For threads, not for timing.
inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Frame of step `s`'s first sample.
inline size_t StepFrame(int64_t s, int wait, int rate = kRate) {
  return static_cast<size_t>(s * wait * rate / 1000);
}

}  // namespace zym::test
