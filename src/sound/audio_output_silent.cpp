// Builds without SDL2: there is never a device, the silent sink keeps playback going.
#include "sound/audio_output.h"

namespace zym {

bool AudioOutput::OpenDevice(bool) {
  return false;
}

void AudioOutput::KeeperLoop() {}

bool AudioOutput::OpenSoundDevice() {
  StartClock();
  return false;
}

void AudioOutput::CloseSoundDevice() {
  StopClock();
}

}  // namespace zym
