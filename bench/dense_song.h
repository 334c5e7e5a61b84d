// The dense song the whole-command benchmarks play: every melody track with pipi and a note on
// every step, every drum track with a drum on every step. Made the same way each time, so that
// two runs and two programs play the same notes.
#pragma once

#include <memory>
#include <string>

#include "core/edit_history.h"
#include "core/note_lists.h"
#include "core/song_data.h"
#include "core/song_file.h"

namespace zym::bench {

// 256 steps of 100 ms: 25.6 s of music a pass.
inline constexpr int kDenseSteps = 256;
// The long dense song the one-pass figure is quoted for: 61 s.
inline constexpr int kLongDenseSteps = 610;
inline constexpr int kDenseWaitMs = 100;

inline std::unique_ptr<SongData> DenseSong(int steps = kDenseSteps) {
  auto song = std::make_unique<SongData>();
  ClearHistory(*song);
  ResetSong(*song);
  song->info.wait = kDenseWaitMs;
  song->info.loop_start = 0;
  song->info.loop_end = steps;
  for (int t = 0; t < kTrackCount; ++t) {
    const bool melody = IsMelodyTrack(t);
    // Waveforms spread over the table; drums over the named ones.
    song->Track(t).instrument = static_cast<uint8_t>(melody ? t * 12 + 3 : (t - 8) * 5 + 1);
    song->Track(t).pipi = static_cast<uint8_t>(melody ? 1 : 0);
    NoteIndex last = kNone;
    for (int s = 0; s < steps; ++s) {
      const NoteIndex r = FindFreeRecord(song->Pool(t));
      Note& n = song->At(t, r);
      n.pos = s;
      n.key = static_cast<uint8_t>(melody ? 24 + (s * 7 + t * 5) % 60 : 30 + (s + t) % 40);
      n.length = 1;
      n.volume = static_cast<uint8_t>(160 + (s * 3 + t) % 64);
      n.pan = static_cast<uint8_t>((s + t) % 13);
      LinkAfter(*song, t, r, last);
      last = r;
    }
  }
  return song;
}

// Writes DenseSong(steps) to `path`; false when it cannot be written.
inline bool WriteDenseSong(const std::string& path, int steps = kDenseSteps) {
  return bool(SaveSong(*DenseSong(steps), path));
}

}  // namespace zym::bench
