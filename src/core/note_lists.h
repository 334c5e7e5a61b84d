// Primitive operations on a track's event list. Operations that name no track act on
// `current_track`. UI thread only, and only while the sequencer is stopped.
#pragma once

#include <array>
#include <cstdint>

#include "core/song_data.h"

namespace zym {

// The sequencer's play position and per-track play cursors (the next event to play).
struct PlayState {
  int32_t position = 0;
  std::array<NoteIndex, kTrackCount> cursor{kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
                                            kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
};

// --- Building blocks, shared with the range operations ---

// The first record of the pool whose length is 0, or kNone.
NoteIndex FindFreeRecord(const NotePool& pool);
// The first event of the list whose pos is at least `pos`, or kNone.
NoteIndex FirstEventAtOrAfter(const SongData& song, int track, int32_t pos);
// The event that begins at `pos`, or kNone.
NoteIndex EventAt(const SongData& song, int track, int32_t pos);
// The nearest event before / after `index` whose key is not NO_CHANGE, or kNone.
NoteIndex PreviousNote(const SongData& song, int track, NoteIndex index);
NoteIndex NextNote(const SongData& song, int track, NoteIndex index);
NoteIndex LastEvent(const SongData& song, int track);
// Links record `r` into the list before `before`, or at the end when `before` is kNone.
void LinkBefore(SongData& song, int track, NoteIndex r, NoteIndex before);
// Links record `r` after `after`, or first when `after` is kNone.
void LinkAfter(SongData& song, int track, NoteIndex r, NoteIndex after);
// Takes `index` off the list and makes it free (length 0); `clear_values` also sets key,
// volume and pan to NO_CHANGE.
void Unlink(SongData& song, int track, NoteIndex index, bool clear_values = false);

// --- Look-ups ---
int CountEvents(const SongData& song, int track);
int CountEvents(const SongData& song, int track, int32_t from, int32_t to);
int FindNoteTrack(const SongData& song, int32_t pos, int key, int track);
struct NoteSpan {
  int track = -1;
  int32_t first_step = -1;
  int32_t last_step = -1;
};
NoteSpan FindNoteSpan(const SongData& song, int32_t pos, int key, int track);
int FindHeadDistance(const SongData& song, int32_t pos, int n);

// --- Changes of single events (current track) ---
// How long the preview of a note that PutNote places sounds, and that of PreviewKey.
inline constexpr int kPutNotePreviewMilliseconds = 100;
inline constexpr int kKeyPreviewMilliseconds = 320;
int PutNote(SongData& song, int32_t pos, int key);
int RemoveOrShortenNote(SongData& song, int32_t pos, int key);
int DeleteEventAt(SongData& song, int32_t pos);
int TryDeleteEventAt(SongData& song, int32_t pos);
// A volume or pan event at pos keeps its length of 1 (result 1, as for no event).
int SetNoteLength(SongData& song, int32_t pos, int length);
int SetPanAt(SongData& song, int32_t pos, int pan);
int PutPanEvent(SongData& song, int32_t pos, int pan);
int PutVolumeEvent(SongData& song, int32_t pos, int volume);
void PreviewKey(SongData& song, int key);

// --- Track and song operations ---
int FixOverlaps(SongData& song, int track);
int DeleteRange(SongData& song, int track, int32_t from, int32_t to);
void SetPlayPosition(const SongData& song, PlayState& play, int32_t pos);
void RebuildNoteMemory(SongData& song);

}  // namespace zym
