// WAVE100: 100 single-cycle waveforms of 256 signed 8-bit samples, ordered as a player would
// browse them: classic shapes, pulse widths, organ registrations, soft and bright timbres,
// reeds, FM and bell tones, metallic tones and noisy ones. Within a family, neighbours are
// placed so that each differs audibly from the one before it.
//
// Every waveform is made as a harmonic spectrum (designed directly or analysed from a shape),
// rolled off gently above harmonic 40 and synthesised again. The high octaves play the cycle
// decimated down to 8 samples, so a waveform's character sits in its lower harmonics; the very
// high ones would only add brightness to the lowest notes.
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "synth.h"

namespace zym::assets {

namespace {

constexpr int kLength = 256;
constexpr int kTop = kLength / 2 - 1;  // the highest harmonic a 256-sample cycle carries
using Cycle = std::array<double, kLength>;

struct Spectrum {
  std::array<double, kTop + 1> amp{};  // amp[h] for harmonic h; amp[0] unused
  std::array<double, kTop + 1> phase{};
};

Cycle Synthesise(const Spectrum& s) {
  Cycle c{};
  for (int h = 1; h <= kTop; ++h) {
    if (s.amp[h] == 0) continue;
    for (int i = 0; i < kLength; ++i)
      c[i] += s.amp[h] * std::sin(2 * kPi * h * i / kLength + s.phase[h]);
  }
  return c;
}

Spectrum Analyse(const Cycle& c) {
  Spectrum s;
  for (int h = 1; h <= kTop; ++h) {
    double re = 0, im = 0;
    for (int i = 0; i < kLength; ++i) {
      re += c[i] * std::cos(2 * kPi * h * i / kLength);
      im += c[i] * std::sin(2 * kPi * h * i / kLength);
    }
    // c = sum amp sin(x h + phase): sin coefficient amp cos(phase), cos one amp sin(phase).
    s.amp[h] = 2.0 / kLength * std::hypot(re, im);
    s.phase[h] = std::atan2(re, im);
  }
  return s;
}

// Shapes drawn in time have sharp corners; this keeps their sound and drops what would only
// alias once the short octaves decimate the cycle.
Spectrum RollOff(Spectrum s) {
  constexpr int kFrom = 40, kTo = 120;
  for (int h = kFrom + 1; h <= kTop; ++h) {
    const double x = std::min(1.0, static_cast<double>(h - kFrom) / (kTo - kFrom));
    s.amp[h] *= 0.5 + 0.5 * std::cos(kPi * x);
  }
  return s;
}

// A shape given as a function of the phase 0 .. 1 of one cycle.
Cycle Shape(const std::function<double(double)>& f) {
  Cycle c{};
  for (int i = 0; i < kLength; ++i) c[i] = f(static_cast<double>(i) / kLength);
  return Synthesise(RollOff(Analyse(c)));
}

// Peak over RMS of a cycle.
double Crest(const Cycle& c) {
  double peak = 0, sum = 0;
  for (double v : c) {
    peak = std::max(peak, std::abs(v));
    sum += v * v;
  }
  return sum > 0 ? peak / std::sqrt(sum / kLength) : 1.0;
}

// A spectrum with no shape to keep: its phases are chosen (from a fixed set of candidates)
// for the smallest peak, so that a peak-normalised cycle is as loud as its harmonics allow.
Cycle Spread(const std::vector<double>& amp) {
  Spectrum s;
  int count = 0;
  for (size_t h = 1; h < amp.size() && h <= static_cast<size_t>(kTop); ++h) {
    s.amp[h] = amp[h];
    if (amp[h] != 0) ++count;
  }
  s = RollOff(s);
  Cycle best{};
  double best_crest = 1e9;
  Noise noise(4242);
  for (int candidate = 0; candidate < 48; ++candidate) {
    int k = 0;
    for (int h = 1; h <= kTop; ++h) {
      if (s.amp[h] == 0) continue;
      // Newman's quadratic phases first, then fixed pseudo-random ones.
      s.phase[h] = candidate == 0 ? kPi * k * k / std::max(1, count) : kPi * noise.Next();
      ++k;
    }
    const Cycle c = Synthesise(s);
    const double crest = Crest(c);
    if (crest < best_crest) {
      best_crest = crest;
      best = c;
    }
  }
  return best;
}

// Amplitudes from a rule over the harmonics 1 .. top.
std::vector<double> Harmonics(int top, const std::function<double(int)>& rule) {
  std::vector<double> a(static_cast<size_t>(top) + 1, 0.0);
  for (int h = 1; h <= top; ++h) a[static_cast<size_t>(h)] = rule(h);
  return a;
}

// Sparse amplitudes: {harmonic, amplitude} pairs.
std::vector<double> Partials(std::initializer_list<std::pair<int, double>> list) {
  std::vector<double> a(kTop + 1, 0.0);
  for (const auto& [h, v] : list) a[static_cast<size_t>(h)] += v;
  return a;
}

// A sine-phase series keeps the textbook look of the classic shapes.
Cycle Series(int top, const std::function<double(int)>& rule) {
  Spectrum s;
  for (int h = 1; h <= std::min(top, kTop); ++h) s.amp[h] = rule(h);
  for (int h = 1; h <= kTop; ++h) {
    if (s.amp[h] < 0) {
      s.amp[h] = -s.amp[h];
      s.phase[h] = kPi;
    }
  }
  return Synthesise(RollOff(s));
}

double Pulse(double x, double width) {
  return x < width ? 1.0 : 0.0;
}

// A resonance of the spectrum: a bump centred on harmonic `centre`.
double Bump(int h, double centre, double width) {
  const double d = (h - centre) / width;
  return std::exp(-d * d);
}

// A vowel-like spectrum: a falling source shaped by formants at harmonic positions.
std::vector<double> Vowel(double tilt, std::initializer_list<std::pair<double, double>> formants,
                          double floor = 0.08, int top = 64) {
  return Harmonics(top, [&](int h) {
    double g = floor;
    for (const auto& [centre, gain] : formants) g += gain * Bump(h, centre, 0.9 + 0.12 * centre);
    return std::pow(h, -tilt) * g;
  });
}

// Drawbars over a 16' fundamental: 16', 5 1/3', 8', 4', 2 2/3', 2', 1 3/5', 1 1/3', 1', each
// step of a drawbar 3 dB.
std::vector<double> Organ(std::string_view bars) {
  static constexpr int kHarmonic[9] = {1, 3, 2, 4, 6, 8, 10, 12, 16};
  std::vector<double> a(17, 0.0);
  for (int i = 0; i < 9; ++i) {
    const int level = bars[i] - '0';
    if (level > 0) a[kHarmonic[i]] += std::pow(10.0, (level - 8) * 3.0 / 20.0);
  }
  return a;
}

// Two-operator FM: carrier harmonic c, modulator harmonic m (integers keep one exact cycle);
// `edge` bends the modulator itself towards a saw, for a rougher FM.
Cycle Fm(int c, int m, double index, double edge = 0.0) {
  return Shape([=](double x) {
    const double p = 2 * kPi * x;
    return std::sin(c * p + index * std::sin(m * p + edge * std::sin(m * p)));
  });
}

// Feedback FM: a sine modulating itself, from sine-like to saw-like as beta rises.
Cycle Feedback(double beta) {
  return Shape([=](double x) {
    double y = 0;
    for (int k = 0; k < 60; ++k) y = std::sin(2 * kPi * x + beta * y);
    return y;
  });
}

// Hard sync: a saw restarted every cycle of the master, running `ratio` times faster.
Cycle SyncSaw(double ratio) {
  return Shape([=](double x) {
    const double p = ratio * x;
    return 1.0 - 2.0 * (p - std::floor(p));
  });
}

// A harmonic spectrum of fixed pseudo-random magnitudes, shaped by `colour`, over an extra
// fundamental `tone`: a buzzy, breathy cycle.
Cycle NoiseCycle(uint32_t seed, double tone, const std::function<double(int)>& colour) {
  Noise noise(seed);
  std::vector<double> a(kTop + 1, 0.0);
  for (int h = 1; h <= 96; ++h)
    a[static_cast<size_t>(h)] = (0.15 + std::abs(noise.Next())) * colour(h);
  a[1] += tone;
  return Spread(a);
}

// Fixed random levels, `steps` a cycle, held or joined by straight lines.
double SampleAndHold(uint32_t seed, int steps, double x, bool glide) {
  Noise noise(seed);
  std::vector<double> level(static_cast<size_t>(steps));
  for (double& v : level) v = noise.Next();
  const double p = x * steps;
  const auto i = static_cast<size_t>(p);
  if (!glide) return level[i];
  return level[i] + (level[(i + 1) % level.size()] - level[i]) * (p - static_cast<double>(i));
}

std::vector<Cycle> AllCycles() {
  std::vector<Cycle> w;
  auto add = [&](Cycle c) { w.push_back(c); };

  // 0-5: classic shapes, in the places of the classic sine, triangle, saw and square. The sine
  // is pure; a plain triangle would be little more than a brighter sine, so the table has a
  // rising triangle and a trapezoid instead.
  add(Series(1, [](int) { return 1.0; }));
  add(Shape([](double x) {  // a triangle that rises for most of the cycle
    constexpr double kRise = 0.85;
    return x < kRise ? 2 * x / kRise - 1 : 1 - 2 * (x - kRise) / (1 - kRise);
  }));
  add(Series(kTop, [](int h) { return 1.0 / h; }));                           // saw
  add(Series(kTop, [](int h) { return h % 2 ? 1.0 / h : 0.0; }));             // square
  add(Shape([](double x) { return std::max(0.0, std::sin(2 * kPi * x)); }));  // half sine
  add(Shape([](double x) {                                                    // trapezoid
    const double t = x < 0.5 ? 4 * x - 1 : 3 - 4 * x;
    return std::clamp(4.2 * t, -1.0, 1.0);
  }));

  // 6-13: pulse widths, alternating narrow and wide so neighbours differ.
  for (double width : {0.1, 0.33, 0.08, 0.25, 0.125, 0.4, 0.18, 0.29})
    add(Shape([=](double x) { return Pulse(x, width); }));

  // 14-27: organ registrations (drawbar settings; each keeps the 16' so the pitch holds).
  for (std::string_view bars :
       {"888000000", "808000008", "888888888", "800800000", "868000400", "880000080", "808000600",
        "808008000", "880808000", "800080060", "808880000", "806606000", "800000888", "885304000"})
    add(Spread(Organ(bars)));

  // 28-39: soft timbres: choirs, glass, vibes, soft bells and pads. Each leans on its own
  // overtone, so that none is merely a sine with a little colour.
  add(Spread(Partials({{1, 1}, {3, 0.2}, {5, 0.45}, {7, 0.3}, {9, 0.15}})));  // reed organ
  add(Spread(Partials({{1, 0.7}, {2, 1}, {3, 0.3}, {4, 0.2}})));              // soft octave
  add(Spread(Partials({{1, 1}, {2, 0.1}, {5, 0.45}, {8, 0.15}})));            // glass
  add(Spread(Partials({{1, 1}, {2, 0.2}, {3, 0.6}, {4, 0.1}})));              // soft fifth
  add(Spread(Partials({{1, 1}, {4, 0.6}, {10, 0.2}})));                       // vibes
  add(Spread(Partials({{1, 1}, {2, 0.8}, {3, 0.1}, {4, 0.25}})));             // choir "ooh"
  add(Spread(Partials({{1, 1}, {6, 0.45}, {9, 0.2}, {2, 0.1}})));             // soft bell
  add(Spread(Harmonics(32, [](int h) {                                        // soft strings
    return std::pow(h, -1.1) * (1 + 1.5 * Bump(h, 6, 2));
  })));
  add(Spread(Partials({{1, 1}, {3, 0.15}, {7, 0.3}, {9, 0.1}})));  // hollow whistle
  add(Spread(Harmonics(40, [](int h) {  // warm pad, every third harmonic stronger
    return std::exp(-0.12 * h) * (h % 3 == 0 ? 1.6 : 1);
  })));
  add(Spread(Partials({{1, 0.8}, {3, 0.5}, {4, 0.6}, {5, 0.2}})));                      // warm horn
  add(Spread(Harmonics(24, [](int h) { return std::pow(h, -0.8) * Bump(h, 5, 3); })));  // pad

  // 40-53: bright timbres: brass, strings, vowels and hard-synced saws.
  add(Spread(Harmonics(64, [](int h) {  // brass
    return std::pow(h, -0.5) * (0.2 + Bump(h, 5, 2));
  })));
  add(SyncSaw(2.4));
  add(Spread(Vowel(0.4, {{3.2, 1.0}, {5.5, 0.6}, {12, 0.25}})));  // "ah"
  add(Spread(Harmonics(64, [](int h) {                            // bright strings
    return std::pow(h, -0.8) * (1 + 1.2 * Bump(h, 9, 3));
  })));
  add(SyncSaw(3.7));
  add(Spread(Vowel(0.3, {{1.2, 1.0}, {10.5, 0.7}, {14, 0.4}})));  // "ee"
  add(Spread(Harmonics(64, [](int h) {                            // nasal lead
    return std::pow(h, -0.5) * (0.2 + Bump(h, 6, 1.5) + Bump(h, 13, 2));
  })));
  add(SyncSaw(1.6));
  add(Spread(Vowel(0.5, {{2.3, 1.0}, {3.9, 0.8}})));  // "oh"
  add(Spread(Harmonics(64, [](int h) {                // glassy lead
    return std::pow(h, -0.7) * (1 + 2.0 * Bump(h, 16, 5));
  })));
  add(SyncSaw(5.3));
  add(Spread(Vowel(0.35, {{2.4, 1.0}, {8.4, 0.8}, {11, 0.3}})));                  // "eh"
  add(Series(kTop, [](int h) { return (1.0 + (h % 2 == 0 ? 1.0 : 0.0)) / h; }));  // octave saw
  add(Spread(Vowel(0.45, {{1.4, 1.0}, {4.0, 0.5}})));                             // "oo"

  // 54-63: reeds.
  add(Spread(Harmonics(48, [](int h) {  // clarinet: odd partials low down, all of them higher up
    if (h < 10) return h % 2 ? std::pow(h, -0.6) : 0.05;
    return 0.6 * std::pow(h, -1.1);
  })));
  add(Spread(Harmonics(48, [](int h) {  // oboe
    return std::pow(h, -0.4) * (0.15 + Bump(h, 4.5, 1.6));
  })));
  add(Spread(Harmonics(48, [](int h) {  // bassoon
    return std::pow(h, -0.6) * (0.2 + Bump(h, 2.2, 0.9));
  })));
  add(Spread(Harmonics(64, [](int h) {  // saxophone
    return std::pow(h, -0.5) * (0.25 + Bump(h, 3, 1.2) + 0.6 * Bump(h, 8, 2));
  })));
  add(Spread(Harmonics(32, [](int h) {  // harmonica
    return std::pow(h, -1.0) * (h == 2 || h == 5 ? 0.1 : 1);
  })));
  add(Spread(Harmonics(48, [](int h) {  // accordion
    return std::pow(h, -0.5) * (0.3 + Bump(h, 2, 0.8) + 0.7 * Bump(h, 6, 1.5));
  })));
  add(Spread(Harmonics(64, [](int h) {  // bagpipe chanter
    return std::pow(h, -0.3) * (0.1 + Bump(h, 7.5, 2.5));
  })));
  add(Spread(Harmonics(48, [](int h) {  // crumhorn: a buzz of odd partials
    return h % 2 ? std::pow(h, -0.2) * (0.3 + Bump(h, 9, 3)) : 0;
  })));
  add(Spread(Harmonics(40, [](int h) {  // musette
    return std::pow(h, -0.7) * (h % 2 ? 1.0 : 0.5) * (0.2 + Bump(h, 5, 1) + Bump(h, 12, 2));
  })));
  add(Spread(Harmonics(64, [](int h) {  // english horn
    return std::pow(h, -0.6) * (h % 2 ? 1.0 : 0.35) * (0.3 + Bump(h, 5.5, 2.0));
  })));

  // 64-77: FM electric pianos, basses and bells.
  add(Shape([](double x) {  // electric piano: a soft FM body and a high tine
    const double p = 2 * kPi * x;
    return std::sin(p + 0.9 * std::sin(p)) + 0.25 * std::sin(14 * p);
  }));
  add(Fm(1, 2, 2.2));       // hollow FM clarinet
  add(Fm(1, 1, 2.4, 0.6));  // FM bass
  add(Fm(3, 1, 2.0));       // FM brass
  add(Fm(1, 5, 2.2));       // bell
  add(Fm(2, 3, 1.2));       // soft clang
  add(Fm(1, 7, 1.6));       // glockenspiel
  add(Fm(1, 3, 1.8));       // tubular bell
  add(Feedback(1.1));       // feedback FM: a rounded saw
  add(Fm(2, 5, 2.0));       // gamelan
  add(Fm(1, 4, 1.2));       // marimba-like
  add(Fm(5, 1, 2.0));       // vocal FM
  add(Fm(1, 9, 2.4));       // chime
  add(Fm(4, 3, 1.6));       // harsh clang

  // 78-87: metallic: ring modulation, clusters of high partials and waveshaped sines.
  auto ring = [&](int a, int b, double mix) {
    add(Shape([=](double x) {
      const double p = 2 * kPi * x;
      return std::sin(a * p) * std::sin(b * p) + mix * std::sin(p);
    }));
  };
  ring(3, 7, 0.6);
  add(Spread(Partials({{1, 1}, {11, 0.7}, {12, 0.6}, {13, 0.5}})));  // gong cluster
  add(Shape([](double x) {  // Chebyshev shaping of a sine: odd partials 3 and 5 strong
    const double s = std::sin(2 * kPi * x);
    return s - 1.3 * (4 * s * s * s - 3 * s) + 0.9 * (16 * std::pow(s, 5) - 20 * s * s * s + 5 * s);
  }));
  ring(5, 9, 0.5);
  add(Spread(Partials({{1, 1}, {7, 0.8}, {17, 0.6}, {23, 0.4}})));            // clank
  add(Spread(Partials({{1, 1}, {2, 0.9}, {3, 0.2}, {5, 0.6}, {13, 0.35}})));  // steel drum
  ring(2, 13, 0.7);
  add(Shape([](double x) {  // a folded sine: the wave folds back on itself at the rails
    double v = 2.8 * std::sin(2 * kPi * x);
    while (std::abs(v) > 1) v = v > 0 ? 2 - v : -2 - v;
    return v;
  }));
  add(Spread(Partials({{1, 1}, {9, 0.9}, {10, 0.8}, {19, 0.4}, {21, 0.3}})));  // cowbell-like
  ring(4, 11, 0.4);

  // 88-99: noisy: buzzes and breaths of fixed pseudo-random spectra, and sample-and-hold
  // steps.
  add(NoiseCycle(101, 2.0, [](int h) { return 1.0 / std::sqrt(h); }));  // breathy tone
  add(Shape([](double x) { return SampleAndHold(81, 8, x, false); }));
  add(NoiseCycle(102, 1.2, [](int h) { return Bump(h, 12, 6); }));  // whistling breath
  add(Shape([](double x) { return SampleAndHold(77, 16, x, false); }));
  add(NoiseCycle(103, 0.0, [](int h) { return h < 24 ? 1.0 : 24.0 / h; }));   // white buzz
  add(NoiseCycle(104, 0.0, [](int h) { return 1.0 / h; }));                   // dark rumble
  add(NoiseCycle(105, 1.5, [](int h) { return Bump(h, 20, 7) + 0.3 / h; }));  // hiss
  add(Shape([](double x) { return SampleAndHold(79, 12, x, true); }));
  add(NoiseCycle(106, 0.3, [](int h) { return h % 2 ? Bump(h, 9, 5) : 0.2 / h; }));  // nasal
  add(NoiseCycle(107, 0.5, [](int h) { return Bump(h, 5, 3) + 0.2 * Bump(h, 40, 15); }));
  add(NoiseCycle(108, 3.0, [](int h) { return std::pow(h, -0.25); }));   // rasp
  add(NoiseCycle(109, 0.0, [](int h) { return std::exp(-h / 12.0); }));  // growl
  return w;
}

// Removes DC and turns the cycle so that it starts exactly on its gentlest zero crossing, an
// upward one unless a downward one is much gentler (so notes begin and end quietly): the cycle
// is band-limited, so it can be moved by a fraction of a sample through its spectrum. Then
// scales to full range.
std::array<int8_t, kLength> Quantise(const Cycle& shape) {
  Spectrum s = Analyse(shape);  // leaves out DC
  Cycle c = Synthesise(s);
  double start = 0, gentlest = 1e300;
  for (int i = 0; i < kLength; ++i) {
    const double a = c[i], b = c[(i + 1) % kLength];
    const bool up = a <= 0 && b > 0, down = a >= 0 && b < 0;
    const double slope = std::abs(b - a) * (up ? 1.0 : 1.5);
    if ((up || down) && slope < gentlest) {
      gentlest = slope;
      start = i + a / (a - b);
    }
  }
  for (int h = 1; h <= kTop; ++h) s.phase[h] += 2 * kPi * h * start / kLength;
  c = Synthesise(s);
  double peak = 1e-9;
  for (double v : c) peak = std::max(peak, std::abs(v));
  std::array<int8_t, kLength> out{};
  for (int i = 0; i < kLength; ++i) {
    const double v = c[i] / peak * 127.0;
    out[i] = static_cast<int8_t>(std::clamp(std::lround(v), -127L, 127L));
  }
  return out;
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
