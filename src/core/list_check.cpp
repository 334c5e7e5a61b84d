/*
 * Walks a track's list from its first event, testing links and values, then scans the whole pool
 * for records the walk missed. The first problem found ends the check and comes back as text.
 */
#include "core/list_check.h"

#include <vector>

namespace zym {

std::string CheckTrackList(const SongData& song, int track) {
  const NotePool& pool = song.Pool(track);
  std::vector<bool> seen(NOTES_PER_TRACK, false);
  int in_list = 0;
  NoteIndex prev = kNone;
  int64_t last_pos = INT64_MIN;
  int64_t note_end = INT64_MIN;  // end of the last note with a key
  for (NoteIndex i = song.Track(track).first; i != kNone; i = pool[i].next) {
    // This range test must come before i indexes `seen` and the pool.
    if (i < 0 || i >= NOTES_PER_TRACK) return "link out of the pool";
    if (seen[static_cast<size_t>(i)]) return "the list runs in a circle";
    seen[static_cast<size_t>(i)] = true;
    ++in_list;
    const Note& n = pool[i];
    if (n.prev != prev) return "a prev link does not point back";
    if (n.length == 0) return "a free record is in the list";
    if (n.pos <= last_pos) return "positions do not strictly increase";
    if (n.key >= kKeyCount && n.key != NO_CHANGE) return "key out of range";
    if (n.pan > kMaxPan && n.pan != NO_CHANGE) return "pan out of range";
    // Volume and pan events may lie inside a note, so only events with a key take part in the
    // overlap test: one at 10 with length 4 lets the next begin at 14.
    if (n.key != NO_CHANGE) {
      if (n.pos < note_end) return "notes overlap";
      note_end = int64_t{n.pos} + n.length;
    }
    last_pos = n.pos;
    prev = i;
  }
  int used = 0;
  for (const Note& n : pool.notes) used += n.length != 0;
  if (used != in_list) return "a record in use is not in the list";
  return {};
}

std::string CheckSongLists(const SongData& song) {
  for (int t = 0; t < kTrackCount; ++t) {
    std::string problem = CheckTrackList(song, t);
    if (!problem.empty()) return std::string("track ") + TrackName(t) + ": " + problem;
  }
  return {};
}

}  // namespace zym
