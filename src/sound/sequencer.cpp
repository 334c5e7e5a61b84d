#include "sound/sequencer.h"

#include <algorithm>
#include <cstdint>

namespace zym {

void FindCursors(const PlayedNotes& notes, int32_t position, PlayState& cursors,
                 const PlayState* from) {
  const bool hinted = from != nullptr && from->position <= position;
  for (int t = 0; t < kTrackCount; ++t) {
    NoteIndex& c = cursors.cursor[static_cast<size_t>(t)];
    if (!notes.HasPools()) {
      c = kNone;
      continue;
    }
    NoteIndex i = hinted ? from->cursor[static_cast<size_t>(t)]
                         : notes.info->tracks[static_cast<size_t>(t)].first;
    while (i != kNone && notes.At(t, i).pos < position) i = notes.At(t, i).next;
    c = i;
  }
  cursors.position = position;
}

namespace {

bool SameNote(const Note& a, const Note& b) {
  return a.pos == b.pos && a.key == b.key && a.length == b.length;
}

// The last event of `track` before `cursor` (kNone: past the list's end).
NoteIndex EventBefore(const PlayedNotes& notes, int track, NoteIndex cursor) {
  if (cursor != kNone) return notes.At(track, cursor).prev;
  const auto ti = static_cast<size_t>(track);
  if (notes.tails) return (*notes.tails)[ti];
  NoteIndex last = kNone;
  for (NoteIndex i = notes.info->tracks[ti].first; i != kNone; i = notes.At(track, i).next)
    last = i;
  return last;
}

}  // namespace

void Sequencer::StartNote(const TrackInfo& track, Voices& voices, int t, const Note& n) {
  if (track.pipi)
    voices.StartPipiNote(n.key, t, track.freq);
  else
    voices.StartNormalNote(n.key, t, track.freq);
  sounding_[static_cast<size_t>(t)] = {n.pos, n.key, n.length};
}

void Sequencer::EndNote(const PlayedNotes& notes, Voices& voices, int track) {
  if (notes.info->tracks[static_cast<size_t>(track)].pipi)
    voices.EndPipiNote(track);
  else
    voices.EndNormalNote(track);
  sounding_[static_cast<size_t>(track)] = {};
}

TickResult Sequencer::Tick(const PlayedNotes& song, Voices& voices, bool metronome) {
  const SongInfo& info = *song.info;
  const int32_t p = play_.position;
  TickResult result{p, Click::kSilent};
  if (!song.HasPools()) return result;

  for (int t = 0; t < kMelodyTracks; ++t) {
    const TrackInfo& track = info.tracks[static_cast<size_t>(t)];
    NoteIndex& cursor = play_.cursor[static_cast<size_t>(t)];
    int32_t& remaining = remaining_[static_cast<size_t>(t)];
    NoteIndex& pending = pending_[static_cast<size_t>(t)];
    const bool muted = song.Muted(t);
    if (cursor != kNone && song.At(t, cursor).pos == p) {
      const Note& n = song.At(t, cursor);
      if (!muted && n.key != NO_CHANGE) {
        StartNote(track, voices, t, n);
        remaining = n.length;
      }
      if (n.pan != NO_CHANGE) voices.SetMelodyPan(n.pan, t);
      if (n.volume != NO_CHANGE) voices.SetMelodyVolume(n.volume, t);
      cursor = n.next;
    } else if (pending != kNone && !muted) {
      // A note laid under the play position joins at this step, for the rest of its length.
      const Note& n = song.At(t, pending);
      StartNote(track, voices, t, n);
      remaining = n.pos + n.length - p;
      if (n.pan != NO_CHANGE) voices.SetMelodyPan(n.pan, t);
      if (n.volume != NO_CHANGE) voices.SetMelodyVolume(n.volume, t);
    }
    pending = kNone;
    if (remaining == 0) EndNote(song, voices, t);
    if (remaining > 0) --remaining;
  }

  for (int t = kMelodyTracks; t < kTrackCount; ++t) {
    NoteIndex& cursor = play_.cursor[static_cast<size_t>(t)];
    if (cursor == kNone || song.At(t, cursor).pos != p) continue;
    const Note& n = song.At(t, cursor);
    const int d = t - kMelodyTracks;
    if (n.key != NO_CHANGE && !song.Muted(t)) voices.StrikeDrum(n.key, d);
    if (n.pan != NO_CHANGE) voices.SetDrumPan(n.pan, d);
    if (n.volume != NO_CHANGE) voices.SetDrumVolume(n.volume, d);
    cursor = n.next;
  }

  // A damaged header could hold a zero grid; count it as one step so nothing divides by 0.
  const int32_t per_beat = std::max<int32_t>(1, info.steps_per_beat);
  const int32_t per_measure = std::max<int32_t>(1, info.StepsPerMeasure());
  if (metronome && info.wait >= 8) {
    if (p % per_measure == 0)
      result.click = Click::kMeasure;
    else if (p % per_beat == 0)
      result.click = Click::kBeat;
  }

  play_.position = p + 1;
  if (play_.position >= info.loop_end) FindCursors(song, info.loop_start, play_);
  return result;
}

bool Sequencer::Held(const PlayedNotes& before, const PlayState& at, int track, const Note& n) {
  if (!before.HasPools()) return false;
  const auto ti = static_cast<size_t>(track);
  NoteIndex j = at.cursor[ti];
  if (j != kNone && before.At(track, j).pos <= n.pos) {
    while (j != kNone && before.At(track, j).pos < n.pos) j = before.At(track, j).next;
  } else {
    j = EventBefore(before, track, j);
    while (j != kNone && before.At(track, j).pos > n.pos) j = before.At(track, j).prev;
  }
  return j != kNone && SameNote(before.At(track, j), n);
}

void Sequencer::Adopt(const PlayedNotes& now, Voices& voices, const PlayState* hint,
                      const PlayedNotes* before) {
  if (!now.HasPools()) {
    for (int t = 0; t < kMelodyTracks; ++t)
      if (sounding_[static_cast<size_t>(t)].key != NO_CHANGE) EndNote(now, voices, t);
    play_.cursor.fill(kNone);
    pending_.fill(kNone);
    remaining_.fill(0);
    return;
  }
  const PlayState was = play_;
  int32_t next = play_.position;
  // A loop that now ends at or before the next step sends it round, as the loop end would.
  if (next >= now.info->loop_end) next = now.info->loop_start;
  FindCursors(now, next, play_, hint);

  for (int t = 0; t < kMelodyTracks; ++t) {
    const auto ti = static_cast<size_t>(t);
    // The latest note that starts before the next step is the one the track sounds there.
    // A note still sounding from before a jump to the loop start lies at or after the next
    // step; only notes played since the jump take over from it. The lists are walked back
    // from the cursor, over the few events a sounding note spans.
    Sounding& s = sounding_[ti];
    const bool from_last_pass = s.key != NO_CHANGE && s.pos >= next;
    const int32_t since = from_last_pass ? now.info->loop_start : INT32_MIN;
    const NoteIndex cursor = play_.cursor[ti];
    const NoteIndex prior = EventBefore(now, t, cursor);  // the last event before the next step
    NoteIndex last = prior;
    while (last != kNone && now.At(t, last).pos >= since && now.At(t, last).key == NO_CHANGE)
      last = now.At(t, last).prev;
    if (last != kNone && now.At(t, last).pos < since) last = kNone;
    NoteIndex own = kNone;  // the sounding note's event, when it is still there
    if (s.key != NO_CHANGE) {
      NoteIndex j = prior;
      if (from_last_pass) {
        j = cursor;
        while (j != kNone && now.At(t, j).pos < s.pos) j = now.At(t, j).next;
      } else {
        while (j != kNone && now.At(t, j).pos > s.pos) j = now.At(t, j).prev;
      }
      if (j != kNone && now.At(t, j).pos == s.pos && now.At(t, j).key == s.key) own = j;
    }
    if (from_last_pass && last == kNone) last = own;
    const bool still_there = own != kNone;
    const bool covers = last != kNone && now.At(t, last).pos + now.At(t, last).length > next;
    const NoteIndex was_pending = pending_[ti];  // an index into `before`
    pending_[ti] = kNone;
    if (s.key != NO_CHANGE) {
      if (last != kNone && last == own) {
        // Lengthened or shortened: the steps it has left change by as much.
        const Note& n = now.At(t, last);
        remaining_[ti] += n.length - s.length;
        s.length = n.length;
        if (remaining_[ti] < 0) {
          remaining_[ti] = 0;
          EndNote(now, voices, t);
        }
        continue;
      }
      // Gone, or the next step sounds another note or none: it ends now. A note taken over
      // by one laid under the next step hands over there, as one note hands over to another.
      if (!still_there || !covers) {
        EndNote(now, voices, t);
        remaining_[ti] = 0;
      }
    }
    // Only a note that the edit laid (or changed) there joins; one that lay under the play
    // position already stays silent, as it was. One that an earlier edit laid and that waits
    // for the next step still joins.
    if (!covers) continue;
    const Note& n = now.At(t, last);
    const bool waiting = before && was_pending != kNone && SameNote(before->At(t, was_pending), n);
    if (!before || waiting || !Held(*before, was, t, n)) pending_[ti] = last;
  }
}

}  // namespace zym
