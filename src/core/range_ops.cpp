/*
 * Edits the event lists of the tracks in place. A track's events are records in its pool, linked
 * by index in order of position, and a record of length 0 is free. The value changes walk a range
 * and rewrite fields without touching the links. InsertTime and RemoveTime first count whether the
 * pool can hold the result, then combine DeleteRange, CopyRange and FixOverlaps. The resolution
 * changes rescale every track and the song info before they tell the listener about the new grid.
 */
#include "core/range_ops.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/note_lists.h"
#include "core/song_file.h"
#include "core/volume_curves.h"

namespace zym {

namespace {

// Track numbers index arrays and may arrive negative, so the public functions that take one test
// it before any access.
bool ValidTrack(int track) {
  return track >= 0 && track < kTrackCount;
}

// Insert and remove time reach this far: 512 measures of the song's grid.
int32_t TimeShiftExtent(const SongData& song) {
  // The result serves as an absolute last step, not as a distance from `from`: 48 steps per
  // measure give 24576.
  const int64_t extent = int64_t{song.info.StepsPerMeasure()} * 512;
  return static_cast<int32_t>(std::min<int64_t>(extent, INT32_MAX));
}

int32_t ClampToStep(int64_t step) {
  return static_cast<int32_t>(std::clamp<int64_t>(step, INT32_MIN, INT32_MAX));
}

// Calls `change` on each event of the range; the number of events visited.
template <typename Change>
int ForEachInRange(SongData& song, int track, int32_t from, int32_t to, Change change) {
  // The walk reads `next` after calling `change`, so `change` must not unlink or free the event.
  // Events that `change` leaves alone are counted too.
  int count = 0;
  for (NoteIndex i = FirstEventAtOrAfter(song, track, from);
       i != kNone && song.At(track, i).pos <= to; i = song.At(track, i).next) {
    change(song.At(track, i));
    ++count;
  }
  return count;
}

// Clamping comes before the narrowing: 3 - 5 gives 0, where a bare cast would wrap to 254.
uint8_t Limited(int value, int high) {
  return static_cast<uint8_t>(std::clamp(value, 0, high));
}

// A copy by value, because the source records may be deleted before they are written again. The
// offset has 64 bits since the difference of two 32-bit steps may not fit in 32.
struct BufferedEvent {
  int64_t offset;  // pos - from
  uint8_t length, key, volume, pan;
};

// Hands back records taken for a copy that could not be finished.
void ReleaseRecords(SongData& song, int track, const std::vector<NoteIndex>& taken) {
  // These records are linked only to each other, not yet to the track's list, so no neighbour
  // needs mending.
  for (const NoteIndex r : taken) song.At(track, r) = kFreeNote;
}

// Links the chain first..last (already linked to each other) in front of `before`, or at the
// end of the list when `before` is kNone.
void SpliceChain(SongData& song, int track, NoteIndex first, NoteIndex last, NoteIndex before) {
  // The event the chain will follow, read before any link is changed; kNone means the chain
  // becomes the head of the list.
  const NoteIndex after = before == kNone ? LastEvent(song, track) : song.At(track, before).prev;
  song.At(track, first).prev = after;
  song.At(track, last).next = before;
  if (after == kNone)
    song.Track(track).first = first;
  else
    song.At(track, after).next = first;
  if (before != kNone) song.At(track, before).prev = last;
}

int FreeRecords(const SongData& song, int track) {
  return CountPoolUsage(song, track).free;
}

// Call it after the song info holds its new values, because the listener is given what it reads
// here.
void TellNewGrid(SongData& song) {
  const SongInfo& info = song.info;
  song.listener->SetScoreExtent(info.ScoreExtent());
  song.listener->RebuildGridPictures(info.beats_per_measure, info.steps_per_beat);
}

}  // namespace

int CopyRange(SongData& song, const CopyArgs& args) {
  if (args.times <= 0 || !ValidTrack(args.track) || !ValidTrack(args.dst_track)) return 0;
  const int src = args.track;
  const int dst = args.dst_track;

  // Buffer the source first, so that source and destination may overlap.
  std::vector<BufferedEvent> buffer;
  for (NoteIndex i = FirstEventAtOrAfter(song, src, args.from);
       i != kNone && song.At(src, i).pos <= args.to; i = song.At(src, i).next) {
    const Note& n = song.At(src, i);
    buffer.push_back({int64_t{n.pos} - args.from, n.length, n.key, n.volume, n.pan});
  }
  if (buffer.empty()) return 0;

  // Both ends count, so 10 to 13 is 4 steps wide, and copies at 100 begin at 100, 104 and 108.
  // Empty steps at the end of the range are kept between copies.
  const int64_t width = int64_t{args.to} - args.from + 1;
  const int64_t first_pos = int64_t{args.dst_pos} + buffer.front().offset;
  // The last event of the last copy: with dst_pos 100, width 4, 3 copies and a last offset of 2 it
  // is 100 + 8 + 2 = 110.
  const int64_t last_pos =
      int64_t{args.dst_pos} + width * (int64_t{args.times} - 1) + buffer.back().offset;
  // Events outside 0 .. kMaxEventPos could not be saved and loaded again.
  if (first_pos < 0 || last_pos > kMaxEventPos) return 0;

  // Clears the whole span, also steps that receive no event. It comes before the search for
  // records so that the ones it frees can be used again.
  DeleteRange(song, dst, args.dst_pos, ClampToStep(args.dst_pos + width * args.times - 1));

  // Records are taken in pool order; each taken one is in use, so the next free record always
  // lies after it and the scan can go on from there.
  NotePool& pool = song.Pool(dst);
  std::vector<NoteIndex> taken;
  // Capped at the pool's size, since events times copies can be far larger than what could ever be
  // taken.
  taken.reserve(std::min<size_t>(buffer.size() * static_cast<size_t>(args.times), NOTES_PER_TRACK));
  size_t scan = 0;
  for (int32_t k = 0; k < args.times; ++k) {
    for (const BufferedEvent& e : buffer) {
      while (scan < pool.notes.size() && pool.notes[scan].length != 0) ++scan;
      if (scan == pool.notes.size()) {
        // The chain is spliced in only when complete, so giving the records back leaves the list
        // consistent.
        ReleaseRecords(song, dst, taken);
        return 0;
      }
      Note& r = pool.notes[scan];
      r.pos = static_cast<int32_t>(args.dst_pos + width * k + e.offset);
      // A length other than 0 is what marks the record as taken, and the scan relies on it to move
      // on.
      r.length = e.length;
      r.key = e.key;
      r.volume = e.volume;
      r.pan = e.pan;
      r.prev = taken.empty() ? kNone : taken.back();
      r.next = kNone;
      // The forward link is filled in one event late, once the index of the next record is known.
      if (!taken.empty()) song.At(dst, taken.back()).next = static_cast<NoteIndex>(scan);
      taken.push_back(static_cast<NoteIndex>(scan));
    }
  }
  // The destination span is clear, so the chain goes in front of the first later event.
  SpliceChain(song, dst, taken.front(), taken.back(), FirstEventAtOrAfter(song, dst, args.dst_pos));
  return 1;
}

// Copies the later events to just after `to`, then clears the gap: for 10 to 13 an event at 10
// goes to 14.
int InsertTime(SongData& song, int track, int32_t from, int32_t to) {
  if (!ValidTrack(track) || to < from || from < 0) return 0;
  const int32_t extent = TimeShiftExtent(song);
  const int moved = CountEvents(song, track, from, extent);
  if (moved > 0) {
    // The copy clears its destination before it takes records; make sure it cannot run out
    // halfway, which would lose the events it cleared.
    const int64_t dst = int64_t{to} + 1;
    // The same span that CopyRange will clear: its width is extent - from + 1, so it ends at dst +
    // extent - from.
    const int cleared =
        CountEvents(song, track, ClampToStep(dst), ClampToStep(dst + int64_t{extent} - from));
    if (moved > FreeRecords(song, track) + cleared) return 0;
    const CopyArgs copy{static_cast<int8_t>(track), from, extent, static_cast<int8_t>(track),
                        ClampToStep(dst),           1};
    // CopyRange can still refuse when an event would pass kMaxEventPos, but it does so before
    // clearing anything.
    if (CopyRange(song, copy) == 0) return 0;
  }
  FixOverlaps(song, track);
  // The originals after `to` went when the copy cleared its destination; those from `from` to `to`
  // are still there and are removed here.
  DeleteRange(song, track, from, to);
  FixOverlaps(song, track);
  return 1;
}

int RemoveTime(SongData& song, int track, int32_t from, int32_t to) {
  if (!ValidTrack(track) || to < from || from < 0) return 0;
  const int32_t extent = TimeShiftExtent(song);
  const int32_t src = ClampToStep(int64_t{to} + 1);
  // With `to` at or past the extent there is nothing to move, only the range itself to delete.
  const int moved = to < extent ? CountEvents(song, track, src, extent) : 0;
  if (moved > 0) {
    const int removed = CountEvents(song, track, from, to);
    // Last step of the copy's destination. For 10 to 13 and an extent of 100 the copy is 87 steps
    // wide and ends at 96. Its first part is the removed range, so `cleared` counts only from
    // `src` on and no event counts twice.
    const int64_t dst_end = int64_t{from} + (int64_t{extent} - to) - 1;
    const int cleared = CountEvents(song, track, src, ClampToStep(dst_end));
    // This must come before DeleteRange, so that a refusal leaves the track untouched.
    if (moved > FreeRecords(song, track) + removed + cleared) return 0;
  }
  DeleteRange(song, track, from, to);
  FixOverlaps(song, track);
  if (moved > 0) {
    const CopyArgs copy{static_cast<int8_t>(track), src,  extent,
                        static_cast<int8_t>(track), from, 1};
    // The result is not needed: the records were counted above, and the events only move to
    // earlier steps.
    CopyRange(song, copy);
  }
  FixOverlaps(song, track);
  return 1;
}

int Transpose(SongData& song, const RangeArgs& args) {
  if (!ValidTrack(args.track)) return 0;
  const int count = ForEachInRange(song, args.track, args.from, args.to, [&](Note& n) {
    // NO_CHANGE is a marker, not a key; arithmetic on it would turn it into a real one. The event
    // still counts towards the result.
    if (n.key == NO_CHANGE) return;
    const int key = args.mode == kRaise ? n.key + args.amount : n.key - args.amount;
    n.key = Limited(key, kKeyCount - 1);
  });
  return count > 0 ? 1 : 0;
}

int ChangePan(SongData& song, const RangeArgs& args) {
  if (!ValidTrack(args.track)) return 0;
  const int count = ForEachInRange(song, args.track, args.from, args.to, [&](Note& n) {
    if (n.pan == NO_CHANGE) return;
    int pan = 0;
    // Tested before the mode, so 254 is never used as a step size. A pan of 2 becomes kMaxPan - 2.
    if (args.amount == kPanInvert)
      pan = kMaxPan - n.pan;
    else
      pan = args.mode == kRaise ? n.pan + args.amount : n.pan - args.amount;
    n.pan = Limited(pan, kMaxPan);
  });
  return count > 0 ? 1 : 0;
}

int ChangeVolume(SongData& song, const RangeArgs& args) {
  if (!ValidTrack(args.track)) return 0;
  const NoteIndex start = FirstEventAtOrAfter(song, args.track, args.from);
  if (start == kNone || song.At(args.track, start).pos > args.to) return 0;
  // Curves work on the run of events from `start`, not on one event at a time, and take no amount.
  if (IsCurveMode(args.mode)) {
    ApplyVolumeCurve(song, args.track, start, args.to, args.mode);
    return 1;
  }
  // Without this test an unknown mode would fall into the scale branch below.
  if (args.mode != kRaise && args.mode != kLower && args.mode != kScale) return 1;
  ForEachInRange(song, args.track, args.from, args.to, [&](Note& n) {
    if (n.volume == NO_CHANGE) return;
    if (args.mode == kRaise) {
      n.volume = Limited(n.volume + args.amount, kMaxVolume);
    } else if (args.mode == kLower) {
      n.volume = Limited(n.volume - args.amount, kMaxVolume);
    } else {
      // The cast drops the fraction: 100 x 112 / 128 = 87.5 is stored as 87.
      const double scaled = static_cast<double>(n.volume) * args.amount / 128.0;
      n.volume = static_cast<uint8_t>(std::clamp(scaled, 0.0, static_cast<double>(kMaxVolume)));
    }
  });
  return 1;
}

int SwapTracks(SongData& song, int a, int b) {
  if (!ValidTrack(a) || !ValidTrack(b)) return 0;
  if (a == b) return 1;
  // The header's `first` is an index into the track's own pool, so header and pool have to change
  // places together.
  std::swap(song.Track(a), song.Track(b));
  std::swap(song.Pool(a), song.Pool(b));
  std::swap(song.default_pan[static_cast<size_t>(a)], song.default_pan[static_cast<size_t>(b)]);
  std::swap(song.default_volume[static_cast<size_t>(a)],
            song.default_volume[static_cast<size_t>(b)]);
  return 1;
}

int StretchResolution(SongData& song, int n) {
  if (n <= 0) return 0;
  SongInfo& info = song.info;
  // Refuse before changing anything when a position would leave the range a song can hold.
  const auto fits = [n](int32_t pos) {
    const int64_t p = int64_t{pos} * n;
    return p >= INT32_MIN && p <= kMaxEventPos;
  };
  if (!fits(info.loop_start) || !fits(info.loop_end)) return 0;
  for (int t = 0; t < kTrackCount; ++t) {
    // The list is in order of position, so its last event stands for the highest one.
    const NoteIndex last = LastEvent(song, t);
    if (last != kNone && !fits(song.At(t, last).pos)) return 0;
  }

  for (int t = 0; t < kTrackCount; ++t) {
    // Other tracks have their positions stretched but keep their note lengths.
    const bool stretch_notes = IsMelodyTrack(t) && song.Track(t).pipi == 0;
    for (NoteIndex i = song.Track(t).first; i != kNone; i = song.At(t, i).next) {
      Note& e = song.At(t, i);
      e.pos *= n;
      // Events without a key of their own keep their length. The 8-bit field caps the rest: 200
      // stretched by 2 gives 255.
      if (stretch_notes && e.key != NO_CHANGE)
        e.length = static_cast<uint8_t>(std::min<int64_t>(int64_t{e.length} * n, 255));
    }
  }
  for (int t = 0; t < kTrackCount; ++t) FixOverlaps(song, t);

  // Integer division, but never below 1: a wait of 10 by 3 gives 3, and 2 by 3 gives 1.
  info.wait = static_cast<uint16_t>(std::max(info.wait / n, 1));
  info.loop_start *= n;
  info.loop_end *= n;
  const int64_t steps = int64_t{info.steps_per_beat} * n;
  // A product that does not fit in 8 bits, such as 100 x 3, leaves the old value in place.
  if (steps >= 1 && steps <= 255) info.steps_per_beat = static_cast<uint8_t>(steps);
  TellNewGrid(song);
  return 1;
}

int ShortenResolution(SongData& song, int n) {
  if (n <= 1) return 0;
  for (int t = 0; t < kTrackCount; ++t) {
    NoteIndex i = song.Track(t).first;
    while (i != kNone) {
      // Read first, because Unlink may clear the record that holds the link.
      const NoteIndex next = song.At(t, i).next;
      Note& e = song.At(t, i);
      if (e.pos % n != 0) {
        // One event per step: this is what deleting that one step removes.
        Unlink(song, t, i, /*clear_values=*/true);
      } else {
        // Only exact multiples get here, so two different steps never merge: with n = 2, 6 becomes
        // 3 and 7 was dropped.
        e.pos /= n;
        // A length of 3 by 4 would give 0, which marks a free record, so 1 is the least.
        if (e.length != 1) e.length = static_cast<uint8_t>(std::max(e.length / n, 1));
      }
      i = next;
    }
  }
  for (int t = 0; t < kTrackCount; ++t) FixOverlaps(song, t);

  SongInfo& info = song.info;
  // The wait is 16 bits; a slower tempo than that cannot be stored.
  info.wait = static_cast<uint16_t>(std::min<int64_t>(int64_t{info.wait} * n, 65535));
  // The remainder is dropped: a loop_end of 5 by 2 becomes 2.
  info.loop_start /= n;
  info.loop_end /= n;
  // Keeps the old value where the division would give 0, as with 2 steps per beat and n = 3.
  if (info.steps_per_beat / n >= 1)
    info.steps_per_beat = static_cast<uint8_t>(info.steps_per_beat / n);
  TellNewGrid(song);
  return 1;
}

}  // namespace zym
