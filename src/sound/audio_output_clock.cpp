// The silent sink: renders blocks on its own thread at the pace the device would ask for.
#include <chrono>

#include "sound/audio_output.h"

namespace zym {

void AudioOutput::StartClock() {
  if (clock_.joinable()) return;
  engine_.AttachOutput(kOutputBlockFrames);
  clock_running_.store(true, std::memory_order_release);
  clock_ = std::thread([this] { ClockLoop(); });
}

void AudioOutput::StopClock() {
  if (!clock_.joinable()) return;
  clock_running_.store(false, std::memory_order_release);
  clock_.join();
  engine_.DetachOutput();
}

void AudioOutput::ClockLoop() {
  using Clock = std::chrono::steady_clock;
  int16_t block[2 * kOutputBlockFrames];
  const auto period =
      std::chrono::nanoseconds(1'000'000'000LL * kOutputBlockFrames / engine_.OutputRate());
  auto next = Clock::now();
  while (clock_running_.load(std::memory_order_acquire)) {
    engine_.RenderS16(block, kOutputBlockFrames);
    next += period;
    std::this_thread::sleep_until(next);
  }
}

}  // namespace zym
