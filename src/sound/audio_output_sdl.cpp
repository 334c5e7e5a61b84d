// The sound device through SDL2: the only file of the engine that knows SDL.
#include <SDL.h>

#include "sound/audio_output.h"

namespace zym {

namespace {

void Callback(void* user, Uint8* stream, int bytes) {
  static_cast<SoundEngine*>(user)->RenderS16(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

}  // namespace

bool AudioOutput::OpenSoundDevice() {
  if (Running()) return HasDevice();
  // SDL would otherwise take SIGINT and SIGTERM for a quit event that nobody reads; the
  // program decides what those signals do.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec want{};
    want.freq = engine_.OutputRate();
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kOutputBlockFrames;
    want.callback = Callback;
    want.userdata = &engine_;
    SDL_AudioSpec have{};
    // From here on the engine's calls go through its ring, before any callback can run.
    engine_.AttachOutput(kOutputBlockFrames);
    // SDL converts to the device's own format and rate; the render stays at ours.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id != 0) {
      device_ = id;
      engine_.AttachOutput(have.samples);
      SDL_PauseAudioDevice(id, 0);
      return true;
    }
    engine_.DetachOutput();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  StartClock();
  return false;
}

void AudioOutput::CloseSoundDevice() {
  if (device_ != 0) {
    // Returns after the last callback has finished.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    engine_.DetachOutput();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  StopClock();
}

}  // namespace zym
