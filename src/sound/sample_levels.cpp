// Building a sound's band-limited levels: the FFT of a periodic cycle, the windowed-sinc
// low-pass of a one-shot, and the lookup of the level a rate plays. The levels are built on
// the UI thread (or by whoever renders offline) before a sound reaches the audio thread and
// never change afterwards; the audio thread only looks levels up.
#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "sound/sound_buffer.h"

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

}  // namespace zym
