#include "audio_file/loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>

namespace zym {

struct LoudnessMeter::State {
  ebur128_state* meter = nullptr;
  ~State() {
    if (meter) ebur128_destroy(&meter);
  }
};

LoudnessMeter::LoudnessMeter(int rate) : state_(std::make_unique<State>()) {
  state_->meter = ebur128_init(2, static_cast<unsigned long>(std::max(1, rate)),
                               EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
}

LoudnessMeter::~LoudnessMeter() = default;

void LoudnessMeter::Add(std::span<const float> samples) {
  if (state_->meter) ebur128_add_frames_float(state_->meter, samples.data(), samples.size() / 2);
}

double LoudnessMeter::Integrated() const {
  double lufs = -HUGE_VAL;
  if (!state_->meter || ebur128_loudness_global(state_->meter, &lufs) != EBUR128_SUCCESS)
    return -HUGE_VAL;
  return lufs;
}

double LoudnessMeter::TruePeak() const {
  double most = 0;
  for (unsigned c = 0; state_->meter && c < 2; ++c) {
    double peak = 0;
    if (ebur128_true_peak(state_->meter, c, &peak) == EBUR128_SUCCESS) most = std::max(most, peak);
  }
  return most;
}

double NormalisingGain(const LoudnessMeter& meter, double target_lufs, double ceiling_dbtp) {
  const double lufs = meter.Integrated();
  const double peak = meter.TruePeak();
  if (!std::isfinite(lufs) || peak <= 0) return 1.0;
  const double gain = std::pow(10.0, (target_lufs - lufs) / 20.0);
  // A little under the ceiling: the file's rounding and another meter's oversampling differ.
  const double most = std::pow(10.0, (ceiling_dbtp - 0.05) / 20.0) / peak;
  return std::min(gain, most);
}

}  // namespace zym
