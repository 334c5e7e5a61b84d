// Songs the benchmarks share: a new song, and tracks filled to their last record.
#pragma once

#include <functional>
#include <memory>

#include "core/edit_history.h"
#include "core/note_lists.h"
#include "core/song_data.h"

namespace zym::bench {

inline std::unique_ptr<SongData> NewBenchSong() {
  auto song = std::make_unique<SongData>();
  ClearHistory(*song);
  ResetSong(*song);
  return song;
}

// Appends `count` notes to `track`, one every `spacing` steps and `length` long, with the key
// `key(i)` for the i-th; volumes and pans vary so that every field is exercised.
inline void FillTrack(SongData& song, int track, int count, int spacing, int length,
                      const std::function<int(int)>& key) {
  NoteIndex last = LastEvent(song, track);
  NoteIndex r = 0;
  for (int i = 0; i < count; ++i) {
    while (song.At(track, r).length != 0) ++r;
    Note& n = song.At(track, r);
    n.pos = i * spacing;
    n.length = static_cast<uint8_t>(length);
    n.key = static_cast<uint8_t>(key(i));
    n.volume = static_cast<uint8_t>(100 + i % 100);
    n.pan = static_cast<uint8_t>(i % 13);
    LinkAfter(song, track, r, last);
    last = r;
  }
}

// Every pool full: 4096 notes on each of the 16 tracks; `key(track, i)` picks the keys.
inline std::unique_ptr<SongData> FullSong(int spacing, int length,
                                          const std::function<int(int, int)>& key) {
  auto song = NewBenchSong();
  for (int t = 0; t < kTrackCount; ++t)
    FillTrack(*song, t, NOTES_PER_TRACK, spacing, length, [&](int i) { return key(t, i); });
  return song;
}

}  // namespace zym::bench
