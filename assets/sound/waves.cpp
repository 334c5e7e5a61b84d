// WAVE100: 100 single-cycle waveforms of 256 signed 8-bit samples, ordered as a player would
// browse them: the classic shapes, pulse widths, organ registrations, soft and bright
// timbres, hollow reeds, FM bells and metallic tones, and a few noisy ones.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "synth.h"

namespace zym::assets {

namespace {

constexpr int kLength = 256;
constexpr int kMaxHarmonic = 60;
using Cycle = std::array<double, kLength>;

// Sum of sine partials; amplitude[h] is harmonic h (1-based).
Cycle Additive(const std::vector<double>& amplitude, const std::vector<double>& phase = {}) {
  Cycle c{};
  for (size_t h = 1; h < amplitude.size(); ++h) {
    if (amplitude[h] == 0) continue;
    const double ph = h < phase.size() ? phase[h] : 0.0;
    for (int i = 0; i < kLength; ++i)
      c[i] += amplitude[h] * std::sin(2 * kPi * static_cast<double>(h) * i / kLength + ph);
  }
  return c;
}

std::vector<double> Series(double (*amp)(int h, double p), double p, int top = kMaxHarmonic) {
  std::vector<double> a(static_cast<size_t>(top) + 1, 0.0);
  for (int h = 1; h <= top; ++h) a[h] = amp(h, p);
  return a;
}

// Removes DC, starts the cycle at an upward zero crossing (so notes begin and end quietly)
// and scales to full range.
std::array<int8_t, kLength> Quantise(Cycle c) {
  double mean = 0;
  for (double v : c) mean += v;
  mean /= kLength;
  for (double& v : c) v -= mean;
  int start = 0;
  double best = 1e9;
  for (int i = 0; i < kLength; ++i) {
    const double a = c[i], b = c[(i + 1) % kLength];
    if (a <= 0 && b > 0 && std::abs(a) < best) {
      best = std::abs(a);
      start = i;
    }
  }
  if (std::abs(c[(start + 1) % kLength]) < std::abs(c[start])) start = (start + 1) % kLength;
  double peak = 1e-9;
  for (double v : c) peak = std::max(peak, std::abs(v));
  std::array<int8_t, kLength> out{};
  for (int i = 0; i < kLength; ++i) {
    const double v = c[(i + start) % kLength] / peak * 127.0;
    out[i] = static_cast<int8_t>(std::clamp(std::lround(v), -127L, 127L));
  }
  return out;
}

Cycle Pulse(double width) {
  // Band-limited: cosine series of a pulse, shifted so the edges fall between samples.
  std::vector<double> a(kMaxHarmonic + 1), ph(kMaxHarmonic + 1);
  for (int h = 1; h <= kMaxHarmonic; ++h) {
    a[h] = std::sin(kPi * h * width) / h * (0.5 + 0.5 * std::cos(kPi * h / (kMaxHarmonic + 1)));
    ph[h] = kPi / 2;
  }
  return Additive(a, ph);
}

Cycle Organ(const std::array<int, 9>& drawbars) {
  // Footages 16', 5 1/3', 8', 4', 2 2/3', 2', 1 3/5', 1 1/3', 1' over a 16' fundamental.
  static constexpr int kHarm[9] = {1, 3, 2, 4, 6, 8, 10, 12, 16};
  std::vector<double> a(17, 0.0);
  for (int i = 0; i < 9; ++i)
    a[kHarm[i]] += std::pow(10.0, (drawbars[i] - 8) * 3.0 / 20.0) * (drawbars[i] > 0 ? 1.0 : 0.0);
  return Additive(a);
}

Cycle Formant(double tilt, double centre, double width, double gain) {
  std::vector<double> a(kMaxHarmonic + 1);
  for (int h = 1; h <= kMaxHarmonic; ++h) {
    const double d = (h - centre) / width;
    a[h] = std::pow(h, -tilt) * (1.0 + gain * std::exp(-d * d));
  }
  return Additive(a);
}

Cycle Fm(int ratio, double index, int carrier = 1) {
  Cycle c{};
  for (int i = 0; i < kLength; ++i) {
    const double x = 2 * kPi * i / kLength;
    c[i] = std::sin(carrier * x + index * std::sin(ratio * x));
  }
  return c;
}

Cycle Ring(int a, int b, double mix) {
  Cycle c{};
  for (int i = 0; i < kLength; ++i) {
    const double x = 2 * kPi * i / kLength;
    c[i] = std::sin(a * x) * std::sin(b * x) + mix * std::sin(x);
  }
  return c;
}

Cycle NoisyTone(uint32_t seed, double tone, double rolloff) {
  Noise noise(seed);
  std::vector<double> a(kMaxHarmonic + 1), ph(kMaxHarmonic + 1);
  for (int h = 1; h <= kMaxHarmonic; ++h) {
    a[h] = (0.3 + 0.7 * std::abs(noise.Next())) * std::pow(h, -rolloff);
    ph[h] = kPi * noise.Next();
  }
  a[1] += tone;
  return Additive(a, ph);
}

std::vector<Cycle> AllCycles() {
  std::vector<Cycle> w;
  // 0-3: sine, triangle, saw, square.
  w.push_back(Additive({0, 1}));
  w.push_back(Additive(
      Series([](int h, double) { return h % 2 ? ((h / 2) % 2 ? -1.0 : 1.0) / (h * h) : 0.0; }, 0)));
  w.push_back(Additive(Series([](int h, double) { return 1.0 / h; }, 0)));
  w.push_back(Additive(Series([](int h, double) { return h % 2 ? 1.0 / h : 0.0; }, 0)));
  // 4-11: pulse widths from thin to nearly square.
  for (double width : {0.04, 0.0625, 0.09, 0.125, 0.1875, 0.25, 0.3125, 0.375})
    w.push_back(Pulse(width));
  // 12-27: organ registrations.
  static constexpr std::array<std::array<int, 9>, 16> kOrgans = {{
      {8, 8, 8, 0, 0, 0, 0, 0, 0},
      {8, 8, 8, 8, 8, 8, 8, 8, 8},
      {8, 3, 8, 0, 0, 0, 0, 0, 0},
      {0, 0, 8, 8, 0, 0, 0, 0, 0},
      {8, 8, 0, 0, 0, 0, 0, 0, 0},
      {6, 8, 8, 6, 0, 0, 0, 0, 0},
      {8, 0, 0, 0, 0, 0, 0, 0, 8},
      {0, 0, 8, 0, 0, 8, 0, 0, 0},
      {8, 6, 8, 5, 0, 3, 0, 0, 0},
      {0, 0, 6, 8, 6, 0, 0, 0, 0},
      {8, 8, 8, 8, 0, 0, 0, 0, 0},
      {8, 0, 8, 0, 8, 0, 8, 0, 8},
      {4, 0, 8, 0, 0, 0, 6, 0, 0},
      {8, 4, 2, 0, 0, 0, 0, 0, 0},
      {0, 0, 8, 4, 2, 1, 0, 0, 0},
      {8, 8, 6, 4, 3, 2, 1, 1, 1},
  }};
  for (const auto& bars : kOrgans) w.push_back(Organ(bars));
  // 28-43: soft timbres, harmonics falling off geometrically (odd/even balance varies).
  for (int i = 0; i < 16; ++i) {
    const double r = 0.12 + 0.04 * (i % 8);
    const bool odd_only = i >= 8;
    std::vector<double> a(kMaxHarmonic + 1, 0.0);
    for (int h = 1; h <= kMaxHarmonic; ++h)
      if (!odd_only || h % 2) a[h] = std::pow(r, h - 1) * (h == 2 ? 1.2 : 1.0);
    w.push_back(Additive(a));
  }
  // 44-59: bright timbres with a vocal-like formant at different places.
  for (int i = 0; i < 16; ++i)
    w.push_back(Formant(0.6 + 0.05 * (i % 4), 3.0 + 2.5 * (i / 4) + (i % 4), 1.5 + 0.4 * (i % 3),
                        2.0 + i % 5));
  // 60-69: hollow reeds (odd harmonics) and half-rectified shapes.
  for (int i = 0; i < 10; ++i) {
    const double tilt = 0.7 + 0.15 * i;
    std::vector<double> a(kMaxHarmonic + 1, 0.0);
    for (int h = 1; h <= kMaxHarmonic; ++h)
      a[h] = std::pow(h, -tilt) * (h % 2 ? 1.0 : (i % 2 ? 0.0 : 0.25));
    w.push_back(Additive(a));
  }
  // 70-81: FM bells, electric pianos and clangs (integer ratios keep one cycle exact).
  static constexpr std::pair<int, double> kFm[] = {{1, 1.0}, {2, 1.5}, {3, 2.0},  {4, 1.2},
                                                   {5, 2.5}, {7, 1.8}, {1, 3.0},  {2, 4.0},
                                                   {3, 0.7}, {9, 1.4}, {11, 2.2}, {6, 3.5}};
  for (const auto& [ratio, index] : kFm) w.push_back(Fm(ratio, index));
  // 82-89: metallic: ring-modulated and sparse high partials.
  for (int i = 0; i < 5; ++i) w.push_back(Ring(2 + i, 5 + 2 * i, 0.5));
  w.push_back(Additive({0, 1, 0, 0, 0, 0, 0, 0.7, 0, 0, 0, 0.5, 0, 0.45}));
  w.push_back(Additive({0, 0.6, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0.8}));
  w.push_back(Additive({0, 1, 0, 0, 0, 0.6, 0, 0, 0, 0.8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.6}));
  // 90-99: noisy and breathy cycles with a fixed seed each.
  for (int i = 0; i < 10; ++i)
    w.push_back(NoisyTone(1000u + static_cast<uint32_t>(i), 2.0 - 0.2 * i, 0.3 + 0.1 * (i % 5)));
  return w;
}

}  // namespace

std::vector<uint8_t> MakeWaveTable() {
  std::vector<uint8_t> table;
  table.reserve(100 * kLength);
  for (const Cycle& c : AllCycles()) {
    for (int8_t s : Quantise(c)) table.push_back(static_cast<uint8_t>(s));
  }
  table.resize(100 * kLength, 0);
  return table;
}

}  // namespace zym::assets
