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

// A second-order filter (the usual bilinear-transform designs), stable up to just below the
// Nyquist frequency, so hats and cymbals can be shaped near the top of the 22,050 Hz band.
class Biquad {
 public:
  static Biquad LowPass(double hz, double q, double rate = kDrumRate) {
    const Terms t(hz, q, rate);
    return Biquad((1 - t.cos) / 2, 1 - t.cos, (1 - t.cos) / 2, t);
  }
  static Biquad HighPass(double hz, double q, double rate = kDrumRate) {
    const Terms t(hz, q, rate);
    return Biquad((1 + t.cos) / 2, -(1 + t.cos), (1 + t.cos) / 2, t);
  }
  // Unity gain at the centre.
  static Biquad BandPass(double hz, double q, double rate = kDrumRate) {
    const Terms t(hz, q, rate);
    return Biquad(t.alpha, 0, -t.alpha, t);
  }
  // Moves the centre of a band-pass while it runs (formant glides), keeping its state.
  void RetuneBandPass(double hz, double q, double rate = kDrumRate) {
    const Terms t(hz, q, rate);
    *this = Biquad(t.alpha, 0, -t.alpha, t, x1_, x2_, y1_, y2_);
  }
  double Step(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  struct Terms {
    Terms(double hz, double q, double rate) {
      const double w = 2 * kPi * std::clamp(hz, 1.0, rate * 0.49) / rate;
      cos = std::cos(w);
      alpha = std::sin(w) / (2 * q);
    }
    double cos, alpha;
  };
  Biquad(double b0, double b1, double b2, const Terms& t, double x1 = 0, double x2 = 0,
         double y1 = 0, double y2 = 0)
      : b0_(b0 / (1 + t.alpha)),
        b1_(b1 / (1 + t.alpha)),
        b2_(b2 / (1 + t.alpha)),
        a1_(-2 * t.cos / (1 + t.alpha)),
        a2_((1 - t.alpha) / (1 + t.alpha)),
        x1_(x1),
        x2_(x2),
        y1_(y1),
        y2_(y2) {}
  double b0_, b1_, b2_, a1_, a2_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

class OnePole {
 public:
  explicit OnePole(double cutoff_hz, double rate = kDrumRate)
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
