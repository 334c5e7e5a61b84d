// The sequencer's tick: plays one step of the song on the voices and moves on, jumping from
// the loop end back to the loop start. It runs inside the render on the audio thread; the
// engine calls it at the first sample of each step. The notes it reads must not change while
// it runs: either the editor refuses edits during playback, or the engine hands over immutable
// copies (SoundEngine::PublishSong) that Adopt takes over between two ticks. The atomic mute
// flags are always read live.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "core/note_lists.h"
#include "core/song_data.h"
#include "sound/voice_control.h"

namespace zym {

enum class Click : uint8_t { kSilent, kMeasure, kBeat };  // "METRO01", "METRO02"

struct TickResult {
  int32_t step = 0;  // the step just played
  Click click = Click::kSilent;
};

// What the sequencer reads: a header and sixteen pools, the song's own or a published copy,
// and the song's mute flags.
struct PlayedNotes {
  const SongInfo* info = nullptr;
  const std::array<NotePool, kTrackCount>* pools = nullptr;
  const std::array<std::atomic<uint8_t>, kTrackCount>* muted = nullptr;
  // The last event of each list, where the copy's maker found it; null when not known.
  const std::array<NoteIndex, kTrackCount>* tails = nullptr;

  static PlayedNotes Of(const SongData& song) {
    return {&song.info, song.pools.get(), &song.muted, nullptr};
  }
  bool HasPools() const { return pools != nullptr; }
  const Note& At(int track, NoteIndex i) const { return (*pools)[static_cast<size_t>(track)][i]; }
  bool Muted(int track) const {
    return (*muted)[static_cast<size_t>(track)].load(std::memory_order_relaxed) != 0;
  }
};

// Cursors at `position` for every track, walking the lists from `from` when it was taken at
// or before `position` (a hint), else from each list's start.
void FindCursors(const PlayedNotes& notes, int32_t position, PlayState& cursors,
                 const PlayState* from = nullptr);

class Sequencer {
 public:
  // Only while stopped.
  void SetPlayPosition(const SongData& song, int32_t pos) {
    zym::SetPlayPosition(song, play_, pos);
    sounding_.fill({});
    pending_.fill(kNone);
  }
  TickResult Tick(const SongData& song, Voices& voices, bool metronome) {
    return Tick(PlayedNotes::Of(song), voices, metronome);
  }
  TickResult Tick(const PlayedNotes& notes, Voices& voices, bool metronome);

  // Between two ticks: `now` replaces the notes played so far. The play position and every
  // note still sounding carry over; a sounding note that `now` no longer holds (or holds with
  // another key or start) ends at once as a note ends at its length, one that `now` lengthens
  // or shortens keeps sounding for its new length; a melody note of `now` that covers the
  // next step while its track is silent starts at that step; a loop end at or before the next
  // step sends it to the loop start. `hint` holds cursors of `now` taken at a step at or
  // before the next one, or is null. `before`, the notes played so far, tells a note laid
  // under the next step from one that lay there already and stays silent (null: every one
  // counts as laid); a note laid by an earlier edit that still waits for the next step joins
  // there. Allocates nothing.
  void Adopt(const PlayedNotes& now, Voices& voices, const PlayState* hint,
             const PlayedNotes* before = nullptr);

  const PlayState& State() const { return play_; }
  int32_t Remaining(int track) const { return remaining_[static_cast<size_t>(track)]; }

 private:
  // The melody note a track sounds: where and with which key the sequencer started it.
  struct Sounding {
    int32_t pos = -1;
    uint8_t key = NO_CHANGE;
    int32_t length = 0;
  };
  // A melody note on its voice, remembered as the one the track sounds.
  void StartNote(const TrackInfo& track, Voices& voices, int t, const Note& n);
  void EndNote(const PlayedNotes& notes, Voices& voices, int track);
  // Whether `before`, played up to the cursors `at`, held `n` on `track` as it is.
  static bool Held(const PlayedNotes& before, const PlayState& at, int track, const Note& n);

  PlayState play_;
  std::array<int32_t, 8> remaining_{};
  std::array<Sounding, 8> sounding_{};
  // A note that Adopt found under the next step, started there unless an event begins on it.
  std::array<NoteIndex, 8> pending_{kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
};

}  // namespace zym
