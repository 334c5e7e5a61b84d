// The tick's display work, done on the UI thread: the player bar's measure and step fields
// and the view that follows the playing step. The audio thread only publishes the step heard
// (SoundEngine::HeardStep); a display-rate UI timer calls Poll, so the tick never waits for
// the UI.
#pragma once

#include <cstdint>
#include <limits>

#include "core/song_listener.h"
#include "core/song_types.h"

namespace zym {

class SoundEngine;

enum class ScrollMode { kPageAtMeasures, kSmooth };

class PlaybackFollower {
 public:
  // Forget what was shown (call at Play).
  void Reset();
  // Shows `heard` (the step leaving the device, -1 for none yet) through the listener:
  // ShowPlayerPosition(measure, step in measure) when either changed, and ScrollViewTo for
  // the view at each new step heard — to that step with smooth scrolling, else only when a
  // measure start was played since the last call (not one the loop end follows at once),
  // to that measure start; never within 8 ms of the last move at `now_ms`.
  void Show(int32_t heard, const SongInfo& info, ScrollMode mode, uint32_t now_ms,
            SongListener& listener);
  void Poll(const SoundEngine& engine, const SongInfo& info, ScrollMode mode, uint32_t now_ms,
            SongListener& listener);

 private:
  int32_t shown_measure_ = -1;
  int32_t shown_step_ = -1;
  int32_t last_heard_ = -1;
  uint32_t last_move_ms_ = std::numeric_limits<uint32_t>::max();
};

}  // namespace zym
