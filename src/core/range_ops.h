// Operations on many events at once: copying a step range, inserting and removing time,
// transposing, pan and volume changes, swapping tracks and changing the song's resolution.
// UI thread only, and only while the sequencer is stopped. The caller takes the undo
// snapshot first.
#pragma once

#include <cstdint>

#include "core/song_data.h"

namespace zym {

// A value change over the events with from <= pos <= to of one track.
struct RangeArgs {
  int8_t track = 0;
  int32_t from = 0;
  int32_t to = 0;
  uint8_t amount = 0;  // for pan, kPanInvert mirrors around the centre
  uint8_t mode = 0;    // kRaise, kLower; for volume also kScale and the curve modes
};

// Range modes.
inline constexpr uint8_t kRaise = 0;
inline constexpr uint8_t kLower = 1;
inline constexpr uint8_t kScale = 10;  // volume x amount / 128
inline constexpr uint8_t kPanInvert = 254;

struct CopyArgs {
  int8_t track = 0;  // source
  int32_t from = 0;
  int32_t to = 0;  // inclusive
  int8_t dst_track = 0;
  int32_t dst_pos = 0;  // where the first copy begins
  int32_t times = 1;    // copies laid end to end
};

// Clears the destination span, then lays `times` copies of the source range there. 1 done; 0
// when `times` is not positive, the source range holds no event, a copy would land beyond the
// last step a song can hold (nothing changes then), or the destination pool ran out (the
// destination span is cleared then, and every record taken goes back to the pool). Copies are
// not shortened: the caller runs FixOverlaps on the destination track.
int CopyRange(SongData& song, const CopyArgs& args);

// Moves the events at and after `from` (up to 512 measures) later by to - from + 1 steps,
// and repairs overlaps. 1 done; 0 when to < from or the track's pool cannot hold the moved
// events (nothing changes then).
int InsertTime(SongData& song, int track, int32_t from, int32_t to);
// Removes the events in the range and moves the later ones (up to 512 measures) earlier by
// to - from + 1 steps, repairing overlaps. Results as for InsertTime.
int RemoveTime(SongData& song, int track, int32_t from, int32_t to);

// Each: 1 done; 0 when the track or the range holds no event.
int Transpose(SongData& song, const RangeArgs& args);
int ChangePan(SongData& song, const RangeArgs& args);
// Modes kRaise, kLower, kScale and the curve modes 65 to 77 (see volume_curves.h); any
// other mode changes nothing and gives 1.
int ChangeVolume(SongData& song, const RangeArgs& args);

// Exchanges two tracks' header records, lists and default pan and volume; the mute flags
// stay with the track numbers. The caller rebuilds both voices. 0 for a track number out of
// range, else 1.
int SwapTracks(SongData& song, int a, int b);

// Multiplies every position, the loop and the steps per beat by n and divides the wait. 0
// when n <= 0, or when a position would pass the last step a song can hold (nothing changes
// then); else 1.
int StretchResolution(SongData& song, int n);
// Drops events off the coarser grid, divides positions, lengths, loop and steps per beat by
// n and multiplies the wait. 0 when n <= 1, else 1.
int ShortenResolution(SongData& song, int n);

}  // namespace zym
