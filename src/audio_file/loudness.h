// Integrated loudness (ITU-R BS.1770 with its gating) and true peak of stereo float samples,
// through libebur128, and the one gain that brings a render to a loudness under a peak
// ceiling. Any thread; one meter per thread.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

namespace zym {

inline constexpr double kTruePeakCeiling = -1.0;  // dBTP

class LoudnessMeter {
 public:
  explicit LoudnessMeter(int rate);
  ~LoudnessMeter();
  LoudnessMeter(const LoudnessMeter&) = delete;
  LoudnessMeter& operator=(const LoudnessMeter&) = delete;

  // Interleaved stereo frames.
  void Add(std::span<const float> samples);
  // LUFS; -inf for silence.
  double Integrated() const;
  // The highest true peak of either channel, as a linear amplitude.
  double TruePeak() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The gain that takes what `meter` measured to `target_lufs`, lowered where the true peak
// would pass `ceiling_dbtp`; 1 for silence.
double NormalisingGain(const LoudnessMeter& meter, double target_lufs,
                       double ceiling_dbtp = kTruePeakCeiling);

}  // namespace zym
