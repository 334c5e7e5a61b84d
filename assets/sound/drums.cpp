// The 42 drum sounds and the two metronome clicks, synthesised at 22,050 Hz: pitched sines
// with falling pitch for kicks and toms, filtered noise for snares, hats and cymbals, a few
// inharmonic partials for bells and rides, and a formant sweep for the cat.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "synth.h"

#include "core/le_bytes.h"
namespace zym::assets {

namespace {

using Samples = std::vector<double>;

Samples Silence(double seconds) {
  return Samples(static_cast<size_t>(seconds * kDrumRate), 0.0);
}
double Time(size_t i) {
  return static_cast<double>(i) / kDrumRate;
}

// A sine whose pitch falls from `from` to `to` Hz, with a noise click at the start.
Samples Kick(double seconds, double from, double to, double sweep, double decay, double click,
             uint32_t seed) {
  Samples s = Silence(seconds);
  Noise noise(seed);
  OnePole lp(3000);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    const double f = to + (from - to) * Decay(t, sweep);
    phase += 2 * kPi * f / kDrumRate;
    const double body = std::sin(phase) * Decay(t, decay);
    s[i] = std::tanh(1.6 * body) + click * lp.Low(noise.Next()) * Decay(t, 0.004);
  }
  return s;
}

Samples Snare(double seconds, double tone, double noise_decay, double tone_mix, double colour,
              uint32_t seed) {
  Samples s = Silence(seconds);
  Noise noise(seed);
  BandPass band(colour, 0.8);
  OnePole hp(600);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    phase += 2 * kPi * tone * (1.0 + 0.5 * Decay(t, 0.01)) / kDrumRate;
    const double n = hp.High(band.Step(noise.Next()) + 0.4 * noise.Next());
    s[i] = tone_mix * std::sin(phase) * Decay(t, 0.05) + n * Decay(t, noise_decay);
  }
  return s;
}

Samples Tom(double seconds, double pitch, double decay, uint32_t seed) {
  Samples s = Kick(seconds, pitch * 1.8, pitch, 0.03, decay, 0.3, seed);
  return s;
}

// Metal: a few square-ish partials at inharmonic ratios through noise, high-passed.
Samples Metal(double seconds, double decay, double cutoff, double noise_mix, uint32_t seed,
              double attack = 0.0) {
  static constexpr double kRatios[] = {1.0, 1.342, 1.2312, 1.6532, 1.9523, 2.1523};
  Samples s = Silence(seconds);
  Noise noise(seed);
  OnePole hp1(cutoff), hp2(cutoff);
  double phase[6] = {};
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    double m = 0;
    for (int k = 0; k < 6; ++k) {
      phase[k] += 2 * kPi * 330.0 * kRatios[k] / kDrumRate;
      m += std::sin(phase[k]) > 0 ? 1.0 : -1.0;
    }
    const double x = hp2.High(hp1.High(m / 6.0 + noise_mix * noise.Next()));
    const double env = attack > 0 ? (1 - Decay(t, attack)) * Decay(t, decay) : Decay(t, decay);
    s[i] = x * env;
  }
  return s;
}

Samples Partials(double seconds, double base, const std::vector<std::pair<double, double>>& p,
                 double decay) {
  Samples s = Silence(seconds);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    double v = 0;
    for (size_t k = 0; k < p.size(); ++k)
      v += p[k].second * std::sin(2 * kPi * base * p[k].first * t) *
           Decay(t, decay / (1.0 + 0.6 * static_cast<double>(k)));
    s[i] = v * (1 - Decay(t, 0.002));
  }
  return s;
}

Samples Cat() {
  // "mi-aa-ow": the pitch rises and falls while a formant glides from bright to dark.
  Samples s = Silence(0.62);
  Noise noise(77);
  BandPass f1(700, 4), f2(1800, 6);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i) / 0.62;
    const double pitch = 520 + 320 * std::sin(kPi * std::pow(t, 0.7)) + 6 * std::sin(40 * t);
    phase += 2 * kPi * pitch / kDrumRate;
    double src = 0;
    for (int h = 1; h <= 10; ++h) src += std::sin(h * phase) / h;
    src += 0.05 * noise.Next();
    const double env = std::sin(kPi * std::min(1.0, t * 1.05)) * (t < 0.08 ? t / 0.08 : 1.0);
    const double open = std::sin(kPi * t);
    s[i] = env * (0.4 * src + (0.8 + open) * f1.Step(src) + (0.3 + 0.6 * open) * f2.Step(src));
  }
  return s;
}

Samples Clap() {
  Samples s = Silence(0.32);
  Noise noise(36);
  BandPass band(1200, 1.2);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    double env = Decay(t - 0.03, 0.07) * (t >= 0.03 ? 1 : 0);
    for (int k = 0; k < 3; ++k) {
      const double start = 0.01 * k;
      if (t >= start && t < start + 0.01) env = std::max(env, Decay(t - start, 0.003));
    }
    s[i] = band.Step(noise.Next()) * env;
  }
  return s;
}

Samples Shaker() {
  Samples s = Silence(0.14);
  Noise noise(38);
  OnePole hp1(4000), hp2(4000);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    const double env = (1 - Decay(t, 0.015)) * Decay(t, 0.03);
    s[i] = hp2.High(hp1.High(noise.Next())) * env;
  }
  return s;
}

Samples Reverse(Samples s) {
  Samples r(s.rbegin(), s.rend());
  // Cut the sudden stop a little so the swell ends on its peak, not on a click.
  for (size_t i = 0; i < 64 && i < r.size(); ++i)
    r[r.size() - 1 - i] *= static_cast<double>(i) / 64;
  return r;
}

Samples Mix(Samples a, const Samples& b, double gain) {
  if (b.size() > a.size()) a.resize(b.size(), 0.0);
  for (size_t i = 0; i < b.size(); ++i) a[i] += gain * b[i];
  return a;
}

Samples MakeDrumSamples(int n) {
  switch (n) {
    case 0:
      return Kick(0.42, 160, 48, 0.035, 0.16, 0.5, 1);  // Bass01
    case 1:
      return Kick(0.36, 220, 55, 0.02, 0.12, 0.8, 2);  // Bass02
    case 2:
      return Snare(0.28, 185, 0.07, 0.7, 2500, 3);  // Snare01
    case 3:
      return Snare(0.24, 220, 0.05, 0.5, 4000, 4);  // Snare02
    case 4:
      return Tom(0.45, 110, 0.16, 5);  // Tom01
    case 5:
      return Metal(0.07, 0.018, 7000, 0.8, 6);  // HiClose
    case 6:
      return Metal(0.45, 0.15, 7000, 0.8, 7);  // HiOpen
    case 7:
      return Metal(1.8, 0.55, 4000, 1.6, 8);  // Crash
    case 8:
      return Kick(0.22, 520, 330, 0.01, 0.06, 0.2, 9);  // Per01: a conga slap
    case 9:
      return Partials(0.12, 900, {{1, 1}, {2.4, 0.5}}, 0.03);  // Per02: woodblock
    case 10:
      return Kick(0.5, 120, 42, 0.05, 0.2, 0.3, 11);  // Bass03
    case 11:
      return Tom(0.45, 150, 0.14, 12);  // Tom02
    case 12:
      return Kick(0.6, 95, 38, 0.08, 0.25, 0.2, 13);  // Bass04
    case 13:
      return Kick(0.3, 300, 60, 0.012, 0.09, 1.0, 14);  // Bass05
    case 14:
      return Snare(0.3, 160, 0.1, 0.9, 1800, 15);  // Snare03
    case 15:
      return Snare(0.18, 250, 0.035, 0.4, 5000, 16);  // Snare04
    case 16:
      return Metal(0.06, 0.012, 9000, 0.5, 17);  // HiClose02
    case 17:
      return Metal(0.5, 0.2, 9000, 0.5, 18);  // HiOpen02
    case 18:
      return Metal(0.09, 0.025, 5500, 1.2, 19);  // HiClose03
    case 19:
      return Metal(0.6, 0.25, 5500, 1.2, 20);  // HiOpen03
    case 20:
      return Metal(2.0, 0.7, 3000, 2.0, 21);  // Crash02
    case 21:
      return Reverse(Metal(1.2, 0.4, 4000, 1.6, 22));  // RevSym01
    case 22:
      return Mix(Metal(1.5, 0.6, 6000, 0.3, 23),  // Ride01
                 Partials(1.5, 2400, {{1, 0.5}, {1.47, 0.3}}, 0.4), 0.6);
    case 23:
      return Tom(0.5, 85, 0.18, 24);  // Tom03
    case 24:
      return Tom(0.35, 200, 0.12, 25);  // Tom04
    case 25:
      return Mix(Kick(1.2, 90, 62, 0.1, 0.4, 0.1, 26),  // OrcDrm01
                 Snare(1.2, 62, 0.25, 0.0, 300, 27), 0.4);
    case 26:
      return Partials(1.2, 880, {{1, 1}, {2.76, 0.6}, {5.4, 0.4}, {8.93, 0.25}}, 0.5);
    case 27:
      return Cat();
    case 28:
      return Kick(0.4, 180, 50, 0.025, 0.14, 0.6, 29);  // Bass06
    case 29:
      return Kick(0.7, 70, 35, 0.1, 0.3, 0.15, 30);  // Bass07
    case 30:
      return Snare(0.22, 200, 0.06, 0.6, 3000, 31);  // Snare05
    case 31:
      return Snare(0.35, 175, 0.12, 0.3, 2200, 32);  // Snare06
    case 32:
      return Snare(0.2, 300, 0.04, 0.8, 6000, 33);  // Snare07
    case 33:
      return Tom(0.3, 260, 0.1, 34);  // Tom05
    case 34:
      return Metal(0.4, 0.13, 8000, 1.0, 35);  // HiOpen04
    case 35:
      return Metal(0.05, 0.01, 8000, 1.0, 36);  // HiClose04
    case 36:
      return Clap();  // Clap01
    case 37:
      return Partials(0.08, 2500, {{1, 1}, {1.9, 0.2}}, 0.025);  // Pesi01: claves
    case 38:
      return Shaker();  // Quick01
    case 39:
      return Kick(0.38, 250, 45, 0.03, 0.13, 0.7, 40);  // Bass08
    case 40:
      return Snare(0.26, 210, 0.08, 0.5, 3500, 41);  // Snare08
    default:
      return Metal(0.08, 0.02, 10000, 0.6, 42);  // HiClose05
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
  const std::vector<uint8_t> data = ToUnsigned8([&] {
    Samples s = MakeDrumSamples(n);
    Finish(s);
    return s;
  }());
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
  Samples s = Silence(0.05);
  const double f = measure ? 1760 : 1175;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = Time(i);
    s[i] = std::sin(2 * kPi * f * t) * Decay(t, 0.008) * (1 - Decay(t, 0.0005));
  }
  Finish(s, measure ? 0.9 : 0.6);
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
