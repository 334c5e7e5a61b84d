// Where a game-ready loop lies in a long render of a song: the intro (step 0 to the loop
// start) once, then one loop that, replayed, equals the long render's loops from there on.
// A loop begins with what rings on from the loop before it (releases, one-shots, the
// limiter's state), so the first loop differs from the rest; from the second on, each equals
// the next once the sound at the loop end is the same every time. The plan renders loops
// until one equals the two after it, sample for sample. Caller's thread; allocates.
#pragma once

#include <cstdint>

#include "core/song_data.h"

namespace zym {

struct LoopPlan {
  uint64_t intro_frames = 0;  // step 0 to the loop start
  uint64_t skip_frames = 0;   // the loops before the one kept
  uint64_t loop_frames = 0;   // the loop kept
  int loop = 2;               // which loop of a long render that is, from 1
  // The kept loop equals the loops after it: replaying it is seamless. False when no loop
  // up to the last one tried settled (the loops' lengths differ by a frame at rates where a
  // step is not a whole number of frames, or a sound outlasts every loop tried).
  bool steady = false;
};

// `rate` as SongPlayer takes it; tries loops 2 to `most_loops`.
LoopPlan PlanSeamlessLoop(const SongData& song, int rate, int most_loops = 8);

// The frame at which the sequencer's `tick`-th step (from step 0) begins.
uint64_t FrameOfTick(const SongInfo& info, int rate, uint64_t tick);

}  // namespace zym
