// The drums' building blocks: time in samples at the drum rate, envelopes, and the voices
// that synthesise each kind of drum, before they are levelled. Deterministic; run at build
// time by the asset generator.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "synth.h"

namespace zym::assets {

using Samples = std::vector<double>;

// How far below its peak an envelope falls before its sample may end.
inline constexpr double kTailDb = 54;
// Below this the ear hears no more of a decay's length, so the fall quickens to keep the
// samples short (too quiet to hear as a bend in the decay).
inline constexpr double kBendDb = 30;
inline constexpr double kTailSpeedUp = 2.5;

inline double Nepers(double db) {
  return db / 20 * std::log(10.0);
}

inline double Time(size_t i) {
  return static_cast<double>(i) / kDrumRate;
}
inline size_t Count(double seconds) {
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

inline Samples Silence(double seconds) {
  return Samples(Count(seconds), 0.0);
}

// --- kicks and toms ---

struct KickTone {
  double from_hz, to_hz, sweep;  // the pitch drop of the beaten head
  Envelope body;
  double drive;  // saturation of the body: rounder (1) to harder (4)
  double click;  // the beater's knock
  uint32_t seed;
};

Samples Kick(const KickTone& k);
// A tom: a pitched head with its second mode, a shorter drop than a kick and a stick.
Samples Tom(double hz, double decay, uint32_t seed);

// --- snares ---

struct SnareTone {
  double shell_hz;  // the tuned shell, 180 .. 250 Hz
  double shell_decay;
  double shell_mix;
  Envelope wires;  // the snare wires' rattle
  double wire_hz;  // where the rattle is strongest
  double top_hz;   // how far up the rattle reaches
  uint32_t seed;
};

Samples Snare(const SnareTone& k);

// --- metal: hats, cymbals ---

struct HatTone {
  Envelope env;
  double base_hz;  // of the square bank
  double band_hz;  // centre of the metallic band
  double noise_mix;
  uint32_t seed;
};

Samples Hat(const HatTone& k);
// A crash: a bright wash whose top dies away sooner than its body.
Samples Cymbal(double decay, double base_hz, uint32_t seed);
// A reversed cymbal: the wash swells from silence and is choked at its peak.
Samples ReverseCymbal(double swell, uint32_t seed);
// A ride: a bell ping over a shimmering wash of close inharmonic partials.
Samples Ride();

// --- tuned and small percussion ---

struct Partial {
  double ratio, amp, decay;
};

// Inharmonic partials over `base` Hz, each with its own decay, struck with a short knock.
Samples Struck(double base, const std::vector<Partial>& partials, double knock, uint32_t seed);
// The orchestral bass drum: a low membrane's inharmonic modes, struck by a soft mallet.
Samples OrchestralDrum();
// A conga slap: a high head with a sharp slap of noise on top.
Samples Conga();
// "Meow": a buzzing voice whose pitch rises and falls through gliding formants.
Samples Cat();
// Hands clapping: four quick bursts of band-passed noise and a short room after them.
Samples Clap();
// A shaker: a grain of high noise that swells and falls away.
Samples Shaker();

}  // namespace zym::assets
