// The audio output: the default sound device through SDL2, or, when there is none, a clock
// thread that drives the same render into a silent sink at real-time pace so playback still
// advances. UI thread only; the engine must outlive the output.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "sound/sound_engine.h"

namespace zym {

inline constexpr int kOutputBlockFrames = 512;

class AudioOutput {
 public:
  explicit AudioOutput(SoundEngine& engine) : engine_(engine) {}
  ~AudioOutput() { CloseSoundDevice(); }
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Opens the default device (48 kHz stereo, 512-frame blocks or what the device gives) and
  // starts rendering. True with a real device; false when the silent sink runs instead.
  bool OpenSoundDevice();
  // Stops rendering; the engine then acts on its calls at once again.
  void CloseSoundDevice();
  bool HasDevice() const { return device_ != 0; }
  bool Running() const { return device_ != 0 || clock_.joinable(); }

 private:
  void StartClock();
  void StopClock();
  void ClockLoop();

  SoundEngine& engine_;
  uint32_t device_ = 0;
  std::thread clock_;
  std::atomic<bool> clock_running_{false};
};

}  // namespace zym
