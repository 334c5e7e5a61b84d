// Marks the audio render as real-time code: it must never allocate, free, lock or wait.
// Debug and test builds can check the mark (a test's operator new fails inside it).
#pragma once

namespace zym {

class RealtimeScope {
 public:
  RealtimeScope();
  ~RealtimeScope();
  RealtimeScope(const RealtimeScope&) = delete;
  RealtimeScope& operator=(const RealtimeScope&) = delete;
};

// True on a thread that is inside a RealtimeScope.
bool InRealtimeScope();

}  // namespace zym
