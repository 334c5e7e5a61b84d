// The drum voices: sines with falling pitch for kicks and toms, a tuned shell under filtered
// noise for snares, banks of inharmonic square waves for hats and cymbals, inharmonic partials
// for bells and the ride, and a glottal buzz through gliding formants for the cat.
#include "drum_voices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zym::assets {

namespace {

// A sine whose pitch glides from `from` to `to` Hz with time constant `sweep`.
struct Glide {
  double from, to, sweep;
  double phase = 0;
  double Step(double t) {
    phase += 2 * kPi * (to + (from - to) * Decay(t, sweep)) / kDrumRate;
    return std::sin(phase);
  }
};

}  // namespace

// --- kicks and toms ---------------------------------------------------------------------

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

namespace {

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

}  // namespace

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
  struct Ping {
    double hz, amp, decay;
  };
  static constexpr Ping kBell[] = {{587, 0.5, 0.5},   {1231, 0.8, 0.45}, {1873, 0.55, 0.4},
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
    for (const Ping& p : kBell)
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

}  // namespace zym::assets
