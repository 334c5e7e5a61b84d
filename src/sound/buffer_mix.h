// The sound buffer's mixing kernel: interpolation of a level's cells and the gain ramps,
// vectorised where SSE2 is there and equal to the scalar code to the bit. Audio thread only
// (or whoever renders when no output runs): it never allocates, locks or waits.
#pragma once

#include "sound/sound_buffer.h"

namespace zym {

// Adds `n` frames of `h` into `out`, moving its position and its gains; a ramp that ends
// leaves the gains at `to_left` and `to_right`.
void MixHead(SoundBuffer::Head& h, float to_left, float to_right, float* out, int n);

}  // namespace zym
