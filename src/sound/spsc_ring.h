// A fixed-size lock-free ring for one producer thread and one consumer thread. Neither side
// allocates, locks or waits: a full ring refuses the push, an empty one the pop.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>

namespace zym {

template <typename T, size_t N>
class SpscRing {
  static_assert((N & (N - 1)) == 0, "N must be a power of two");

 public:
  // Producer side.
  bool Push(const T& value) {
    const size_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) == N) return false;
    items_[head & (N - 1)] = value;
    head_.store(head + 1, std::memory_order_release);
    return true;
  }
  // Consumer side.
  std::optional<T> Pop() {
    const size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire)) return std::nullopt;
    T value = items_[tail & (N - 1)];
    tail_.store(tail + 1, std::memory_order_release);
    return value;
  }
  // Either side, or a third thread that only looks: nothing waits to be popped.
  bool Empty() const {
    return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_acquire);
  }

 private:
  std::array<T, N> items_{};
  alignas(64) std::atomic<size_t> head_{0};
  alignas(64) std::atomic<size_t> tail_{0};
};

}  // namespace zym
