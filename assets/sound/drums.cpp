// The 42 drum sounds and the two metronome clicks, synthesised at 22,050 Hz: sines with
// falling pitch for kicks and toms, a tuned shell under filtered noise for snares, banks of
// inharmonic square waves for hats and cymbals, inharmonic partials for bells and the ride,
// and a glottal buzz through gliding formants for the cat.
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

#include "synth.h"

#include "core/le_bytes.h"

namespace zym::assets {

namespace {

using Samples = std::vector<double>;

// How far below its peak an envelope falls before its sample may end.
constexpr double kTailDb = 54;
// Below this the ear hears no more of a decay's length, so the fall quickens to keep the
// samples short (too quiet to hear as a bend in the decay).
constexpr double kBendDb = 30;
constexpr double kTailSpeedUp = 2.5;

double Nepers(double db) {
  return db / 20 * std::log(10.0);
}

double Time(size_t i) {
  return static_cast<double>(i) / kDrumRate;
}
size_t Count(double seconds) {
  return static_cast<size_t>(std::ceil(seconds * kDrumRate));
}

// A raised-cosine rise, an optional hold at full level and an exponential fall (quicker
// once it is kBendDb down).
struct Envelope {
  double attack = 0.001;
  double hold = 0.0;
  double decay = 0.1;

  double At(double t) const {
    if (t < 0) return 0;
    if (t < attack) return 0.5 - 0.5 * std::cos(kPi * t / attack);
    const double fall = t - attack - hold;
    if (fall < 0) return 1;
    const double bend = decay * Nepers(kBendDb);
    if (fall < bend) return Decay(fall, decay);
    return Decay(bend, decay) * Decay(fall - bend, decay / kTailSpeedUp);
  }
  // When it has fallen kTailDb.
  double End() const {
    return attack + hold + decay * (Nepers(kBendDb) + Nepers(kTailDb - kBendDb) / kTailSpeedUp);
  }
};

Samples Silence(double seconds) {
  return Samples(Count(seconds), 0.0);
}

// A sine whose pitch glides from `from` to `to` Hz with time constant `sweep`.
struct Glide {
  double from, to, sweep;
  double phase = 0;
  double Step(double t) {
    phase += 2 * kPi * (to + (from - to) * Decay(t, sweep)) / kDrumRate;
    return std::sin(phase);
  }
};

// --- kicks and toms ---------------------------------------------------------------------

struct KickTone {
  double from_hz, to_hz, sweep;  // the pitch drop of the beaten head
  Envelope body;
  double drive;  // saturation of the body: rounder (1) to harder (4)
  double click;  // the beater's knock
  uint32_t seed;
};

Samples Kick(const KickTone& k) {
  Samples s = Silence(k.body.End());
  Noise noise(k.seed);
  Glide tone{k.from_hz, k.to_hz, k.sweep};
  Biquad knock = Biquad::BandPass(3200, 0.8);
  Biquad thump = Biquad::LowPass(600, 0.7);
  const Envelope click{0.0003, 0.0, 0.004};
  const double norm = std::tanh(k.drive);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    const double body = std::tanh(k.drive * tone.Step(t) * k.body.At(t)) / norm;
    const double n = noise.Next();
    s[i] = body + k.click * click.At(t) * (knock.Step(n) + 0.8 * thump.Step(n));
  }
  return s;
}

// A tom: a pitched head with its second mode, a shorter drop than a kick and a stick.
Samples Tom(double hz, double decay, uint32_t seed) {
  const Envelope head{0.0008, 0.01, decay}, overtone{0.0008, 0.0, decay * 0.45};
  const Envelope stick{0.0003, 0.0, 0.006};
  Samples s = Silence(head.End());
  Noise noise(seed);
  Glide first{hz * 1.45, hz, 0.05}, second{hz * 1.5 * 1.3, hz * 1.5, 0.04};
  Biquad click = Biquad::BandPass(1800, 1.0);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    const double tone = first.Step(t) * head.At(t) + 0.35 * second.Step(t) * overtone.At(t);
    s[i] = std::tanh(1.8 * tone) / std::tanh(1.8) + 0.5 * stick.At(t) * click.Step(noise.Next());
  }
  return s;
}

// --- snares -----------------------------------------------------------------------------

struct SnareTone {
  double shell_hz;  // the tuned shell, 180 .. 250 Hz
  double shell_decay;
  double shell_mix;
  Envelope wires;  // the snare wires' rattle
  double wire_hz;  // where the rattle is strongest
  double top_hz;   // how far up the rattle reaches
  uint32_t seed;
};

Samples Snare(const SnareTone& k) {
  const Envelope shell{0.0005, 0.005, k.shell_decay}, upper{0.0005, 0.0, k.shell_decay * 0.6};
  const Envelope crack{0.0003, 0.0, 0.005};
  Samples s = Silence(std::max(shell.End(), k.wires.End()));
  Noise noise(k.seed);
  // The shell's first two modes, each a little sharp at the strike.
  Glide first{k.shell_hz * 1.25, k.shell_hz, 0.012};
  Glide second{k.shell_hz * 1.6 * 1.2, k.shell_hz * 1.6, 0.01};
  Biquad band = Biquad::BandPass(k.wire_hz, 0.9), top = Biquad::LowPass(k.top_hz, 0.7);
  Biquad low_cut = Biquad::HighPass(900, 0.7), snap = Biquad::BandPass(2600, 1.2);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    // Two-valued noise has the lowest peaks for its power, so the rattle needs little
    // limiting to stand level with a note.
    const double n = noise.Next() < 0 ? -1.0 : 1.0;
    const double rattle = 0.6 * top.Step(low_cut.Step(n)) + 0.5 * band.Step(n);
    const double tone = first.Step(t) * shell.At(t) + 0.5 * second.Step(t) * upper.At(t);
    s[i] = k.shell_mix * tone + rattle * k.wires.At(t) + 0.8 * crack.At(t) * snap.Step(n);
  }
  return s;
}

// --- metal: hats, cymbals ---------------------------------------------------------------

// Six square waves at inharmonic ratios: the clangorous core of hats and cymbals.
class SquareBank {
 public:
  explicit SquareBank(double base_hz) {
    static constexpr double kRatios[6] = {1.0, 1.483, 1.707, 2.221, 2.793, 3.357};
    for (int k = 0; k < 6; ++k) step_[k] = base_hz * kRatios[k] / kDrumRate;
  }
  double Step() {
    double sum = 0;
    for (int k = 0; k < 6; ++k) {
      phase_[k] += step_[k];
      phase_[k] -= std::floor(phase_[k]);
      sum += phase_[k] < 0.5 ? 1.0 : -1.0;
    }
    return sum / 6;
  }

 private:
  double step_[6] = {};
  double phase_[6] = {};
};

struct HatTone {
  Envelope env;
  double base_hz;  // of the square bank
  double band_hz;  // centre of the metallic band
  double noise_mix;
  uint32_t seed;
};

Samples Hat(const HatTone& k) {
  Samples s = Silence(k.env.End());
  Noise noise(k.seed);
  SquareBank metal(k.base_hz);
  Biquad band = Biquad::BandPass(k.band_hz, 1.2);
  Biquad cut1 = Biquad::HighPass(5200, 0.7), cut2 = Biquad::HighPass(5200, 0.7);
  for (size_t i = 0; i < s.size(); ++i) {
    const double x = band.Step(metal.Step() + k.noise_mix * noise.Next());
    s[i] = cut2.Step(cut1.Step(x)) * k.env.At(Time(i));
  }
  return s;
}

// A crash: a bright wash whose top dies away sooner than its body.
Samples Cymbal(double decay, double base_hz, uint32_t seed) {
  const Envelope body{0.002, 0.0, decay}, top{0.001, 0.0, decay * 0.45};
  Samples s = Silence(body.End());
  Noise noise(seed);
  SquareBank metal(base_hz), metal2(base_hz * 1.37);
  Biquad mid = Biquad::BandPass(4200, 0.7), high = Biquad::HighPass(7000, 0.7);
  Biquad cut = Biquad::HighPass(1800, 0.7);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    const double x = metal.Step() + 0.7 * metal2.Step() + 1.2 * noise.Next();
    s[i] = cut.Step(mid.Step(x) * body.At(t) + 0.9 * high.Step(x) * top.At(t));
  }
  return s;
}

// A reversed cymbal: the wash swells from silence (its brightness last, as a cymbal played
// backwards does) and is choked at its peak with a short release rather than a cut.
Samples ReverseCymbal(double swell, uint32_t seed) {
  constexpr double kRise = 0.3;
  const Envelope release{0.0, 0.0, 0.14};
  Samples s = Silence(swell + release.End());
  Noise noise(seed);
  SquareBank metal(410), metal2(410 * 1.37);
  Biquad mid = Biquad::BandPass(4200, 0.7), high = Biquad::HighPass(7000, 0.7);
  Biquad cut = Biquad::HighPass(1800, 0.7);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    const double before = swell - t;
    double body, top;
    if (before > 0) {
      const double fade_in = std::pow(std::min(1.0, t / swell), 2);
      body = Decay(before, kRise) * fade_in;
      top = Decay(before, kRise * 0.45) * fade_in;
    } else {
      body = top = release.At(-before);
    }
    const double x = metal.Step() + 0.7 * metal2.Step() + 1.2 * noise.Next();
    s[i] = cut.Step(mid.Step(x) * body + 0.9 * high.Step(x) * top);
  }
  return s;
}

// A ride: a bell ping over a shimmering wash of many close inharmonic partials, each
// beating slowly against its neighbours, with a long smooth decay.
Samples Ride() {
  struct Partial {
    double hz, amp, decay;
  };
  static constexpr Partial kBell[] = {{587, 0.5, 0.5},   {1231, 0.8, 0.45}, {1873, 0.55, 0.4},
                                      {2519, 0.6, 0.33}, {3352, 0.4, 0.28}, {4487, 0.3, 0.22}};
  constexpr double kWashDecay = 0.5;
  const Envelope wash{0.003, 0.0, kWashDecay};
  Samples s = Silence(wash.End());
  Noise noise(2201);
  constexpr int kWash = 56;
  std::array<double, kWash> hz{}, amp{}, phase{}, beat{}, beat_phase{};
  for (int k = 0; k < kWash; ++k) {
    // Log-spread from 2.8 to 9.5 kHz, a little jittered.
    const double x = (k + 0.5 + 0.4 * noise.Next()) / kWash;
    hz[k] = 2800 * std::pow(9500.0 / 2800.0, x);
    amp[k] = 0.6 + 0.4 * std::abs(noise.Next());
    phase[k] = kPi * noise.Next();
    beat[k] = 2.5 + 4.0 * std::abs(noise.Next());
    beat_phase[k] = kPi * noise.Next();
  }
  Biquad sizzle = Biquad::HighPass(6500, 0.7), tick = Biquad::BandPass(5000, 1.5);
  const Envelope stick{0.0003, 0.0, 0.004};
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    double bell = 0;
    for (const Partial& p : kBell)
      bell += p.amp * std::sin(2 * kPi * p.hz * t) * Envelope{0.001, 0.0, p.decay}.At(t);
    double shimmer = 0;
    for (int k = 0; k < kWash; ++k)
      shimmer += amp[k] * std::sin(2 * kPi * hz[k] * t + phase[k]) *
                 (1 + 0.35 * std::sin(2 * kPi * beat[k] * t + beat_phase[k]));
    const double n = noise.Next();
    s[i] = 0.55 * bell + (shimmer / std::sqrt(kWash) + 0.5 * sizzle.Step(n)) * wash.At(t) +
           0.8 * stick.At(t) * tick.Step(n);
  }
  return s;
}

// --- tuned percussion -------------------------------------------------------------------

struct Partial {
  double ratio, amp, decay;
};

// Inharmonic partials over `base` Hz, each with its own decay, struck with a short knock.
Samples Struck(double base, const std::vector<Partial>& partials, double knock, uint32_t seed) {
  double end = 0;
  for (const Partial& p : partials) end = std::max(end, Envelope{0.0008, 0.0, p.decay}.End());
  Samples s = Silence(end);
  Noise noise(seed);
  Biquad click = Biquad::BandPass(std::min(base * 3, 9000.0), 1.0);
  const Envelope strike{0.0002, 0.0, 0.003};
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    double v = 0;
    for (const Partial& p : partials)
      v += p.amp * std::sin(2 * kPi * base * p.ratio * t) * Envelope{0.0008, 0.0, p.decay}.At(t);
    s[i] = v + knock * strike.At(t) * click.Step(noise.Next());
  }
  return s;
}

// The orchestral bass drum: a low membrane's inharmonic modes, struck by a soft mallet.
Samples OrchestralDrum() {
  static constexpr Partial kModes[] = {{1.0, 1.0, 0.24},  {1.59, 0.5, 0.17}, {2.14, 0.35, 0.13},
                                       {2.30, 0.25, 0.1}, {2.65, 0.2, 0.08}, {2.92, 0.15, 0.07}};
  constexpr double kHz = 52;
  const Envelope mallet{0.004, 0.0, 0.02};
  Samples s = Silence(Envelope{0.006, 0.0, kModes[0].decay}.End());
  Noise noise(2501);
  Biquad felt = Biquad::LowPass(320, 0.7);
  std::array<double, 6> phase{};
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    const double drop = 1 + 0.04 * Decay(t, 0.06);  // the head slackens after the blow
    double v = 0;
    for (size_t k = 0; k < phase.size(); ++k) {
      phase[k] += 2 * kPi * kHz * kModes[k].ratio * drop / kDrumRate;
      v += kModes[k].amp * std::sin(phase[k]) * Envelope{0.006, 0.0, kModes[k].decay}.At(t);
    }
    s[i] = std::tanh(1.5 * v) + 2.5 * mallet.At(t) * felt.Step(noise.Next());
  }
  return s;
}

// A conga slap: a high head with a sharp slap of noise on top.
Samples Conga() {
  const Envelope head{0.0005, 0.004, 0.07}, slap{0.0003, 0.0, 0.012};
  Samples s = Silence(head.End());
  Noise noise(901);
  Glide tone{420, 340, 0.015};
  Biquad hand = Biquad::BandPass(2200, 0.9);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    s[i] = std::tanh(1.5 * tone.Step(t) * head.At(t)) + 0.9 * slap.At(t) * hand.Step(noise.Next());
  }
  return s;
}

// "Meow": a buzzing voice whose pitch rises and falls while its mouth opens from a nasal
// "m" through "ee" and "a" to a closing "ow".
Samples Cat() {
  constexpr double kLength = 0.62;
  Samples s = Silence(kLength);
  Noise noise(77);
  Biquad f1 = Biquad::BandPass(400, 5), f2 = Biquad::BandPass(2000, 7);
  Biquad f3 = Biquad::BandPass(3200, 8);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double x = Time(i) / kLength;  // 0 .. 1 through the call
    const double pitch =
        480 + 360 * std::sin(kPi * std::pow(x, 0.6)) + 12 * std::sin(2 * kPi * 6 * Time(i));
    phase += 2 * kPi * pitch / kDrumRate;
    double source = 0;  // a glottal buzz: falling harmonics up to the band's top
    for (int h = 1; h * pitch < 10000 && h <= 14; ++h) source += std::sin(h * phase) / h;
    source += 0.08 * noise.Next();
    // The mouth: first and second formants glide m -> ee -> a -> ow.
    const double open = std::sin(kPi * std::min(1.0, x * 1.15));
    const double first = 300 + 650 * open;
    const double second = x < 0.35 ? 1200 + 3000 * x : 2250 - 1500 * (x - 0.35);
    if (i % 32 == 0) {
      f1.RetuneBandPass(first, 5);
      f2.RetuneBandPass(second, 7);
    }
    // Rise over 60 ms, fall away over the last third.
    const double env = std::min(1.0, x / 0.1) * (x < 0.66 ? 1.0 : std::pow((1 - x) / 0.34, 2));
    s[i] = env * (0.08 * source + 1.4 * (0.6 + open) * f1.Step(source) +
                  (0.5 + 0.7 * open) * f2.Step(source) + 0.2 * f3.Step(source));
  }
  return s;
}

// Hands clapping: four quick bursts of band-passed noise and a short room after them.
Samples Clap() {
  const Envelope room{0.001, 0.0, 0.055};
  Samples s = Silence(0.032 + room.End());
  Noise noise(36);
  Biquad band = Biquad::BandPass(1250, 1.6), air = Biquad::BandPass(2600, 1.2);
  static constexpr double kBursts[] = {0.0, 0.009, 0.019, 0.032};
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    double env = 0.8 * room.At(t - kBursts[3]);
    for (double start : kBursts) env = std::max(env, Envelope{0.0004, 0.0, 0.0035}.At(t - start));
    const double n = noise.Next();
    s[i] = (band.Step(n) + 0.5 * air.Step(n)) * env;
  }
  return s;
}

// A shaker: a grain of high noise that swells and falls away.
Samples Shaker() {
  const Envelope grain{0.012, 0.008, 0.03};
  Samples s = Silence(grain.End());
  Noise noise(38);
  Biquad cut1 = Biquad::HighPass(4500, 0.7), cut2 = Biquad::HighPass(4500, 0.7);
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = cut2.Step(cut1.Step(noise.Next())) * grain.At(Time(i));
  return s;
}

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

Drum MakeDrumSamples(int n) {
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
    case 27:
      return {Cat(), -5.0};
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
