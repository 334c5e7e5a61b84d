// The song document: header, the sixteen note pools, the undo history and the per-track state
// that is not saved with the song. All of it is UI-thread state except `muted`, which the
// audio thread reads during playback.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "core/song_listener.h"
#include "core/song_types.h"

namespace zym {

// One snapshot of the history: the whole header and every record of the 16 pools.
struct SongSnapshot {
  SongInfo info;
  std::array<NotePool, kTrackCount> pools;
};

struct EditHistory {
  // HISTORY_SLOTS slots, each set aside the first time a snapshot goes into it and kept from
  // then on: a song that is never edited (a command-line render) carries no history at all.
  std::array<std::unique_ptr<SongSnapshot>, HISTORY_SLOTS> slots;
  uint8_t can_undo = 0;
  uint8_t can_redo = 0;
  int32_t current = 0;
  int32_t oldest = 0;
  int32_t top = 0;
};

// SetSongInfo mask bits.
enum SongInfoBits : unsigned {
  SET_WAIT = 0x01,
  SET_GRID = 0x02,
  SET_POOLS = 0x04,
  SET_LOOP = 0x08,
  SET_FREQ = 0x10,
  SET_INSTRUMENT = 0x20,
  SET_PIPI = 0x40,
  SET_ALL = 0x7f,
};

// Values the note operations read that belong to the editor: the click-to-extend preference
// and the length of the note last drawn by dragging.
struct NoteEditSettings {
  bool click_to_extend = false;
  uint8_t drawn_length = 1;
};

// Heap-allocate it (about 1 MB, and up to 25 MB more as the history fills); it is neither
// copied nor moved.
// The sixteen pools, made zeroed by the allocator (untouched pages cost nothing) and freed
// with it.
using PoolSet = std::array<NotePool, kTrackCount>;
struct FreePoolSet {
  void operator()(PoolSet* pools) const;
};

struct SongData {
  SongData();
  SongData(const SongData&) = delete;
  SongData& operator=(const SongData&) = delete;

  SongInfo info;
  EditHistory history;
  int8_t current_track = 0;
  std::array<std::atomic<uint8_t>, kTrackCount> muted{};
  std::array<uint8_t, kTrackCount> default_pan{};
  std::array<uint8_t, kTrackCount> default_volume{};

  // The pools exist from the first ResetSong until FreePools.
  std::unique_ptr<PoolSet, FreePoolSet> pools;
  NoteEditSettings edit;
  SongListener* listener = &NullSongListener();

  NotePool& Pool(int track) { return (*pools)[static_cast<size_t>(track)]; }
  const NotePool& Pool(int track) const { return (*pools)[static_cast<size_t>(track)]; }
  TrackInfo& Track(int track) { return info.tracks[static_cast<size_t>(track)]; }
  const TrackInfo& Track(int track) const { return info.tracks[static_cast<size_t>(track)]; }
  bool HasPools() const { return pools != nullptr; }
  // The record that `index` names in `track`'s pool.
  Note& At(int track, NoteIndex index) { return Pool(track)[index]; }
  const Note& At(int track, NoteIndex index) const { return Pool(track)[index]; }
};

// A record as a fresh pool holds it: free (length 0) and in no list, every byte zero, so that the
// pages of a pool that no note has reached yet take no memory.
inline constexpr Note kFreeNote{0, 0, 0, 0, 0, 0, 0};

// Makes every record of `pool` free, writing only those that are not: the untouched pages of a
// fresh pool stay untouched.
void ClearPool(NotePool& pool);

void ResetSong(SongData& song);
void GetSongInfo(const SongData& song, SongInfo& out);
int SetSongInfo(SongData& song, const SongInfo& source, unsigned mask);
struct PoolUsage {
  int used = 0;
  int free = 0;
};
PoolUsage CountPoolUsage(const SongData& song, int track);
void FreePools(SongData& song);
// Asks the listener to rebuild every voice from the tracks' instrument and pipi.
void RebuildAllVoices(SongData& song);

}  // namespace zym
