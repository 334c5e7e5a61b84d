// Replaces operator new and delete to count what happens inside a RealtimeScope: include it in
// exactly one source file of a test program, which then checks the two counters.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

#include "sound/realtime_guard.h"

namespace {
std::atomic<int> realtime_allocations{0};
std::atomic<int> realtime_frees{0};
}  // namespace

// The replacements below pair malloc with free; GCC cannot see that they replace each other.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  if (zym::InRealtimeScope()) realtime_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  if (p && zym::InRealtimeScope()) realtime_frees.fetch_add(1, std::memory_order_relaxed);
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  if (p && zym::InRealtimeScope()) realtime_frees.fetch_add(1, std::memory_order_relaxed);
  std::free(p);
}
