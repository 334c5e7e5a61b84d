// The 42 drum sounds and the two metronome clicks at 22,050 Hz, as RIFF files: each drum made
// by its voice (drum_voices.cpp), levelled and written out.
//
// Every sound is built from envelopes that fall at least 54 dB (below what 8 bits can show)
// before the sample ends, so no tail is ever cut off. Each drum is then levelled against a
// full-scale sine, so that a drum and a melody note at the same volume sit together: kicks,
// snares and toms close to the note, hats, cymbals and small percussion a little lower.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "drum_voices.h"
#include "synth.h"

#include "core/le_bytes.h"

namespace zym::assets {

namespace {

// --- levelling --------------------------------------------------------------------------

// RMS of the loudest 100 ms (the first 100 ms of anything struck).
double LoudestRms(const Samples& s) {
  const size_t window = std::min(s.size(), Count(0.1));
  if (window == 0) return 0;
  double best = 0;
  for (size_t from = 0; from + window <= s.size(); from += 55) {
    double sum = 0;
    for (size_t i = from; i < from + window; ++i) sum += s[i] * s[i];
    best = std::max(best, sum / static_cast<double>(window));
  }
  return std::sqrt(best);
}

// Peaks above the knee are rounded off towards the ceiling; below it nothing changes.
double SoftLimit(double x) {
  constexpr double kKnee = 0.55, kCeiling = 0.97;
  const double a = std::abs(x);
  if (a <= kKnee) return x;
  const double y = kKnee + (kCeiling - kKnee) * std::tanh((a - kKnee) / (kCeiling - kKnee));
  return x < 0 ? -y : y;
}

// Levels a drum so its loudest 100 ms sit `level_db` from a full-scale sine's RMS, rounding
// off the peaks that this pushes past the knee; then lets the last few milliseconds (already
// far below hearing) settle exactly on the centre line.
void Master(Samples& s, double level_db) {
  if (s.empty()) return;
  const double target = std::sqrt(0.5) * std::pow(10.0, level_db / 20);
  double peak = 1e-9;
  for (double v : s) peak = std::max(peak, std::abs(v));
  auto level_at = [&](double gain) {
    Samples t(s.size());
    for (size_t i = 0; i < s.size(); ++i) t[i] = SoftLimit(gain * s[i]);
    return LoudestRms(t);
  };
  // No more than 12 dB of limiting over a peak-normalised drum.
  double lo = 0, hi = 4.0 / peak;
  if (level_at(hi) > target) {
    for (int k = 0; k < 40; ++k) {
      const double mid = 0.5 * (lo + hi);
      (level_at(mid) < target ? lo : hi) = mid;
    }
  }
  const double gain = 0.5 * (lo + hi);
  for (double& v : s) v = SoftLimit(gain * v);
  const size_t settle = std::min(s.size(), Count(0.004));
  for (size_t i = 0; i < settle; ++i) {
    const size_t j = s.size() - 1 - i;
    s[j] *= static_cast<double>(i) / static_cast<double>(settle);
  }
}

struct Drum {
  Samples samples;
  double level_db;  // against a full-scale sine
};

// Levels: kicks, snares and toms with the melody; hats, cymbals and small percussion lower.
constexpr double kKickDb = -1.5, kSnareDb = -2.0, kTomDb = -2.0;
constexpr double kClosedHatDb = -8.5, kOpenHatDb = -7.5, kCymbalDb = -6.5, kRideDb = -8.0;

// Drums 0 .. 27.
Drum FirstDrums(int n) {
  switch (n) {
    case 0:  // Bass01: a round, punchy kick
      return {Kick({150, 50, 0.03, {0.0005, 0.02, 0.1}, 2.0, 0.5, 1}), kKickDb};
    case 1:  // Bass02: tight and hard
      return {Kick({230, 58, 0.015, {0.0005, 0.012, 0.07}, 3.0, 0.9, 2}), kKickDb};
    case 2:  // Snare01
      return {Snare({200, 0.08, 1.0, {0.0008, 0.035, 0.13}, 4200, 7000, 3}), kSnareDb};
    case 3:  // Snare02: higher and tighter
      return {Snare({238, 0.06, 0.9, {0.0006, 0.03, 0.1}, 5200, 9000, 4}), kSnareDb};
    case 4:  // Tom01
      return {Tom(112, 0.17, 5), kTomDb};
    case 5:  // HiClose
      return {Hat({{0.0005, 0.015, 0.035}, 420, 8200, 0.6, 6}), kClosedHatDb};
    case 6:  // HiOpen
      return {Hat({{0.0008, 0.02, 0.2}, 420, 8200, 0.6, 7}), kOpenHatDb};
    case 7:  // Crash
      return {Cymbal(0.46, 390, 8), kCymbalDb};
    case 8:  // Per01: a conga slap
      return {Conga(), -4.0};
    case 9:  // Per02: a woodblock
      return {Struck(880, {{1, 1, 0.035}, {2.43, 0.45, 0.02}, {4.1, 0.2, 0.012}}, 0.6, 10), -8.0};
    case 10:  // Bass03: deep, long and booming
      return {Kick({110, 43, 0.05, {0.0008, 0.04, 0.15}, 1.6, 0.3, 11}), kKickDb};
    case 11:  // Tom02
      return {Tom(150, 0.15, 12), kTomDb};
    case 12:  // Bass04: a soft, low thud
      return {Kick({92, 40, 0.07, {0.002, 0.05, 0.12}, 1.4, 0.2, 13}), kKickDb};
    case 13:  // Bass05: a clicky rock kick
      return {Kick({300, 62, 0.01, {0.0004, 0.015, 0.07}, 2.5, 1.2, 14}), kKickDb};
    case 14:  // Snare03: fat and low
      return {Snare({182, 0.1, 1.2, {0.001, 0.04, 0.15}, 3000, 5500, 15}), kSnareDb};
    case 15:  // Snare04: a crisp piccolo
      return {Snare({250, 0.05, 1.0, {0.0005, 0.03, 0.09}, 6200, 10000, 16}), kSnareDb};
    case 16:  // HiClose02: thin and bright
      return {Hat({{0.0004, 0.012, 0.028}, 520, 9500, 0.4, 17}), kClosedHatDb};
    case 17:  // HiOpen02
      return {Hat({{0.0006, 0.02, 0.22}, 520, 9500, 0.4, 18}), kOpenHatDb};
    case 18:  // HiClose03: darker, with more noise
      return {Hat({{0.0006, 0.015, 0.045}, 340, 6800, 1.2, 19}), kClosedHatDb};
    case 19:  // HiOpen03
      return {Hat({{0.0008, 0.025, 0.24}, 340, 6800, 1.2, 20}), kOpenHatDb};
    case 20:  // Crash02: darker and longer
      return {Cymbal(0.52, 300, 21), kCymbalDb};
    case 21:  // RevSym01
      return {ReverseCymbal(0.85, 22), kCymbalDb};
    case 22:  // Ride01
      return {Ride(), kRideDb};
    case 23:  // Tom03: a floor tom
      return {Tom(84, 0.2, 24), kTomDb};
    case 24:  // Tom04
      return {Tom(200, 0.13, 25), kTomDb};
    case 25:  // OrcDrm01
      return {OrchestralDrum(), -2.0};
    case 26:  // Bell: a bell's hum, prime, minor third, fifth and nominal, and higher partials
      return {Struck(660,
                     {{0.5, 0.45, 0.24},
                      {1, 1, 0.22},
                      {1.19, 0.55, 0.18},
                      {1.5, 0.35, 0.15},
                      {2.0, 0.7, 0.14},
                      {2.52, 0.3, 0.1},
                      {2.66, 0.25, 0.09},
                      {3.01, 0.25, 0.08},
                      {4.07, 0.15, 0.06}},
                     0.3, 27),
              -5.0};
    default:  // 27: the cat
      return {Cat(), -5.0};
  }
}

// Drums 28 .. 41: more kicks, snares, hats and small percussion.
Drum LaterDrums(int n) {
  switch (n) {
    case 28:  // Bass06
      return {Kick({185, 52, 0.025, {0.0005, 0.03, 0.09}, 2.2, 0.6, 29}), kKickDb};
    case 29:  // Bass07: a sub kick
      return {Kick({72, 37, 0.09, {0.003, 0.06, 0.12}, 1.3, 0.15, 30}), kKickDb};
    case 30:  // Snare05
      return {Snare({212, 0.07, 0.9, {0.0007, 0.035, 0.12}, 3600, 8000, 31}), kSnareDb};
    case 31:  // Snare06: loose, dark and long
      return {Snare({190, 0.1, 1.0, {0.0012, 0.04, 0.17}, 2600, 5000, 32}), kSnareDb};
    case 32:  // Snare07: an electronic snare, two tones and white noise
      return {Snare({225, 0.07, 1.1, {0.0005, 0.03, 0.11}, 7000, 10000, 33}), kSnareDb};
    case 33:  // Tom05: a high rack tom
      return {Tom(262, 0.11, 34), kTomDb};
    case 34:  // HiOpen04: a half-open wash
      return {Hat({{0.0007, 0.02, 0.15}, 460, 7600, 0.9, 35}), kOpenHatDb};
    case 35:  // HiClose04: a short tick
      return {Hat({{0.0004, 0.01, 0.025}, 460, 7600, 0.9, 36}), kClosedHatDb};
    case 36:  // Clap01
      return {Clap(), -4.0};
    case 37:  // Pesi01: claves
      return {Struck(2450, {{1, 1, 0.025}, {1.89, 0.15, 0.015}}, 0.2, 38), -9.0};
    case 38:  // Quick01: a shaker
      return {Shaker(), -9.0};
    case 39:  // Bass08: hard and saturated
      return {Kick({250, 48, 0.03, {0.0005, 0.025, 0.08}, 4.0, 0.7, 40}), kKickDb};
    case 40:  // Snare08: a gated snare, held and then cut short by its own envelope
      return {Snare({205, 0.07, 0.9, {0.0008, 0.06, 0.03}, 3800, 7000, 41}), kSnareDb};
    default:  // HiClose05: crisp, with a touch of open wash
      return {Hat({{0.0005, 0.014, 0.05}, 560, 8800, 0.5, 42}), kClosedHatDb};
  }
}

Drum MakeDrumSamples(int n) {
  return n >= 0 && n < 28 ? FirstDrums(n) : LaterDrums(n);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}
void PutFormat(std::vector<uint8_t>& out) {
  AppendLE16(out, 1);          // PCM
  AppendLE16(out, 1);          // mono
  AppendLE32(out, kDrumRate);  // samples per second
  AppendLE32(out, kDrumRate);  // bytes per second
  AppendLE16(out, 1);          // block alignment
  AppendLE16(out, 8);          // bits per sample
}

}  // namespace

// RIFF with an 18-byte format chunk and a fact chunk: the count is at 54, samples at 58.
std::vector<uint8_t> MakeDrum(int n) {
  Drum drum = MakeDrumSamples(n);
  Master(drum.samples, drum.level_db);
  std::vector<uint8_t> data = ToUnsigned8(drum.samples);
  // The tail ends below 8 bits before the envelope does: keep 2 ms of the silence after it.
  size_t last = data.size();
  while (last > 0 && data[last - 1] == 128) --last;
  data.resize(std::min(data.size(), last + Count(0.002)));
  const auto count = static_cast<uint32_t>(data.size());
  std::vector<uint8_t> out;
  PutTag(out, "RIFF");
  AppendLE32(out, 50 + count + (count & 1));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  AppendLE32(out, 18);
  PutFormat(out);
  AppendLE16(out, 0);  // extra size
  PutTag(out, "fact");
  AppendLE32(out, 4);
  AppendLE32(out, count);
  PutTag(out, "data");
  AppendLE32(out, count);
  out.insert(out.end(), data.begin(), data.end());
  if (count & 1) out.push_back(0);
  return out;
}

// The plain 44-byte layout. The measure click is higher and louder than the beat click.
std::vector<uint8_t> MakeClick(bool measure) {
  const Envelope env{0.0005, 0.0, 0.008};
  Samples s = Silence(0.05);
  const double f = measure ? 1760 : 1175;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    s[i] = (measure ? 0.9 : 0.6) * std::sin(2 * kPi * f * t) * env.At(t);
  }
  const std::vector<uint8_t> data = ToUnsigned8(s);
  const auto count = static_cast<uint32_t>(data.size());
  std::vector<uint8_t> out;
  PutTag(out, "RIFF");
  AppendLE32(out, 36 + count + (count & 1));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  AppendLE32(out, 16);
  PutFormat(out);
  PutTag(out, "data");
  AppendLE32(out, count);
  out.insert(out.end(), data.begin(), data.end());
  if (count & 1) out.push_back(0);
  return out;
}

}  // namespace zym::assets
