#include "audio_file/loudness.h"

#include <cmath>

#include "audio_file/audio_module.h"

namespace zym {

// The meter lives in the audio module; without it nothing is measured, and the export, which
// needs the module for its encoder too, says why before it renders.
struct LoudnessMeter::State {
  const AudioModule* module = LoadedAudioModule();
  void* meter = nullptr;
  ~State() {
    if (meter) module->free_meter(meter);
  }
};

LoudnessMeter::LoudnessMeter(int rate) : state_(std::make_unique<State>()) {
  if (state_->module) state_->meter = state_->module->new_meter(rate);
}

LoudnessMeter::~LoudnessMeter() = default;

void LoudnessMeter::Add(std::span<const float> samples) {
  if (state_->meter) state_->module->add_frames(state_->meter, samples.data(), samples.size() / 2);
}

double LoudnessMeter::Integrated() const {
  return state_->meter ? state_->module->integrated(state_->meter) : -HUGE_VAL;
}

double LoudnessMeter::TruePeak() const {
  return state_->meter ? state_->module->true_peak(state_->meter) : 0.0;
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
