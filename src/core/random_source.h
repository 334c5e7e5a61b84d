// The one process-wide source of pseudo-random integers 0 .. 32767. It starts from the same
// state in every run, so random curves, programs and pan/volume values repeat from run to run.
#pragma once

#include <cstdint>

namespace zym {

class RandomSource {
 public:
  static constexpr int kMax = 32767;
  // The next integer, 0 .. kMax.
  int Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7fff);
  }
  void Reseed(uint32_t seed) { state_ = seed; }

 private:
  uint32_t state_ = 1;
};

// The generator shared by the volume curves, the MIDI options and the pan/volume dialog.
// UI thread only.
RandomSource& ProcessRandom();

}  // namespace zym
