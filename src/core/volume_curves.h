// The volume curves of the Note Volume menus: curves over a range of existing events, and the
// filling of notes with volume events so that each note gets its own envelope.
// UI thread only, and only while the sequencer is stopped.
#pragma once

#include <cstdint>

#include "core/song_data.h"

namespace zym {

// Curve modes of ChangeVolume: kCurveModeBase + curve number 1 to 13.
inline constexpr int kCurveModeBase = 64;
enum VolumeCurve : int {
  kFadeOutVerySlow = 1,
  kFadeOutSlow = 2,
  kFadeOutLinear = 3,
  kFadeOutFast = 4,
  kFadeOutVeryFast = 5,
  kDefaultValue = 6,
  kFadeOutSCurve = 7,
  kFadeOutSmallAtEnd = 8,
  kTremoloDecay = 9,
  kRandom = 10,
  kFadeStartToEnd = 11,
  kFadeInSlow = 12,
  kFadeInLinear = 13,
  kClearVolumeEvents = 20,  // AddVolumeEvents only
};

inline constexpr bool IsCurveMode(int mode) {
  return mode > kCurveModeBase + 0 && mode <= kCurveModeBase + kFadeInLinear;
}

// Applies curve mode 65 to 77 to the events of `track` from `start` (the first event of the
// range, or kNone) up to step `to`. Events that set no volume keep it. The random curve draws
// from ProcessRandom(). Other modes change nothing.
void ApplyVolumeCurve(SongData& song, int track, NoteIndex start, int32_t to, int mode);

// Fills every step inside each note of the range with a volume event of the note's volume
// (type 1 to 19; curve 8 only its last three steps) and then shapes each note with the curve
// of that number, or removes the events inside the notes (kClearVolumeEvents). 1 done; 0 when
// the range holds no event or the pool ran out (what was added so far stays).
int AddVolumeEvents(SongData& song, int track, int32_t from, int32_t to, int type);

}  // namespace zym
