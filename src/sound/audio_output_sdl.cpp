// The sound device through SDL2: the only file of the engine that knows SDL.
#include <SDL.h>
#include <dlfcn.h>

#include "sound/audio_output.h"

namespace zym {

namespace {

void Callback(void* user, Uint8* stream, int bytes) {
  static_cast<SoundEngine*>(user)->RenderS16(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

// SDL2 is loaded when a device is first opened, not with the program: it brings some twenty
// libraries (its video, Wayland and sound-server backends) that a start would otherwise map
// and relocate before the window could be shown.
struct Sdl {
  decltype(&SDL_SetHint) SetHint = nullptr;
  decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
  decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
  decltype(&SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
  decltype(&SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
  decltype(&SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
};

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// Null where SDL2 cannot be loaded: the silent sink plays instead. Kept for the process.
const Sdl* LoadedSdl() {
  static const Sdl* const loaded = []() -> const Sdl* {
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    static Sdl sdl;
    const bool found = Find(library, "SDL_SetHint", sdl.SetHint) &&
                       Find(library, "SDL_InitSubSystem", sdl.InitSubSystem) &&
                       Find(library, "SDL_QuitSubSystem", sdl.QuitSubSystem) &&
                       Find(library, "SDL_OpenAudioDevice", sdl.OpenAudioDevice) &&
                       Find(library, "SDL_PauseAudioDevice", sdl.PauseAudioDevice) &&
                       Find(library, "SDL_CloseAudioDevice", sdl.CloseAudioDevice);
    return found ? &sdl : nullptr;
  }();
  return loaded;
}

}  // namespace

bool AudioOutput::OpenDevice(bool attach) {
  SDL_AudioSpec want{};
  want.freq = engine_.OutputRate();
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kOutputBlockFrames;
  want.callback = Callback;
  want.userdata = &engine_;
  SDL_AudioSpec have{};
  const Sdl& sdl = *LoadedSdl();  // loaded before a first open
  // SDL converts to the device's own format and rate; the render stays at ours.
  const SDL_AudioDeviceID id = sdl.OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) return false;
  device_ = id;
  // The engine stays attached through a sleep; the UI side tells it the new device's latency.
  if (attach) engine_.AttachOutput(have.samples);
  asleep_.store(false, std::memory_order_release);
  sdl.PauseAudioDevice(id, 0);
  return true;
}

bool AudioOutput::OpenSoundDevice() {
  if (Running()) return HasDevice();
  // From here on the engine's calls go through its ring, before any callback can run.
  engine_.AttachOutput(kOutputBlockFrames);
  StartSleeping();
  return OpenFirstDevice();
}

bool AudioOutput::OpenFirstDevice() {
  const Sdl* sdl = LoadedSdl();
  // SDL would otherwise take SIGINT and SIGTERM for a quit event that nobody reads; the
  // program decides what those signals do.
  if (sdl) sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (sdl && sdl->InitSubSystem(SDL_INIT_AUDIO) == 0) {
    std::lock_guard lock(device_mutex_);
    if (OpenDevice()) {
      has_device_ = true;
      keeper_stopping_.store(false, std::memory_order_release);
      keeper_ = std::thread([this] { KeeperLoop(); });
      if (opened_) opened_(true);
      return true;
    }
    sdl->QuitSubSystem(SDL_INIT_AUDIO);
  }
  asleep_.store(false, std::memory_order_release);
  StartClock();
  if (opened_) opened_(false);
  return false;
}

void AudioOutput::KeeperLoop() {
  for (;;) {
    const uint32_t seen = idle_turns_.load(std::memory_order_acquire);
    if (keeper_stopping_.load(std::memory_order_acquire)) return;
    {
      std::lock_guard lock(device_mutex_);
      if (device_ != 0 && engine_.Idle() && !engine_.CommandsPending()) {
        // Returns after the last callback has finished.
        LoadedSdl()->CloseAudioDevice(device_);
        device_ = 0;
        asleep_.store(true, std::memory_order_seq_cst);
        std::atomic_thread_fence(std::memory_order_seq_cst);
        // A command queued while the device closed found it still open: serve it.
        // On failure it stays asleep: the next wake plays on silently.
        if (engine_.CommandsPending()) OpenDevice(false);
      }
    }
    idle_turns_.wait(seen, std::memory_order_acquire);
  }
}

void AudioOutput::CloseSoundDevice() {
  Disarm();
  if (keeper_.joinable()) {
    keeper_stopping_.store(true, std::memory_order_release);
    idle_turns_.fetch_add(1, std::memory_order_release);
    idle_turns_.notify_one();
    keeper_.join();
  }
  if (has_device_) {
    std::lock_guard lock(device_mutex_);
    const Sdl& sdl = *LoadedSdl();  // has_device_: it was loaded
    if (device_ != 0) sdl.CloseAudioDevice(device_);
    device_ = 0;
    has_device_ = false;
    engine_.DetachOutput();
    StopSleeping();
    sdl.QuitSubSystem(SDL_INIT_AUDIO);
  }
  StopClock();
}

}  // namespace zym
