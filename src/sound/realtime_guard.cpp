/*
 * Counts scopes per thread, so leaving a nested one keeps the mark.
 */
#include "sound/realtime_guard.h"

namespace zym {

namespace {
thread_local int depth = 0;
}

RealtimeScope::RealtimeScope() {
  ++depth;
}
RealtimeScope::~RealtimeScope() {
  --depth;
}
bool InRealtimeScope() {
  return depth > 0;
}

}  // namespace zym
