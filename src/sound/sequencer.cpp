/*
 * Plays one step per call: melody tracks, then drums, then the metronome's choice of click, and
 * last the move to the next step. Each track's cursor waits at its next note until the position
 * reaches it.
 */
#include "sound/sequencer.h"

#include <algorithm>

namespace zym {

TickResult Sequencer::Tick(const SongData& song, Voices& voices, bool metronome) {
  const SongInfo& info = song.info;
  const int32_t p = play_.position;
  TickResult result{p, Click::kSilent};
  // Without pools the position stays where it is.
  if (!song.HasPools()) return result;

  for (int t = 0; t < kMelodyTracks; ++t) {
    const TrackInfo& track = song.Track(t);
    NoteIndex& cursor = play_.cursor[static_cast<size_t>(t)];
    int32_t& remaining = remaining_[static_cast<size_t>(t)];
    if (cursor != kNone && song.At(t, cursor).pos == p) {
      const Note& n = song.At(t, cursor);
      // Muting only holds back the strike: pan, volume and the cursor still move on, so an unmuted
      // track continues in place.
      const bool muted = song.muted[static_cast<size_t>(t)].load(std::memory_order_relaxed) != 0;
      if (!muted && n.key != NO_CHANGE) {
        if (track.pipi)
          voices.StartPipiNote(n.key, t, track.freq);
        else
          voices.StartNormalNote(n.key, t, track.freq);
        remaining = n.length;
      }
      if (n.pan != NO_CHANGE) voices.SetMelodyPan(n.pan, t);
      if (n.volume != NO_CHANGE) voices.SetMelodyVolume(n.volume, t);
      cursor = n.next;
    }
    // A note of length 2 struck at step 4 counts down at steps 4 and 5 and ends here at step 6. An
    // idle track gets the call at each tick.
    if (remaining == 0) {
      if (track.pipi)
        voices.EndPipiNote(t);
      else
        voices.EndNormalNote(t);
    }
    if (remaining > 0) --remaining;
  }

  for (int t = kMelodyTracks; t < kTrackCount; ++t) {
    NoteIndex& cursor = play_.cursor[static_cast<size_t>(t)];
    if (cursor == kNone || song.At(t, cursor).pos != p) continue;
    const Note& n = song.At(t, cursor);
    const int d = t - kMelodyTracks;
    const bool muted = song.muted[static_cast<size_t>(t)].load(std::memory_order_relaxed) != 0;
    if (n.key != NO_CHANGE && !muted) voices.StrikeDrum(n.key, d);
    if (n.pan != NO_CHANGE) voices.SetDrumPan(n.pan, d);
    if (n.volume != NO_CHANGE) voices.SetDrumVolume(n.volume, d);
    cursor = n.next;
  }

  // A damaged header could hold a zero grid; count it as one step so nothing divides by 0.
  const int32_t per_beat = std::max<int32_t>(1, info.steps_per_beat);
  const int32_t per_measure = std::max<int32_t>(1, info.StepsPerMeasure());
  if (metronome && info.wait >= 8) {
    // A measure start is tested first, as it can also be a beat.
    if (p % per_measure == 0)
      result.click = Click::kMeasure;
    else if (p % per_beat == 0)
      result.click = Click::kBeat;
  }

  play_.position = p + 1;
  // `loop_end` itself is not played. `remaining_` is left alone, so a note held across the jump
  // keeps its length.
  if (play_.position >= info.loop_end) SetPlayPosition(song, info.loop_start);
  return result;
}

}  // namespace zym
