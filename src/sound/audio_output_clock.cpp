// The silent sink: renders blocks on its own thread at the pace the device would ask for, and
// the sleep that both outputs share.
#include <chrono>
#include <utility>

#include "sound/audio_output.h"

namespace zym {

void AudioOutput::OnIdle(void* self) {
  auto* output = static_cast<AudioOutput*>(self);
  output->idle_turns_.fetch_add(1, std::memory_order_release);
  output->idle_turns_.notify_one();
}

void AudioOutput::StartSleeping() {
  // Also reached from inside the wake handler (a device gone at its reopening): keep it.
  if (sleep_set_) return;
  sleep_set_ = true;
  engine_.SetSleepHandlers(
      &AudioOutput::OnIdle, [this] { Wake(); }, this);
}

void AudioOutput::StopSleeping() {
  sleep_set_ = false;
  engine_.SetSleepHandlers(nullptr, nullptr, nullptr);
  asleep_.store(false, std::memory_order_release);
}

void AudioOutput::OpenOnFirstSound() {
  if (Running()) return;
  engine_.AttachOutput(kOutputBlockFrames);
  StartSleeping();
  asleep_.store(true, std::memory_order_release);
  armed_ = true;
}

void AudioOutput::Disarm() {
  if (!std::exchange(armed_, false)) return;
  engine_.DetachOutput();
  StopSleeping();
}

void AudioOutput::Wake() {
  // The command was queued before: either the sleeper sees it, or this sees the sleep.
  std::atomic_thread_fence(std::memory_order_seq_cst);
  if (std::exchange(armed_, false)) {
    OpenFirstDevice();
    return;
  }
  if (clock_.joinable()) {
    wakes_.fetch_add(1, std::memory_order_release);
    wakes_.notify_one();
    return;
  }
  if (!asleep_.load(std::memory_order_acquire)) return;
  std::lock_guard lock(device_mutex_);
  if (asleep_.load(std::memory_order_acquire) && !OpenDevice()) {
    // The device went away while it slept: play on silently.
    asleep_.store(false, std::memory_order_release);
    has_device_ = false;
    StartClock();
  }
}

void AudioOutput::StartClock() {
  if (clock_.joinable()) return;
  engine_.AttachOutput(kOutputBlockFrames);
  StartSleeping();
  clock_running_.store(true, std::memory_order_release);
  clock_ = std::thread([this] { ClockLoop(); });
}

void AudioOutput::StopClock() {
  if (!clock_.joinable()) return;
  clock_running_.store(false, std::memory_order_release);
  wakes_.fetch_add(1, std::memory_order_release);
  wakes_.notify_one();
  clock_.join();
  engine_.DetachOutput();
  StopSleeping();
}

void AudioOutput::ClockLoop() {
  using Clock = std::chrono::steady_clock;
  int16_t block[2 * kOutputBlockFrames];
  const auto period =
      std::chrono::nanoseconds(1'000'000'000LL * kOutputBlockFrames / engine_.OutputRate());
  auto next = Clock::now();
  while (clock_running_.load(std::memory_order_acquire)) {
    if (engine_.Idle()) {
      const uint32_t seen = wakes_.load(std::memory_order_acquire);
      asleep_.store(true, std::memory_order_seq_cst);
      std::atomic_thread_fence(std::memory_order_seq_cst);
      if (!engine_.CommandsPending() && clock_running_.load(std::memory_order_acquire))
        wakes_.wait(seen, std::memory_order_acquire);
      asleep_.store(false, std::memory_order_release);
      // A device reopened asks for its first block at once.
      next = Clock::now();
      if (!engine_.CommandsPending()) continue;
    }
    engine_.RenderS16(block, kOutputBlockFrames);
    if (tap_) tap_(block, kOutputBlockFrames);
    next += period;
    std::this_thread::sleep_until(next);
  }
}

}  // namespace zym
