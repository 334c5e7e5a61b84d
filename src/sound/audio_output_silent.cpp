// Builds without SDL2: there is never a device, the silent sink keeps playback going.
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
  Disarm();
  StopClock();
}

}  // namespace zym
