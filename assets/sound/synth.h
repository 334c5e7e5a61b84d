// Small deterministic signal helpers shared by the waveform and drum generators.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zym::assets {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr int kDrumRate = 22050;

// A fixed-seed generator so every build makes the same bytes.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
  // Uniform in [-1, 1).
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

 private:
  uint32_t state_;
};

// Two-pole resonant band-pass (state-variable form), stable for the rates we use.
class BandPass {
 public:
  BandPass(double centre_hz, double q, double rate = kDrumRate)
      : f_(2.0 * std::sin(kPi * std::min(centre_hz, rate / 6.0) / rate)), damp_(1.0 / q) {}
  double Step(double in) {
    const double high = in - low_ - damp_ * band_;
    band_ += f_ * high;
    low_ += f_ * band_;
    return band_;
  }

 private:
  double f_, damp_;
  double low_ = 0, band_ = 0;
};

class OnePole {
 public:
  OnePole(double cutoff_hz, double rate = kDrumRate)
      : a_(std::exp(-2.0 * kPi * cutoff_hz / rate)) {}
  double Low(double in) { return state_ = (1.0 - a_) * in + a_ * state_; }
  double High(double in) { return in - Low(in); }

 private:
  double a_;
  double state_ = 0;
};

inline double Decay(double t, double seconds) {
  return std::exp(-t / seconds);
}

// Scales to `peak`, removes any DC and fades the last few milliseconds to silence.
inline void Finish(std::vector<double>& s, double peak = 0.92) {
  if (s.empty()) return;
  double mean = 0;
  for (double v : s) mean += v;
  mean /= static_cast<double>(s.size());
  double max = 1e-9;
  for (double& v : s) {
    v -= mean;
    max = std::max(max, std::abs(v));
  }
  const size_t fade = std::min<size_t>(s.size(), 220);
  for (size_t i = 0; i < s.size(); ++i) {
    double g = peak / max;
    const size_t left = s.size() - i;
    if (left <= fade) g *= static_cast<double>(left - 1) / static_cast<double>(fade);
    s[i] *= g;
  }
}

// Unsigned 8-bit, 128 is silence.
inline std::vector<uint8_t> ToUnsigned8(const std::vector<double>& s) {
  std::vector<uint8_t> out(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const long v = std::lround(128.0 + 127.0 * std::clamp(s[i], -1.0, 1.0));
    out[i] = static_cast<uint8_t>(std::clamp(v, 0L, 255L));
  }
  return out;
}

}  // namespace zym::assets
