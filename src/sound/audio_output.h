// The audio output: the default sound device through SDL2, or, when there is none, a clock
// thread that drives the same render into a silent sink at real-time pace so playback still
// advances. UI thread only; the engine must outlive the output.
//
// Idle, the output sleeps: once the engine has had nothing to do for a while the device is
// closed (or the sink's clock stops), so that a quiet editor takes no CPU; the next command
// reopens it at once. It sleeps only after the render has been silent, and a reopened device
// starts from silence, so neither end clicks.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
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
  // Opens nothing yet: the first command that would sound opens the device (or starts the
  // silent sink) as OpenSoundDevice does, so that an editor nobody plays pays neither for the
  // sound libraries nor for a device.
  void OpenOnFirstSound();
  // Stops rendering; the engine then acts on its calls at once again.
  void CloseSoundDevice();
  bool HasDevice() const { return has_device_; }
  bool Running() const { return armed_ || has_device_ || clock_.joinable(); }
  // Open and idle, with the device closed or the sink's clock stopped.
  bool Asleep() const { return asleep_.load(std::memory_order_acquire); }
  // Told on the UI thread once the first opening has found a device or not.
  void SetOpenedHandler(std::function<void(bool has_device)> opened) {
    opened_ = std::move(opened);
  }
  // Tests: sees every block the silent sink renders, on its thread. Set while closed.
  void SetSinkTap(std::function<void(const int16_t*, int)> tap) { tap_ = std::move(tap); }

 private:
  static void OnIdle(void* self);
  void StartSleeping();
  void StopSleeping();
  void Wake();
  void StartClock();
  void StopClock();
  void ClockLoop();
  // The device: opened again after a sleep, with the settings of the first opening. `attach`
  // tells the engine its latency; only the UI thread may.
  bool OpenDevice(bool attach = true);
  // The first opening, attached and with the sleep set: the device, else the silent sink.
  bool OpenFirstDevice();
  // Closed before the first sound: the engine acts on its calls at once again.
  void Disarm();
  void KeeperLoop();

  SoundEngine& engine_;
  uint32_t device_ = 0;  // 0 while asleep
  bool has_device_ = false;
  bool armed_ = false;  // OpenOnFirstSound: attached and asleep, nothing opened yet
  bool sleep_set_ = false;
  std::thread clock_;
  std::atomic<bool> clock_running_{false};
  std::function<void(const int16_t*, int)> tap_;
  std::function<void(bool)> opened_;
  // The sleep: the audio side counts idle turns, the UI side wakes.
  std::atomic<bool> asleep_{false};
  std::atomic<uint32_t> idle_turns_{0};
  std::atomic<uint32_t> wakes_{0};
  std::atomic<bool> keeper_stopping_{false};
  std::thread keeper_;  // closes an idle device (the audio callback may not)
  std::mutex device_mutex_;
};

}  // namespace zym
