// The sequencer's tick: plays one step of the song on the voices and moves on, jumping from
// the loop end back to the loop start. It runs inside the render on the audio thread; the
// engine calls it at the first sample of each step. The song must not change while it runs
// (the editor refuses edits during playback); only the atomic mute flags may.
#pragma once

#include <array>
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

class Sequencer {
 public:
  // Only while stopped.
  void SetPlayPosition(const SongData& song, int32_t pos) {
    zym::SetPlayPosition(song, play_, pos);
  }
  TickResult Tick(const SongData& song, Voices& voices, bool metronome);

  const PlayState& State() const { return play_; }
  int32_t Remaining(int track) const { return remaining_[static_cast<size_t>(track)]; }

 private:
  PlayState play_;
  std::array<int32_t, 8> remaining_{};
};

}  // namespace zym
