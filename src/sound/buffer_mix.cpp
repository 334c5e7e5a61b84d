#include "sound/buffer_mix.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zym {

namespace {

#if defined(__SSE2__)
// Four frames a step of a head's interpolation. The four positions also live in two vectors,
// whose low words give the fractions; the cell pairs load straight into vector lanes. The top
// 31 bits of each fraction are used, as the scalar code uses them.
struct FourFrames {
  FourFrames(const SoundBuffer::Head& h, uint64_t from)
      : cells(h.cells),
        mask(h.mask),
        step(h.step),
        p(from),
        step4(_mm_set1_epi64x(static_cast<long long>(4 * h.step))),
        p01(_mm_set_epi64x(static_cast<long long>(from + h.step), static_cast<long long>(from))),
        p23(_mm_add_epi64(p01, _mm_set1_epi64x(static_cast<long long>(2 * h.step)))) {}
  __m128 Load(uint64_t q) const {
    return _mm_castsi128_ps(_mm_loadu_si32(cells + ((q >> 32) & mask)));
  }
  __m128 Next() {
    const __m128 scale = _mm_set1_ps(1.0f / 2147483648.0f);
    const uint64_t p1 = p + step, p2 = p1 + step, p3 = p2 + step;
    const __m128 lo = _mm_unpacklo_ps(Load(p), Load(p1));
    const __m128 hi = _mm_unpacklo_ps(Load(p2), Load(p3));
    const __m128i both = _mm_castps_si128(_mm_movelh_ps(lo, hi));
    const __m128 a = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_slli_epi32(both, 16), 16));
    const __m128 b = _mm_cvtepi32_ps(_mm_srai_epi32(both, 16));
    const __m128i low_words = _mm_castps_si128(
        _mm_shuffle_ps(_mm_castsi128_ps(p01), _mm_castsi128_ps(p23), _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128 f = _mm_mul_ps(_mm_cvtepi32_ps(_mm_srli_epi32(low_words, 1)), scale);
    p01 = _mm_add_epi64(p01, step4);
    p23 = _mm_add_epi64(p23, step4);
    p = p3 + step;
    return _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), f));
  }
  const int16_t* cells;
  uint64_t mask, step, p;
  __m128i step4, p01, p23;
};

// Adds o += v * gains to two stereo frames each of `v`'s halves: the scalar loop's products
// and sums.
inline void AddFour(float* o, __m128 v, __m128 gains) {
  _mm_storeu_ps(o, _mm_add_ps(_mm_loadu_ps(o), _mm_mul_ps(_mm_unpacklo_ps(v, v), gains)));
  _mm_storeu_ps(o + 4, _mm_add_ps(_mm_loadu_ps(o + 4), _mm_mul_ps(_mm_unpackhi_ps(v, v), gains)));
}

// The frames of a head whose gains hold still, four at a time straight into `out`: the
// samples MixHead makes, without the trip through its buffer. Returns the frames done.
int RenderSteady(SoundBuffer::Head& h, float* out, int n) {
  if (h.ramp > 0 || n < 4) return 0;
  const __m128 gains = _mm_setr_ps(h.left, h.right, h.left, h.right);
  FourFrames four(h, h.position);
  int j = 0;
  for (; j + 4 <= n; j += 4) AddFour(out + 2 * j, four.Next(), gains);
  h.position = four.p;
  return j;
}
#endif

}  // namespace

// Per frame: one lookup and one linear interpolation; the gains only ramp in a separate first
// stretch.
void MixHead(SoundBuffer::Head& h, float to_left, float to_right, float* out, int n) {
#if defined(__SSE2__)
  const int steady = RenderSteady(h, out, n);
  out += 2 * steady;
  n -= steady;
#endif
  constexpr int kRun = 256;
  constexpr float kFraction = 1.0f / 2147483648.0f;
  alignas(16) float mono[kRun];
  const int16_t* cells = h.cells;
  const uint64_t mask = h.mask, step = h.step;
  // Two neighbouring cells as one 32-bit load, the first in the low half.
  auto pair = [&](uint64_t p) {
    int32_t v;
    std::memcpy(&v, cells + ((p >> 32) & mask), sizeof v);
    return v;
  };
  // The top 31 bits of the fraction, so that the vector and the scalar code convert it
  // alike and a block split anywhere gives the same samples.
  auto fraction = [](uint64_t p) { return static_cast<int32_t>(static_cast<uint32_t>(p) >> 1); };
  for (int k = 0; k < n;) {
    const int m = std::min(kRun, n - k);
    uint64_t p = h.position;
    int j = 0;
#if defined(__SSE2__)
    if (m >= 4) {
      FourFrames four(h, p);
      for (; j + 4 <= m; j += 4) _mm_store_ps(mono + j, four.Next());
      p = four.p;
    }
#endif
    for (; j < m; ++j) {
      const int32_t both = pair(p);
      const auto a = static_cast<float>(static_cast<int16_t>(both & 0xFFFF));
      const auto b = static_cast<float>(both >> 16);
      mono[j] = a + (b - a) * (static_cast<float>(fraction(p)) * kFraction);
      p += step;
    }
    h.position = p;
    float* o = out + 2 * k;
    j = 0;
    if (h.ramp > 0) {
      // Frame i of a ramp gets start + step * i, however the frames are split into calls.
      const int r = std::min(m, h.ramp);
      const float base = static_cast<float>(h.ramp_done);
      for (; j < r; ++j) {
        const float i = base + static_cast<float>(j);
        o[2 * j] += mono[j] * (h.left + h.left_step * i);
        o[2 * j + 1] += mono[j] * (h.right + h.right_step * i);
      }
      h.ramp -= r;
      h.ramp_done += r;
      if (h.ramp == 0) {
        h.left = to_left;
        h.right = to_right;
      }
    }
    const float gl = h.left, gr = h.right;
#if defined(__SSE2__)
    // Four frames a step, each product and sum as the scalar loop makes it.
    const __m128 gains = _mm_setr_ps(gl, gr, gl, gr);
    for (; j + 4 <= m; j += 4) AddFour(o + 2 * j, _mm_loadu_ps(mono + j), gains);
#endif
    for (; j < m; ++j) {
      o[2 * j] += mono[j] * gl;
      o[2 * j + 1] += mono[j] * gr;
    }
    k += m;
  }
}

}  // namespace zym
