#include "sound/sound_buffer.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zym {

namespace {

// Cells per cycle for each harmonic a periodic level keeps (at least; a power of two): the
// images that linear interpolation leaves lie 70 dB or more below the harmonic that makes
// them.
constexpr size_t kCellsPerHarmonic = 64;
// Up to sixteen harmonics every count has its level; above, the counts step by a quarter of
// an octave, so a note never loses more than the top 16 % of the band it could have.
constexpr size_t kExactHarmonics = 16;
constexpr double kHarmonicSpacing = 1.189207115;  // 2^(1/4)

// One-shots: cells per sample of the full band, low-pass cutoffs a quarter apart at most,
// and the windowed-sinc kernel (zero crossings each side, Kaiser beta).
constexpr int kOneShotCellShift = 2;  // 4 cells a sample
constexpr double kCutoffSpacing = 0.75;
constexpr int kZeroCrossings = 10;
constexpr double kKaiserBeta = 7.0;
// A low-pass level's filter starts to fall here, so that its transition band ends near the
// output's Nyquist frequency.
constexpr double kLowPassMargin = 0.85;

constexpr double kPi = std::numbers::pi;

double SampleValue(uint8_t b) {
  return (static_cast<double>(b) - 128.0) / 128.0;
}

int16_t Cell(double v) {
  const double c = std::clamp(v * kCellScale, -32768.0, 32767.0);
  return static_cast<int16_t>(c < 0 ? c - 0.5 : c + 0.5);
}

// In-place radix-2 FFT of up to 8,192 points (the most cells a level of a 256-sample cycle
// has); `inverse` uses e^{+i}, without the 1/n. Plain
// arithmetic: the library's complex product checks for infinities at every step.
void Fft(std::vector<std::complex<double>>& a, bool inverse) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  auto* d = reinterpret_cast<double*>(a.data());
  // cos and sin of the steps of the largest transform, shared by all (made once). Each is the
  // value a larger table held at the same angle: the angle's sum scales by a power of two.
  constexpr size_t kLargest = size_t{1} << 13;
  static const std::vector<double> twiddle = [] {
    std::vector<double> t(kLargest);
    for (size_t k = 0; k < kLargest / 2; ++k) {
      const double angle = 2 * kPi * static_cast<double>(k) / static_cast<double>(kLargest);
      t[2 * k] = std::cos(angle);
      t[2 * k + 1] = std::sin(angle);
    }
    return t;
  }();
  const double sign = inverse ? 1.0 : -1.0;
  for (size_t len = 2; len <= n; len <<= 1) {
    const size_t stride = kLargest / len;
    for (size_t i = 0; i < n; i += len) {
      for (size_t k = 0; k < len / 2; ++k) {
        const double wr = twiddle[2 * k * stride], wi = sign * twiddle[2 * k * stride + 1];
        double* e = d + 2 * (i + k);
        double* o = d + 2 * (i + k + len / 2);
        const double r = o[0] * wr - o[1] * wi, im = o[0] * wi + o[1] * wr;
        o[0] = e[0] - r;
        o[1] = e[1] - im;
        e[0] += r;
        e[1] += im;
      }
    }
  }
}

double BesselI0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k < 40; ++k) {
    term *= (x / (2 * k)) * (x / (2 * k));
    sum += term;
    if (term < sum * 1e-17) break;
  }
  return sum;
}

// sinc(v) under a Kaiser window reaching zero at v = +-kZeroCrossings; exactly 0 at every
// other whole v, so that a full-band level passes through the samples themselves.
double Kernel(double v) {
  v = std::abs(v);
  if (v >= kZeroCrossings) return 0;
  if (v == 0) return 1;
  if (v == std::floor(v)) return 0;
  const double r = v / kZeroCrossings;
  const double window = BesselI0(kKaiserBeta * std::sqrt(1 - r * r)) / BesselI0(kKaiserBeta);
  return std::sin(kPi * v) / (kPi * v) * window;
}

// n is a whole number of four-float lanes.
float Dot(const float* a, const float* b, size_t n) {
#if defined(__SSE2__)
  __m128 sum = _mm_setzero_ps();
  for (size_t i = 0; i < n; i += 4)
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(a + i), _mm_loadu_ps(b + i)));
  float s[4];
  _mm_storeu_ps(s, sum);
  return (s[0] + s[1]) + (s[2] + s[3]);
#else
  float s = 0;
  for (size_t i = 0; i < n; ++i) s += a[i] * b[i];
  return s;
#endif
}

// Dot of `a` with `kPhases` kernels laid one after the other, `n` taps each; every sum is made
// as Dot makes it, so the results are the same to the bit.
template <size_t kPhases>
void DotPhases(const float* a, const float* kernels, size_t n, float* out) {
#if defined(__SSE2__)
  __m128 sums[kPhases];
  for (__m128& v : sums) v = _mm_setzero_ps();
  for (size_t i = 0; i < n; i += 4) {
    const __m128 v = _mm_loadu_ps(a + i);
    for (size_t p = 0; p < kPhases; ++p)
      sums[p] = _mm_add_ps(sums[p], _mm_mul_ps(v, _mm_loadu_ps(kernels + p * n + i)));
  }
  for (size_t p = 0; p < kPhases; ++p) {
    float s[4];
    _mm_storeu_ps(s, sums[p]);
    out[p] = (s[0] + s[1]) + (s[2] + s[3]);
  }
#else
  for (size_t p = 0; p < kPhases; ++p) out[p] = Dot(a, kernels + p * n, n);
#endif
}

// One level of a one-shot: `cutoff` of the sample's Nyquist frequency, a few cells a sample,
// so the kernel has that many phases and each is computed once. `x` holds the samples with
// `pad` zeros on each side.
SampleLevel OneShotLevel(const std::vector<float>& x, size_t pad, double reach, double cutoff) {
  SampleLevel level;
  level.reach = reach;
  level.cell_shift = kOneShotCellShift;
  const size_t n = x.size() - 2 * pad;
  const size_t q = size_t{1} << kOneShotCellShift;
  level.cells.resize(n * q + 2);
  const int half =
      std::min(static_cast<int>(pad) - 2, static_cast<int>(std::ceil(kZeroCrossings / cutoff)));
  // Rounded up to whole lanes; the extra taps weigh 0.
  const auto taps = static_cast<size_t>(2 * half + 2 + 3) / 4 * 4;
  // Phase p: a cell whose place is a whole sample plus p / q.
  std::vector<float> kernel(q * taps, 0.0f);
  for (size_t p = 0; p < q; ++p) {
    const double frac = static_cast<double>(p) / static_cast<double>(q);
    for (size_t t = 0; t < taps; ++t)
      kernel[p * taps + t] =
          static_cast<float>(cutoff * Kernel(cutoff * (frac + half - static_cast<double>(t))));
  }
  const size_t cells = level.cells.size();
  size_t m = 0;
  // Every phase of one sample reads the same samples: four at once, each summed as Dot sums.
  if (q == 4) {
    for (; m + 4 <= cells; m += 4) {
      const size_t base = m / q;
      const float* at = &x[pad + base - static_cast<size_t>(half)];
      float dots[4];
      // The full band passes through the samples: their own cells need no sum.
      if (cutoff == 1.0 && base < n) {
        DotPhases<3>(at, kernel.data() + taps, taps, dots + 1);
        dots[0] = x[pad + base];
      } else {
        DotPhases<4>(at, kernel.data(), taps, dots);
      }
      for (size_t p = 0; p < 4; ++p) level.cells[m + p] = Cell(dots[p]);
    }
  }
  for (; m < cells; ++m) {
    const size_t base = m / q, p = m % q;
    level.cells[m] =
        p == 0 && cutoff == 1.0 && base < n
            ? Cell(x[pad + base])
            : Cell(Dot(&x[pad + base - static_cast<size_t>(half)], &kernel[p * taps], taps));
  }
  return level;
}

bool Wanted(LevelMask mask, size_t level) {
  return level >= 64 || ((mask >> level) & 1) != 0;
}

}  // namespace

LevelMask BuiltLevels(const SampleLevels& levels) {
  LevelMask mask = 0;
  for (size_t i = 0; i < levels.levels.size() && i < 64; ++i)
    if (!levels.levels[i].cells.empty()) mask |= LevelMask{1} << i;
  return mask;
}

size_t SampleLevels::LevelFor(int32_t hz, int output_rate) const {
  hz = std::clamp(hz, kMinFrequency, kMaxFrequency);
  if (periodic) {
    // The harmonics that stay below the output's Nyquist frequency: h f / cycle < rate / 2.
    const uint64_t fit =
        (static_cast<uint64_t>(output_rate - 1) << cycle_shift) / (2 * static_cast<uint64_t>(hz));
    return level_for_harmonics[std::min<size_t>(fit, level_for_harmonics.size() - 1)];
  }
  // Played faster than the output rate, the sound must lose what the output cannot carry.
  const double room = static_cast<double>(output_rate) / hz;
  size_t i = 0;
  while (i + 1 < levels.size() && levels[i].reach > room) ++i;
  return i;
}

const SampleLevel* SampleLevels::BuiltLevelFor(int32_t hz, int output_rate) const {
  const auto at = static_cast<ptrdiff_t>(LevelFor(hz, output_rate));
  // Duller is lower for periodic levels and higher for one-shots.
  const ptrdiff_t duller = periodic ? -1 : 1;
  const auto size = static_cast<ptrdiff_t>(levels.size());
  for (const ptrdiff_t way : {duller, -duller})
    for (ptrdiff_t i = at; i >= 0 && i < size; i += way)
      if (!levels[static_cast<size_t>(i)].cells.empty()) return &levels[static_cast<size_t>(i)];
  return nullptr;
}

size_t SampleLevels::Bytes() const {
  size_t bytes = sizeof(*this) + level_for_harmonics.size();
  for (const SampleLevel& l : levels) bytes += sizeof(l) + l.cells.size() * sizeof(int16_t);
  return bytes;
}

std::shared_ptr<const SampleLevels> BuildCycleLevels(std::span<const uint8_t> cycle,
                                                     int output_rate, int32_t low_rate,
                                                     int32_t high_rate, const LevelChoice& choice) {
  auto out = std::make_shared<SampleLevels>();
  out->periodic = true;
  const size_t n = cycle.size();
  while ((size_t{1} << out->cycle_shift) < n) ++out->cycle_shift;
  const size_t half = n / 2;
  std::vector<std::complex<double>> spectrum(n);
  for (size_t i = 0; i < n; ++i) spectrum[i] = SampleValue(cycle[i]);
  Fft(spectrum, false);

  // The harmonic counts that fit below the output's Nyquist frequency over the rates.
  auto fit = [&](int32_t rate) {
    const double f0 = static_cast<double>(std::max(rate, 1)) / static_cast<double>(n);
    return static_cast<size_t>(
        std::clamp(std::floor((0.5 * output_rate - 1.0) / f0), 0.0, static_cast<double>(half)));
  };
  const size_t most = fit(low_rate), least = fit(high_rate);
  std::vector<size_t> counts = {0};
  for (size_t h = 1; h < least; h *= 2) counts.push_back(h);  // duller, for any faster rate
  for (size_t h = most;;) {
    counts.push_back(h);
    if (h <= least || h == 0) break;
    h = h <= kExactHarmonics
            ? h - 1
            : std::min(h - 1,
                       static_cast<size_t>(std::ceil(static_cast<double>(h) / kHarmonicSpacing)));
  }
  std::ranges::sort(counts);
  counts.erase(std::unique(counts.begin(), counts.end()), counts.end());

  for (const size_t h : counts) {
    SampleLevel level;
    level.reach = static_cast<double>(h);
    size_t cells = 1;
    while (h > 0 && cells < kCellsPerHarmonic * h) {
      cells <<= 1;
      ++level.cell_shift;
    }
    out->levels.push_back(std::move(level));
  }
  out->level_for_harmonics.resize(half + 1);
  uint8_t index = 0;
  for (size_t h = 0; h <= half; ++h) {
    while (index + 1u < counts.size() && counts[index + 1u] <= h) ++index;
    out->level_for_harmonics[h] = index;
  }
  const LevelMask wanted = choice ? choice(*out) : kAllLevels;
  for (size_t li = 0; li < counts.size(); ++li) {
    if (!Wanted(wanted, li)) continue;
    const size_t h = counts[li];
    SampleLevel& level = out->levels[li];
    const size_t cells = size_t{1} << level.cell_shift;
    level.cells.resize(cells + 1);
    if (h == 0) {
      level.cells.assign(2, Cell(spectrum[0].real() / static_cast<double>(n)));
    } else {
      // The harmonics up to h, spread over `cells` points of one cycle.
      std::vector<std::complex<double>> z(cells);
      const double scale = 1.0 / static_cast<double>(n);
      z[0] = spectrum[0].real() * scale;
      for (size_t k = 1; k <= h; ++k) {
        const std::complex<double> c = spectrum[k] * (2 * k == n ? 0.5 * scale : scale);
        z[k] += c;
        z[cells - k] += std::conj(c);
      }
      Fft(z, true);
      for (size_t j = 0; j < cells; ++j) level.cells[j] = Cell(z[j].real());
      // With every harmonic kept the reconstruction passes through the samples: keep them
      // exact, so that a sample of 0 stays silent.
      if (h == half)
        for (size_t i = 0; i < n; ++i) level.cells[i * cells / n] = Cell(SampleValue(cycle[i]));
      level.cells[cells] = level.cells[0];
    }
  }
  return out;
}

std::shared_ptr<const SampleLevels> BuildOneShotLevels(std::span<const uint8_t> bytes,
                                                       int output_rate, int32_t max_rate,
                                                       const LevelChoice& choice) {
  auto out = std::make_shared<SampleLevels>();
  const double lowest =
      max_rate > 0 ? std::min(1.0, static_cast<double>(output_rate) / max_rate) : 1.0;
  const size_t pad = static_cast<size_t>(std::ceil(kZeroCrossings / (lowest * kLowPassMargin))) + 8;
  std::vector<float> x(bytes.size() + 2 * pad, 0.0f);
  for (size_t i = 0; i < bytes.size(); ++i) x[pad + i] = static_cast<float>(SampleValue(bytes[i]));
  // The full band, exact at the samples; then low-pass levels down to the cutoff that the
  // fastest rate needs at this output rate.
  const int count =
      lowest < 1.0
          ? std::max(1, static_cast<int>(std::ceil(std::log(lowest) / std::log(kCutoffSpacing))))
          : 0;
  const double ratio = count > 0 ? std::pow(lowest, 1.0 / count) : 1.0;
  for (int j = 0; j <= count; ++j) {
    SampleLevel level;
    level.reach = j == 0 ? 1.0 : std::pow(ratio, j);
    level.cell_shift = kOneShotCellShift;
    out->levels.push_back(std::move(level));
  }
  const LevelMask wanted = choice ? choice(*out) : kAllLevels;
  for (size_t j = 0; j < out->levels.size(); ++j) {
    if (!Wanted(wanted, j)) continue;
    const double reach = out->levels[j].reach;
    out->levels[j] = OneShotLevel(x, pad, reach, j == 0 ? 1.0 : reach * kLowPassMargin);
  }
  return out;
}

SampleData::SampleData(std::span<const uint8_t> bytes, uint32_t rate, int output_rate,
                       int32_t max_rate)
    : levels(bytes.empty()
                 ? nullptr
                 : BuildOneShotLevels(bytes, output_rate,
                                      max_rate > 0 ? max_rate : static_cast<int32_t>(rate))),
      length(static_cast<uint32_t>(bytes.size())),
      nominal_rate(rate) {}

SampleData::SampleData(std::shared_ptr<const SampleLevels> cycle, uint32_t length_, uint32_t rate)
    : levels(std::move(cycle)), length(levels ? length_ : 0), nominal_rate(rate) {}

float AmplitudeOf(int32_t hundredths_db) {
  if (hundredths_db <= kSilentVolume) return 0.0f;
  return static_cast<float>(std::pow(10.0, hundredths_db / 2000.0));
}

namespace {

int RampFrames(int rate) {
  return std::max(1, static_cast<int>(std::lround(kRampSeconds * rate)));
}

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
// samples Render makes, without the trip through its buffer. Returns the frames done.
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

// Adds `n` frames of `h` into `out`, moving its position and its gains. Per frame: one
// lookup and one linear interpolation; the gains only ramp in a separate first stretch.
void Render(SoundBuffer::Head& h, float to_left, float to_right, float* out, int n) {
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

}  // namespace

void SoundBuffer::Attach(const SampleData* data) {
  data_ = data && data->levels ? data : nullptr;
  head_ = Head{};
  tail_frames_ = 0;
  playing_ = false;
  looping_ = false;
  fresh_ = false;
  retarget_ = false;
  frequency_ = data ? static_cast<int32_t>(data->nominal_rate) : 22050;
  tuned_frequency_ = 0;
  tuned_rate_ = 0;
  pan_ = 0;
  volume_ = 0;
  UpdateTarget();
}

void SoundBuffer::SetFrequency(int32_t hz) {
  frequency_ = std::clamp(hz, kMinFrequency, kMaxFrequency);
}

void SoundBuffer::SetPan(int32_t hundredths_db) {
  pan_ = std::clamp(hundredths_db, -10000, 10000);
  UpdateTarget();
}

void SoundBuffer::SetVolume(int32_t hundredths_db) {
  volume_ = std::clamp(hundredths_db, kSilentVolume, 0);
  UpdateTarget();
}

void SoundBuffer::UpdateTarget() {
  // The cells' scale is folded into the gains.
  target_left_ = AmplitudeOf(volume_ - std::max(pan_, 0)) / kCellScale;
  target_right_ = AmplitudeOf(volume_ + std::min(pan_, 0)) / kCellScale;
  const bool periodic = data_ && data_->levels->periodic;
  // Nothing has sounded yet at the old gains: a drum's volume set with its strike applies
  // from its first sample. A periodic start fades in, towards whatever is set now.
  if (!playing_ || (fresh_ && !periodic)) {
    head_.left = target_left_;
    head_.right = target_right_;
    head_.ramp = 0;
    retarget_ = false;
  } else {
    retarget_ = true;
  }
}

namespace {

// The gain now, also in the middle of a ramp.
float Current(float from, float step, int done, int remaining, float to) {
  return remaining > 0 ? from + step * static_cast<float>(done) : to;
}

}  // namespace

void SoundBuffer::StartRamp(int output_rate) {
  const int frames = RampFrames(output_rate);
  head_.left = Current(head_.left, head_.left_step, head_.ramp_done, head_.ramp, head_.left);
  head_.right = Current(head_.right, head_.right_step, head_.ramp_done, head_.ramp, head_.right);
  head_.ramp = frames;
  head_.ramp_done = 0;
  head_.left_step = (target_left_ - head_.left) / static_cast<float>(frames);
  head_.right_step = (target_right_ - head_.right) / static_cast<float>(frames);
  retarget_ = false;
}

void SoundBuffer::Play(PlayMode mode) {
  if (Empty()) return;
  if (!playing_) {
    fresh_ = true;
    if (data_->levels->periodic) {
      // A cycle may start away from the centre line.
      head_.left = head_.right = 0.0f;
      head_.ramp = 0;
      retarget_ = true;
    } else {
      head_.left = target_left_;
      head_.right = target_right_;
      head_.ramp = 0;
      retarget_ = false;
    }
  }
  looping_ = mode == PlayMode::kLooping;
  playing_ = true;
}

void SoundBuffer::StartTail() {
  if (!playing_ || fresh_ || tuned_rate_ == 0) return;
  tail_ = head_;
  tail_.left = Current(head_.left, head_.left_step, head_.ramp_done, head_.ramp, head_.left);
  tail_.right = Current(head_.right, head_.right_step, head_.ramp_done, head_.ramp, head_.right);
  tail_frames_ = RampFrames(tuned_rate_);
  tail_.ramp = tail_frames_;
  tail_.ramp_done = 0;
  tail_.left_step = -tail_.left / static_cast<float>(tail_frames_);
  tail_.right_step = -tail_.right / static_cast<float>(tail_frames_);
  const uint64_t pass = Pass(tail_);
  tail_end_ = looping_ && data_->levels->periodic ? std::numeric_limits<uint64_t>::max()
                                                  : (tail_.position / pass + 1) * pass;
}

void SoundBuffer::Stop() {
  StartTail();
  playing_ = false;
  fresh_ = false;
}

void SoundBuffer::Rewind() {
  StartTail();
  head_.position = 0;
}

uint32_t SoundBuffer::Position() const {
  if (Empty()) return 0;
  const int shift = head_.cells_per_sample_log2;
  const uint64_t cells = head_.position >> 32;
  const uint64_t samples = shift >= 0 ? cells >> shift : (head_.position << -shift) >> 32;
  return static_cast<uint32_t>(samples % data_->length);
}

uint64_t SoundBuffer::Pass(const Head& h) const {
  // Whole cells: a periodic level has a whole number of cells a cycle (at least one) and a
  // pass is whole cycles.
  const uint64_t samples = static_cast<uint64_t>(data_->length) << 32;
  const int shift = h.cells_per_sample_log2;
  return shift >= 0 ? samples << shift : samples >> -shift;
}

bool SoundBuffer::Tune(int output_rate) {
  const SampleLevels& levels = *data_->levels;
  const SampleLevel* level = levels.BuiltLevelFor(frequency_, output_rate);
  if (level == nullptr) return false;
  int rate_log2 = 0;
  if (levels.periodic) {
    head_.mask = (uint64_t{1} << level->cell_shift) - 1;
    rate_log2 = level->cell_shift - levels.cycle_shift;
  } else {
    head_.mask = std::numeric_limits<uint64_t>::max();
    rate_log2 = level->cell_shift;
  }
  // Keep the place when the cells change size.
  const int change = rate_log2 - head_.cells_per_sample_log2;
  head_.position = change >= 0 ? head_.position << change : head_.position >> -change;
  head_.cells_per_sample_log2 = rate_log2;
  head_.cells = level->cells.data();
  const uint64_t hz = static_cast<uint64_t>(frequency_) << 32;
  head_.step =
      (rate_log2 >= 0 ? hz << rate_log2 : hz >> -rate_log2) / static_cast<uint64_t>(output_rate);
  tuned_frequency_ = frequency_;
  tuned_rate_ = output_rate;
  return true;
}

void SoundBuffer::Mix(float* out, int frames, int output_rate) {
  if (output_rate <= 0 || Empty()) return;
  if (tail_frames_ > 0) {
    int n = std::min(frames, tail_frames_);
    if (tail_end_ != std::numeric_limits<uint64_t>::max())
      n = static_cast<int>(std::min<uint64_t>(
          static_cast<uint64_t>(n), (tail_end_ - tail_.position + tail_.step - 1) / tail_.step));
    Render(tail_, 0.0f, 0.0f, out, n);
    tail_frames_ = tail_.position >= tail_end_ ? 0 : tail_frames_ - n;
  }
  if (!playing_) return;
  if ((frequency_ != tuned_frequency_ || output_rate != tuned_rate_) && !Tune(output_rate)) {
    playing_ = false;
    return;
  }
  if (retarget_) StartRamp(output_rate);
  fresh_ = false;
  const bool periodic = data_->levels->periodic;
  const uint64_t pass = Pass(head_);
  for (int k = 0; k < frames;) {
    int n = frames - k;
    uint64_t end = std::numeric_limits<uint64_t>::max();
    // A looping cycle wraps by itself; anything else runs to the end of its pass.
    if (!looping_ || !periodic) {
      end = (head_.position / pass + 1) * pass;
      n = static_cast<int>(std::min<uint64_t>(
          static_cast<uint64_t>(n), (end - head_.position + head_.step - 1) / head_.step));
    }
    Render(head_, target_left_, target_right_, out + 2 * k, n);
    k += n;
    if (head_.position >= end) {
      if (!looping_) {
        playing_ = false;
        head_.position = 0;
        return;
      }
      head_.position -= pass;
    }
  }
  if (looping_ && periodic) head_.position %= pass;
}

}  // namespace zym
