/*
 * Keeps each track's events in a doubly linked list ordered by step, whose records sit in the
 * track's own pool and name each other by index. An edit takes a record from FindFreeRecord, fills
 * it and joins it with LinkBefore or LinkAfter; Unlink takes it out and frees it. Length 0 is the
 * only mark of a free record, so a linked one must keep a length of at least 1. Notes and control
 * events (key NO_CHANGE) share the list: PutNote and FixOverlaps trim notes against each other,
 * while a control event may lie inside a note. Edits that take a step but no track work on
 * song.current_track.
 */
#include "core/note_lists.h"

#include <algorithm>
#include <memory>

namespace zym {

namespace {

// Positions plus lengths can pass the i32 range in damaged songs; compare them wide.
int64_t EndOf(const Note& n) {
  return int64_t{n.pos} + n.length;
}

// The end is exclusive: an event at 10 with length 4 covers 10 to 13. A length of 0 covers
// nothing.
bool Covers(const Note& n, int32_t pos) {
  return n.pos <= pos && pos < EndOf(n);
}

bool PoolFull(const SongData& song, int track) {
  return FindFreeRecord(song.Pool(track)) == kNone;
}

// Ends the note before `index` at `index`'s step when it reaches past it.
void ShortenPreviousNote(SongData& song, int track, NoteIndex index) {
  // `index` must already be linked, since the search follows its prev link; control events in
  // between are passed over.
  const NoteIndex p = PreviousNote(song, track, index);
  if (p == kNone) return;
  Note& prev = song.At(track, p);
  const int32_t pos = song.At(track, index).pos;
  // A note at 10 with length 8 ends at 18; with `index` at 14 its length becomes 4. The result is
  // below the old length, so it fits the byte.
  if (EndOf(prev) > pos) prev.length = static_cast<uint8_t>(pos - prev.pos);
}

// Sets everything but the links, which the caller adds next. The length of 1 is what marks the
// record as taken.
void FillNewNote(SongData& song, int track, NoteIndex r, int32_t pos, int key) {
  Note& n = song.At(track, r);
  n.pos = pos;
  n.key = static_cast<uint8_t>(key);
  n.length = 1;
  n.volume = song.default_volume[track];
  n.pan = song.default_pan[track];
}

void Preview(SongData& song, int track, int key, int milliseconds) {
  song.listener->PreviewNote(track, key, song.Track(track).freq, milliseconds);
}

// Adds a volume or pan event at `pos`, where no event begins.
void InsertControlEvent(SongData& song, int track, NoteIndex r, int32_t pos, uint8_t volume,
                        uint8_t pan) {
  Note& n = song.At(track, r);
  n.pos = pos;
  n.length = 1;
  n.key = NO_CHANGE;
  n.volume = volume;
  n.pan = pan;
  // The new record is not linked yet, so the search cannot find it. When no event follows, kNone
  // makes LinkBefore append.
  LinkBefore(song, track, r, FirstEventAtOrAfter(song, track, pos));
}

}  // namespace

NoteIndex FindFreeRecord(const NotePool& pool) {
  for (size_t i = 0; i < pool.notes.size(); ++i)
    if (pool.notes[i].length == 0) return static_cast<NoteIndex>(i);
  return kNone;
}

// Relies on the list being ordered by pos: the first match is also the nearest.
NoteIndex FirstEventAtOrAfter(const SongData& song, int track, int32_t pos) {
  for (NoteIndex i = song.Track(track).first; i != kNone; i = song.At(track, i).next)
    if (song.At(track, i).pos >= pos) return i;
  return kNone;
}

NoteIndex EventAt(const SongData& song, int track, int32_t pos) {
  const NoteIndex i = FirstEventAtOrAfter(song, track, pos);
  return (i != kNone && song.At(track, i).pos == pos) ? i : kNone;
}

NoteIndex PreviousNote(const SongData& song, int track, NoteIndex index) {
  for (NoteIndex i = song.At(track, index).prev; i != kNone; i = song.At(track, i).prev)
    if (song.At(track, i).key != NO_CHANGE) return i;
  return kNone;
}

NoteIndex NextNote(const SongData& song, int track, NoteIndex index) {
  for (NoteIndex i = song.At(track, index).next; i != kNone; i = song.At(track, i).next)
    if (song.At(track, i).key != NO_CHANGE) return i;
  return kNone;
}

NoteIndex LastEvent(const SongData& song, int track) {
  NoteIndex i = song.Track(track).first;
  if (i == kNone) return kNone;
  while (song.At(track, i).next != kNone) i = song.At(track, i).next;
  return i;
}

// A `before` of kNone means the end of the list. In an empty track LastEvent gives kNone too, and
// LinkAfter then makes r the first event.
void LinkBefore(SongData& song, int track, NoteIndex r, NoteIndex before) {
  if (before == kNone) {
    LinkAfter(song, track, r, LastEvent(song, track));
    return;
  }
  Note& n = song.At(track, r);
  Note& b = song.At(track, before);
  // b.prev is read here and in the branch below, so it may be overwritten only at the end.
  n.prev = b.prev;
  n.next = before;
  if (b.prev == kNone)
    song.Track(track).first = r;
  else
    song.At(track, b.prev).next = r;
  b.prev = r;
}

// An `after` of kNone means the head of the list. Neither link function checks positions: the
// caller picks a neighbour that keeps the steps in order.
void LinkAfter(SongData& song, int track, NoteIndex r, NoteIndex after) {
  Note& n = song.At(track, r);
  if (after == kNone) {
    const NoteIndex old_first = song.Track(track).first;
    n.prev = kNone;
    n.next = old_first;
    if (old_first != kNone) song.At(track, old_first).prev = r;
    song.Track(track).first = r;
    return;
  }
  Note& a = song.At(track, after);
  n.prev = after;
  n.next = a.next;
  if (a.next != kNone) song.At(track, a.next).prev = r;
  a.next = r;
}

void Unlink(SongData& song, int track, NoteIndex index, bool clear_values) {
  Note& n = song.At(track, index);
  if (n.prev == kNone)
    song.Track(track).first = n.next;
  else
    song.At(track, n.prev).next = n.next;
  if (n.next != kNone) song.At(track, n.next).prev = n.prev;
  // This frees the record for FindFreeRecord. Its own prev and next stay as they were, but a loop
  // should fetch next before unlinking, as the record may be reused.
  n.length = 0;
  if (clear_values) n.key = n.volume = n.pan = NO_CHANGE;
}

int CountEvents(const SongData& song, int track) {
  int count = 0;
  for (NoteIndex i = song.Track(track).first; i != kNone; i = song.At(track, i).next) ++count;
  return count;
}

// Both ends are inclusive, and control events count as well as notes.
int CountEvents(const SongData& song, int track, int32_t from, int32_t to) {
  int count = 0;
  for (NoteIndex i = FirstEventAtOrAfter(song, track, from);
       i != kNone && song.At(track, i).pos <= to; i = song.At(track, i).next)
    ++count;
  return count;
}

namespace {

NoteIndex FirstCovering(const SongData& song, int track, int32_t pos) {
  for (NoteIndex i = song.Track(track).first; i != kNone; i = song.At(track, i).next) {
    const Note& n = song.At(track, i);
    if (n.pos > pos) break;
    // The earliest covering event wins. With a note at 10 of length 4 and a volume event at 12,
    // step 12 gives the note, not the volume event.
    if (Covers(n, pos)) return i;
  }
  return kNone;
}

// Searches the current track's group, highest track first, for a note of `key` over pos.
int SearchGroup(const SongData& song, int32_t pos, int key, NoteIndex* found) {
  // The tracks form two groups of kMelodyTracks each; the search stays in the one that holds the
  // current track.
  const int low = song.current_track < kMelodyTracks ? 0 : kMelodyTracks;
  for (int t = low + kMelodyTracks - 1; t >= low; --t) {
    const NoteIndex i = FirstCovering(song, t, pos);
    // Only the first covering event of each track is compared, so a track whose covering event has
    // another key is passed over.
    if (i != kNone && song.At(t, i).key == key) {
      if (found) *found = i;
      return t;
    }
  }
  return -1;
}

}  // namespace

int FindNoteTrack(const SongData& song, int32_t pos, int key, int track) {
  // The given track is tried first; an out-of-range number, or no match there, leads to the group
  // search.
  if (track >= 0 && track < kTrackCount) {
    const NoteIndex i = FirstCovering(song, track, pos);
    if (i != kNone && song.At(track, i).key == key) return track;
  }
  return SearchGroup(song, pos, key, nullptr);
}

NoteSpan FindNoteSpan(const SongData& song, int32_t pos, int key, int track) {
  NoteSpan span;
  NoteIndex found = kNone;
  if (track >= 0 && track < kTrackCount) {
    const NoteIndex i = FirstCovering(song, track, pos);
    // On the given track a note of any key is accepted; `key` counts only in the group search
    // below.
    if (i != kNone && song.At(track, i).key != NO_CHANGE) {
      span.track = track;
      found = i;
    }
  }
  if (found == kNone) span.track = SearchGroup(song, pos, key, &found);
  if (span.track < 0) return NoteSpan{};
  const Note& n = song.At(span.track, found);
  span.first_step = n.pos;
  // The last step is inclusive: a note at 10 with length 4 spans 10 to 13.
  span.last_step = static_cast<int32_t>(EndOf(n) - 1);
  return span;
}

int FindHeadDistance(const SongData& song, int32_t pos, int n) {
  const int track = song.current_track;
  for (NoteIndex i = song.Track(track).first; i != kNone; i = song.At(track, i).next) {
    const Note& e = song.At(track, i);
    if (e.pos > int64_t{pos} + n) break;
    const int64_t distance = int64_t{pos} - e.pos;
    // Gives how far pos lies behind the head of an event that covers it, at most n. For pos 13, an
    // event at 10 with length 5 and n = 4 the result is 3; with n = 2 it is -1.
    if (distance >= 0 && distance <= n && Covers(e, pos)) return static_cast<int>(distance);
  }
  return -1;
}

int PutNote(SongData& song, int32_t pos, int key) {
  const int t = song.current_track;
  // The record is looked for before the case is known, so a full pool also refuses a change to an
  // existing note. In the cases that do not need r it stays free, as its length is still 0.
  const NoteIndex r = FindFreeRecord(song.Pool(t));
  if (r == kNone) return 0;
  TrackInfo& track = song.Track(t);

  if (track.first == kNone) {
    Preview(song, t, key, kPutNotePreviewMilliseconds);
    FillNewNote(song, t, r, pos, key);
    LinkAfter(song, t, r, kNone);
    return 1;
  }
  NoteIndex e = FirstEventAtOrAfter(song, t, pos);
  // With nothing at or after pos, the last event stands in. It lies before pos, so it fails the
  // three tests below and reaches the append at the end.
  if (e == kNone) e = LastEvent(song, t);
  Note& event = song.At(t, e);

  if (event.pos > pos) {
    Preview(song, t, key, kPutNotePreviewMilliseconds);
    FillNewNote(song, t, r, pos, key);
    LinkBefore(song, t, r, e);
    // Has to follow the linking, because the previous note is found through r's prev link.
    ShortenPreviousNote(song, t, r);
    return 1;
  }
  if (event.pos == pos && event.key == key) {
    // One more step would wrap the byte to 0, the mark of a free record.
    if (event.length == 255) return 0;
    if (song.edit.click_to_extend)
      ++event.length;
    else  // length 0 marks a free record; a drawn length of 0 still leaves the head
      event.length = std::max<uint8_t>(song.edit.drawn_length, 1);
    // Say the note at 10 is drawn with length 8 and notes follow at 12 and 15: the one at 12 is
    // removed and the length is cut to 5, ending at 15.
    const NoteIndex next = NextNote(song, t, e);
    if (next != kNone && EndOf(event) > song.At(t, next).pos) {
      Unlink(song, t, next);
      // Only that one note goes; a longer drawn length ends at the note after it.
      const NoteIndex after = NextNote(song, t, e);
      if (after != kNone && EndOf(event) > song.At(t, after).pos)
        event.length = static_cast<uint8_t>(song.At(t, after).pos - event.pos);
    }
    return 1;
  }
  // Another key at the same step reuses the record with its length, volume and pan. It may have
  // been a control event inside an earlier note, which must now end here: a note at 10 with length
  // 8 is cut to 2 when the event at 12 becomes a note.
  if (event.pos == pos) {
    Preview(song, t, key, kPutNotePreviewMilliseconds);
    event.key = static_cast<uint8_t>(key);
    ShortenPreviousNote(song, t, e);
    return 1;
  }
  // Every event lies before pos: append.
  Preview(song, t, key, kPutNotePreviewMilliseconds);
  FillNewNote(song, t, r, pos, key);
  LinkAfter(song, t, r, e);
  ShortenPreviousNote(song, t, r);
  return 1;
}

int RemoveOrShortenNote(SongData& song, int32_t pos, int key) {
  const int t = song.current_track;
  const NoteIndex e = EventAt(song, t, pos);
  if (e == kNone || song.At(t, e).key != key) return 0;
  Note& n = song.At(t, e);
  // With click_to_extend each call takes one step off, so a note of length 3 goes on the third
  // call, when the count reaches 0. Otherwise the note goes at once.
  if (song.edit.click_to_extend && --n.length > 0) return 1;
  Unlink(song, t, e);
  return 1;
}

int DeleteEventAt(SongData& song, int32_t pos) {
  const int t = song.current_track;
  const NoteIndex e = FirstEventAtOrAfter(song, t, pos);
  if (e == kNone) return 0;
  if (song.At(t, e).pos == pos) Unlink(song, t, e);
  // The result says that some event lies at or after pos, not that one was deleted;
  // TryDeleteEventAt reports the deletion itself.
  return 1;
}

int TryDeleteEventAt(SongData& song, int32_t pos) {
  const int t = song.current_track;
  const NoteIndex e = EventAt(song, t, pos);
  if (e == kNone) return 0;
  Unlink(song, t, e);
  return 1;
}

int SetNoteLength(SongData& song, int32_t pos, int length) {
  // Length 0 marks a free record: one still linked would be handed out again.
  if (length < 1) return 0;
  const int t = song.current_track;
  if (PoolFull(song, t) || song.Track(t).first == kNone) return 0;
  const NoteIndex e = EventAt(song, t, pos);
  if (e == kNone || length >= 255) return 1;
  Note& n = song.At(t, e);
  // A volume or pan event spans one step; a longer one would later become an overlapping
  // note (PutNote) or make Clear Volume Events remove the notes under it.
  if (n.key == NO_CHANGE) return 1;
  if (n.length == length) return 0;
  n.length = static_cast<uint8_t>(length);
  return 1;
}

int SetPanAt(SongData& song, int32_t pos, int pan) {
  const int t = song.current_track;
  if (PoolFull(song, t) || song.Track(t).first == kNone) return 0;
  const NoteIndex e = EventAt(song, t, pos);
  if (e == kNone) return 1;
  Note& n = song.At(t, e);
  if (n.pan == pan) return 0;
  n.pan = static_cast<uint8_t>(pan);
  return 1;
}

int PutPanEvent(SongData& song, int32_t pos, int pan) {
  const int t = song.current_track;
  // A free record is required even when an event at pos only has its pan replaced.
  const NoteIndex r = FindFreeRecord(song.Pool(t));
  if (r == kNone) return 0;
  const NoteIndex e = EventAt(song, t, pos);
  if (e != kNone) {
    song.At(t, e).pan = static_cast<uint8_t>(pan);
    return 1;
  }
  InsertControlEvent(song, t, r, pos, NO_CHANGE, static_cast<uint8_t>(pan));
  return 1;
}

int PutVolumeEvent(SongData& song, int32_t pos, int volume) {
  const int t = song.current_track;
  const NoteIndex r = FindFreeRecord(song.Pool(t));
  if (r == kNone) return 0;
  const NoteIndex e = EventAt(song, t, pos);
  if (e != kNone) {
    // An unchanged volume returns 0, while PutPanEvent returns 1 for an unchanged pan.
    if (song.At(t, e).volume == volume) return 0;
    song.At(t, e).volume = static_cast<uint8_t>(volume);
    return 1;
  }
  InsertControlEvent(song, t, r, pos, static_cast<uint8_t>(volume), NO_CHANGE);
  return 1;
}

void PreviewKey(SongData& song, int key) {
  Preview(song, song.current_track, key, kKeyPreviewMilliseconds);
}

int FixOverlaps(SongData& song, int track) {
  NoteIndex i = song.Track(track).first;
  while (i != kNone && song.At(track, i).key == NO_CHANGE) i = song.At(track, i).next;
  while (i != kNone) {
    const NoteIndex next = NextNote(song, track, i);
    if (next == kNone) break;
    Note& n = song.At(track, i);
    const int32_t next_pos = song.At(track, next).pos;
    // Each note is cut at the head of the next one: a note at 0 with length 10 before a note at 6
    // gets length 6. Control events do not cut a note, since NextNote skips them.
    if (EndOf(n) > next_pos) n.length = static_cast<uint8_t>(next_pos - n.pos);
    i = next;
  }
  return 1;
}

int DeleteRange(SongData& song, int track, int32_t from, int32_t to) {
  const NoteIndex first = song.Track(track).first;
  if (first == kNone) return 0;
  // Returns 0 when the range lies wholly before the first event or after the last. A range that
  // falls in a gap between events returns 1 though nothing is removed.
  if (to < song.At(track, first).pos || from > song.At(track, LastEvent(song, track)).pos) return 0;
  NoteIndex i = FirstEventAtOrAfter(song, track, from);
  while (i != kNone && song.At(track, i).pos <= to) {
    // Fetched first, because Unlink releases the record that holds the link.
    const NoteIndex next = song.At(track, i).next;
    Unlink(song, track, i, /*clear_values=*/true);
    i = next;
  }
  return 1;
}

void SetPlayPosition(const SongData& song, PlayState& play, int32_t pos) {
  for (int t = 0; t < kTrackCount; ++t)
    play.cursor[t] = song.HasPools() ? FirstEventAtOrAfter(song, t, pos) : kNone;
  play.position = pos;
}

void RebuildNoteMemory(SongData& song) {
  // The events are copied out first, since a low record may hold a late event that would be
  // overwritten before its turn.
  auto scratch = std::make_unique<std::array<Note, NOTES_PER_TRACK>>();
  for (int t = 0; t < kTrackCount; ++t) {
    size_t n = 0;
    for (NoteIndex i = song.Track(t).first; i != kNone; i = song.At(t, i).next)
      (*scratch)[n++] = song.At(t, i);
    // An empty track keeps its pool as it is.
    if (n == 0) continue;
    NotePool& pool = song.Pool(t);
    for (size_t i = 0; i < pool.notes.size(); ++i) {
      Note& rec = pool.notes[i];
      if (i < n) {
        // Records are renumbered in list order: a list running 5, 2, 9 becomes 0, 1, 2, with the
        // links rebuilt to match and the rest of the pool reset to free.
        rec = (*scratch)[i];
        rec.prev = static_cast<NoteIndex>(static_cast<int>(i) - 1);
        rec.next = i + 1 < n ? static_cast<NoteIndex>(i + 1) : kNone;
      } else if (rec != kFreeNote) {
        rec = kFreeNote;
      }
    }
    song.Track(t).first = 0;
  }
  // Events have moved to other records, so indices taken before the rebuild no longer hold; the
  // listener is sent back to step 0.
  SongListener& out = *song.listener;
  out.SetPlayPosition(0);
  out.ScrollViewTo(0);
  out.ShowPlayerPosition(0, 0);
  out.RebuildGridPictures(song.info.beats_per_measure, song.info.steps_per_beat);
}

}  // namespace zym
