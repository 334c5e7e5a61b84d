#include "sound/limiter.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zym {

namespace {

// About 1.3 ms of look-ahead; the gain recovers with a time constant of 80 ms.
constexpr double kLookAheadSeconds = 0.0013;
constexpr double kRecoverySeconds = 0.08;

}  // namespace

Limiter::Limiter(int rate)
    : ahead_(std::max(2, static_cast<int>(std::lround(kLookAheadSeconds * rate / kBlock)))),
      recovery_(static_cast<float>(1.0 - std::exp(-kBlock / (kRecoverySeconds * rate)))),
      ring_(static_cast<size_t>(2 * (ahead_ + 1) * kBlock), 0.0f),
      wanted_(static_cast<size_t>(ahead_ + 1), 1.0f),
      floor_(static_cast<size_t>(ahead_), 1.0f) {}

// Block b has ended; the output lags `ahead_` + 1 blocks behind the input. The floor of
// block b is the smallest gain wanted in blocks b - ahead .. b; the next knot, where output
// blocks b - ahead and b - ahead + 1 meet, is the average of the last `ahead` floors. Each of
// those windows holds both blocks that meet at the knot, so the gain, linear between knots,
// never exceeds what any frame of an output block needs, and it ramps down over the
// look-ahead before a peak.
void Limiter::EndBlock() {
  const size_t n = wanted_.size();
  wanted_[slot_] = peak_ > kCeiling ? kCeiling / peak_ : 1.0f;
  float lowest = 1.0f;
  for (float w : wanted_) lowest = std::min(lowest, w);
  floor_[floor_slot_] = lowest;
  float sum = 0;
  for (float f : floor_) sum += f;
  knot_ = next_knot_;
  float recovered = knot_ + (1.0f - knot_) * recovery_;
  if (recovered > 0.99995f) recovered = 1.0f;
  // The two blocks meeting at the knot bound it exactly, whatever the rounding of the sum.
  const size_t first = slot_ + 1 == n ? 0 : slot_ + 1;  // block b - ahead
  const float bound = std::min(wanted_[first], wanted_[first + 1 == n ? 0 : first + 1]);
  next_knot_ = std::min({sum / static_cast<float>(floor_.size()), recovered, bound});
  if (peak_ > 0) quiet_frames_ = 0;
  slot_ = first;
  floor_slot_ = floor_slot_ + 1 == floor_.size() ? 0 : floor_slot_ + 1;
  peak_ = 0;
  in_block_ = 0;
}

void Limiter::Process(float* io, int frames, float gain) {
  const size_t ring_frames = ring_.size() / 2;
  for (int k = 0; k < frames;) {
    const int n = std::min(frames - k, kBlock - in_block_);
    float* o = io + 2 * k;
    float* r = ring_.data() + 2 * at_;
    // The output block's gain runs linearly from knot_ to next_knot_; frame i of the block
    // gets knot_ + slope * i however the frames arrive, so every split renders alike.
    const float slope = (next_knot_ - knot_) / kBlock;
    const float first = static_cast<float>(in_block_);
    int j = 0;
#if defined(__SSE2__)
    const __m128 input_gain = _mm_set1_ps(gain);
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    __m128 peak = _mm_set1_ps(peak_);
    // Two frames a step: the gains of frames j and j + 1, each for both channels.
    const __m128 knot = _mm_set1_ps(knot_), slopes = _mm_set1_ps(slope);
    __m128 index = _mm_setr_ps(first, first, first + 1, first + 1);
    const __m128 two = _mm_set1_ps(2.0f);
    for (; j + 2 <= n; j += 2) {
      const __m128 g = _mm_add_ps(knot, _mm_mul_ps(slopes, index));
      const __m128 in = _mm_mul_ps(_mm_loadu_ps(o + 2 * j), input_gain);
      peak = _mm_max_ps(peak, _mm_and_ps(in, magnitude));
      _mm_storeu_ps(o + 2 * j, _mm_mul_ps(_mm_loadu_ps(r + 2 * j), g));
      _mm_storeu_ps(r + 2 * j, in);
      index = _mm_add_ps(index, two);
    }
    float lanes[4];
    _mm_storeu_ps(lanes, peak);
    peak_ = std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3]));
#endif
    for (; j < n; ++j) {
      const float l = o[2 * j] * gain, rr = o[2 * j + 1] * gain;
      peak_ = std::max(peak_, std::max(std::abs(l), std::abs(rr)));
      const float g1 = knot_ + slope * (first + static_cast<float>(j));
      o[2 * j] = r[2 * j] * g1;
      o[2 * j + 1] = r[2 * j + 1] * g1;
      r[2 * j] = l;
      r[2 * j + 1] = rr;
    }
    quiet_frames_ = std::min(quiet_frames_ + n, 1 << 30);
    at_ += static_cast<size_t>(n);
    if (at_ == ring_frames) at_ = 0;
    in_block_ += n;
    k += n;
    if (in_block_ == kBlock) EndBlock();
  }
}

}  // namespace zym
