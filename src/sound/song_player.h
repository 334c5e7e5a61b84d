// Plays a song into interleaved stereo samples on the caller's thread, as the editor plays it:
// from the play position through the loop end and the loop section again, `loops` times in
// all, then a tail in which only what was sounding at the loop end rings out; or, with
// loops 0, the loop for ever. The first sample is the song's first: the master limiter's
// look-ahead is played ahead and dropped.
//
// The engine renders in blocks whose sizes depend on the song alone, so the samples do not
// depend on how many frames a caller asks for at a time. Construction allocates; Render,
// RenderS16 and the mute, seek and loop calls do not, nor do they lock or wait (one thread at
// a time).
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/song_data.h"

namespace zym {

class SoundEngine;

class SongPlayer {
 public:
  // Frames the engine renders at most in one go.
  static constexpr int kBlock = 1024;
  // The tail ends at the first whole multiple of this many frames after the loop end at
  // which nothing sounds any more.
  static constexpr int kTailQuantum = 4096;

  // `song` must outlive the player and not change while it plays; `rate` is one the engine
  // takes (OutputRate() tells which it uses).
  SongPlayer(const SongData& song, int rate, int loops = 1, double max_tail_seconds = 3.0);
  ~SongPlayer();
  SongPlayer(const SongPlayer&) = delete;
  SongPlayer& operator=(const SongPlayer&) = delete;

  int OutputRate() const;
  // Frames written so far.
  uint64_t FramesOut() const { return out_; }
  // The render has ended: Render writes nothing more.
  bool Done() const { return phase_ == Phase::kDone && ready_ == 0; }

  // Write up to `frames` frames and return how many; fewer only once the render ends.
  size_t Render(float* out, size_t frames);
  size_t RenderS16(int16_t* out, size_t frames);

  // Mutes that this player alone honours: several players may share one song.
  void SetTrackMuted(int track, bool muted);
  // Plays `loops` loop ends in all (0: for ever), counted from the start or the last seek.
  // Before the first frame this gives the render a player made with `loops` gives. Later, a
  // count whose end has already passed ends the song at the next loop end; in the tail, or
  // once the render has ended, the count holds from the next SeekStep.
  void SetLoops(int loops);
  int Loops() const { return loops_; }
  // Starts again at `step` (clamped to the song), the loop count from zero, every voice cut.
  void SeekStep(int32_t step);
  // The step that the frame written next belongs to.
  int32_t Step() const;
  // Loop ends that the frames written have passed.
  int LoopsDone() const;

 private:
  enum class Phase : uint8_t { kSong, kTail, kDone };
  void Restart(int32_t step);
  void FillBlock();
  uint64_t PerStep() const;  // engine frames of a step, times 1000
  uint64_t EndAfter(uint64_t steps) const;
  uint64_t SongEnd() const;
  uint64_t TicksHeard() const;

  const SongData& song_;
  std::unique_ptr<SoundEngine> engine_;
  std::array<std::atomic<uint8_t>, kTrackCount> muted_{};
  int loops_ = 1;
  uint64_t max_tail_ = 0;
  uint64_t clock_ = 0;       // engine frames rendered since the start
  uint64_t start_ = 0;       // clock_ when the sequencer last started
  int32_t from_ = 0;         // the step it started at
  uint64_t end_ = 0;         // clock_ at which it stops
  uint64_t tail_start_ = 0;  // clock_ at which the tail's first frame leaves the limiter
  uint64_t next_check_ = 0;  // clock_ at which the tail next asks whether anything sounds
  uint64_t out_ = 0;         // frames written
  uint64_t skip_ = 0;        // look-ahead frames still to drop
  Phase phase_ = Phase::kSong;
  std::unique_ptr<float[]> block_;
  size_t ready_ = 0, read_ = 0;  // frames of block_ not yet written, and where they begin
};

// Converts float samples within [-1, 1] to 16 bits, as the engine's own 16-bit output does.
void ToS16(const float* in, int16_t* out, size_t samples);

}  // namespace zym
