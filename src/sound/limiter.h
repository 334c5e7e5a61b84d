// The master stage: a gain, then a look-ahead peak limiter that keeps every sample below
// full scale without clipping. It delays the signal by Delay() frames and, in the few
// milliseconds it looks ahead, ramps the gain down so that a peak arrives already tamed;
// afterwards the gain recovers smoothly. Below its threshold it passes the signal through
// unchanged (apart from the delay).
//
// The gain moves at block boundaries, linearly in between: per frame it costs a copy, a
// multiply and a compare. Audio thread only; no allocation after construction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zym {

class Limiter {
 public:
  // Frames per block of the gain curve.
  static constexpr int kBlock = 32;
  // The largest magnitude it lets out.
  static constexpr float kCeiling = 0.98f;

  explicit Limiter(int rate);

  // Delay of the output in frames.
  int Delay() const { return static_cast<int>(ring_.size() / 2); }
  // Scales interleaved stereo `io` by `gain`, limits it and writes back the delayed result.
  void Process(float* io, int frames, float gain);
  // Something that is not silence is still on its way out.
  bool Holding() const { return quiet_frames_ < Delay(); }

 private:
  void EndBlock();

  int ahead_;  // blocks of look-ahead the gain ramps over
  float recovery_;
  std::vector<float> ring_;  // the delay line, a whole number of blocks
  size_t at_ = 0;            // frame index in the ring
  int in_block_ = 0;         // frames of the current block done
  float peak_ = 0;
  std::vector<float> wanted_;             // the gain each recent block needs, by block
  std::vector<float> floor_;              // minimum of the wanted gains around each recent block
  size_t slot_ = 0;                       // where the current block's wanted gain goes
  size_t floor_slot_ = 0;                 // where its floor goes
  float knot_ = 1.0f, next_knot_ = 1.0f;  // the gain at the start and end of the output block
  int quiet_frames_ = 1 << 30;
};

}  // namespace zym
