// Builds without SDL2: there is never a device, the silent sink keeps playback going.
#include <utility>

#include "sound/audio_output.h"

namespace zym {

bool AudioOutput::OpenDevice(bool) {
  return false;
}

void AudioOutput::KeeperLoop() {}

bool AudioOutput::OpenSoundDevice() {
  return OpenFirstDevice();
}

bool AudioOutput::OpenFirstDevice() {
  asleep_.store(false, std::memory_order_release);
  StartClock();
  if (opened_) opened_(false);
  return false;
}

void AudioOutput::CloseSoundDevice() {
  if (std::exchange(armed_, false)) {
    engine_.DetachOutput();
    StopSleeping();
  }
  StopClock();
}

}  // namespace zym
