// Spectra of rendered sound for the mixer tests: a windowed FFT, and the power that lies on
// a note's harmonics against the power that lies between them.
#pragma once

#include <cmath>
#include <complex>
#include <numbers>
#include <utility>
#include <vector>

namespace zym::test {

// In-place radix-2 FFT; the length of `a` must be a power of two. Written apart from the
// mixer's own, so that the tests do not measure the mixer with its own arithmetic.
inline void Fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  constexpr double kPi = std::numbers::pi;
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2 * kPi / static_cast<double>(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> u = 1;
      for (size_t k = 0; k < len / 2; ++k, u *= w) {
        const auto even = a[i + k], odd = a[i + k + len / 2] * u;
        a[i + k] = even + odd;
        a[i + k + len / 2] = even - odd;
      }
    }
  }
}

// Power spectrum (bins 0 .. n / 2) of `x`, whose length must be a power of two, under a
// 4-term Blackman-Harris window: its sidelobes lie 92 dB down, below what the tests measure.
inline std::vector<double> PowerSpectrum(const std::vector<double>& x) {
  const size_t n = x.size();
  std::vector<std::complex<double>> a(n);
  constexpr double kPi = std::numbers::pi;
  for (size_t i = 0; i < n; ++i) {
    const double t = 2 * kPi * static_cast<double>(i) / static_cast<double>(n);
    const double w =
        0.35875 - 0.48829 * std::cos(t) + 0.14128 * std::cos(2 * t) - 0.01168 * std::cos(3 * t);
    a[i] = x[i] * w;
  }
  Fft(a);
  std::vector<double> p(n / 2 + 1);
  for (size_t i = 0; i <= n / 2; ++i) p[i] = std::norm(a[i]);
  return p;
}

struct HarmonicSplit {
  std::vector<double> harmonics;  // power of harmonic k = 0, 1, ... below Nyquist
  double between = 0;             // everything else
  double HarmonicPower() const {
    double s = 0;
    for (double h : harmonics) s += h;
    return s;
  }
  // Inharmonic power below the harmonic power, in dB.
  double AliasDb() const { return 10 * std::log10(HarmonicPower() / std::max(between, 1e-30)); }
  // Mean harmonic number weighted by power, DC left out.
  double Centroid() const {
    double num = 0, den = 0;
    for (size_t k = 1; k < harmonics.size(); ++k) {
      num += static_cast<double>(k) * harmonics[k];
      den += harmonics[k];
    }
    return den > 0 ? num / den : 0;
  }
};

// Splits the spectrum of `x` (sampled at `rate`) between the harmonics of `f0` and the rest.
// The window's main lobe is 4 bins wide each side; bins that close to a harmonic count as it.
inline HarmonicSplit SplitHarmonics(const std::vector<double>& x, double f0, double rate) {
  const auto p = PowerSpectrum(x);
  const double bin = rate / static_cast<double>(x.size());
  HarmonicSplit s;
  s.harmonics.assign(static_cast<size_t>(rate / 2 / f0) + 1, 0.0);
  for (size_t i = 0; i < p.size(); ++i) {
    const double f = static_cast<double>(i) * bin;
    const double k = std::round(f / f0);
    if (std::abs(f - k * f0) <= 4.5 * bin && k < static_cast<double>(s.harmonics.size()))
      s.harmonics[static_cast<size_t>(k)] += p[i];
    else
      s.between += p[i];
  }
  return s;
}

}  // namespace zym::test
