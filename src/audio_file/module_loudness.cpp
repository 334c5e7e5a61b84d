// The module's loudness meter: libebur128, integrated loudness and true peak of stereo frames.
#include <ebur128.h>

#include <algorithm>
#include <cmath>

#include "audio_file/module_parts.h"

namespace zym {
namespace {

// Fills the module table's meter entries with libebur128 calls. A meter travels as a void pointer:
// new_meter makes it, the other entries cast it back, and free_meter ends it.
ebur128_state* Meter(void* m) {
  return static_cast<ebur128_state*>(m);
}

double Integrated(void* m) {
  double lufs = -HUGE_VAL;
  if (ebur128_loudness_global(Meter(m), &lufs) != EBUR128_SUCCESS) return -HUGE_VAL;
  return lufs;
}

double TruePeak(void* m) {
  double most = 0;
  for (unsigned c = 0; c < 2; ++c) {
    // The louder channel wins: peaks of 0.3 and 0.8 give 0.8. A channel whose query fails adds
    // nothing.
    double peak = 0;
    if (ebur128_true_peak(Meter(m), c, &peak) == EBUR128_SUCCESS) most = std::max(most, peak);
  }
  return most;
}

}  // namespace

void AddMeter(AudioModule& module) {
  module.new_meter = [](int rate) -> void* {
    return ebur128_init(2, static_cast<unsigned long>(std::max(1, rate)),
                        EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
  };
  module.free_meter = [](void* m) {
    ebur128_state* state = Meter(m);
    // The library nulls the pointer it is given, here a local copy; the caller's own still holds
    // the old address.
    ebur128_destroy(&state);
  };
  module.add_frames = [](void* m, const float* samples, size_t frames) {
    ebur128_add_frames_float(Meter(m), samples, frames);
  };
  module.integrated = Integrated;
  module.true_peak = TruePeak;
}

}  // namespace zym
