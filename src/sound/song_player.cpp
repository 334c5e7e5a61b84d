/*
 * Turns the engine's output into a stream that can be read in pieces of any size. FillBlock
 * renders into block_ and moves the phase from song to tail to done; Render copies from the block
 * and calls FillBlock when it is empty. clock_ counts the frames rendered and out_ those handed
 * out, which lag by the dropped look-ahead and by what still waits in the block. Ends are set on
 * clock_, while Step works from out_.
 */
#include "sound/song_player.h"

#include <algorithm>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "sound/offline_render.h"
#include "sound/realtime_guard.h"
#include "sound/sound_engine.h"

namespace zym {

namespace {

constexpr uint64_t kForever = std::numeric_limits<uint64_t>::max();

// Takes the steps before `step` off the whole count: of 100 rendered steps, a start at 30 leaves
// 70. Capping what is taken off at steps - 1 leaves at least one step to play.
uint64_t StepsFrom(const SongInfo& info, int32_t step, int loops) {
  if (loops <= 0) return kForever;
  const uint64_t steps = RenderedSteps(info, loops);
  const auto before =
      static_cast<uint64_t>(std::clamp<int32_t>(step, 0, std::max(0, info.loop_end - 1)));
  return steps - std::min(before, steps - 1);
}

}  // namespace

SongPlayer::SongPlayer(const SongData& song, int rate, int loops, double max_tail_seconds)
    : song_(song),
      engine_(std::make_unique<SoundEngine>(rate)),
      loops_(std::max(0, loops)),
      block_(std::make_unique<float[]>(2 * static_cast<size_t>(kBlock))) {
  for (int t = 0; t < kTrackCount; ++t)
    muted_[static_cast<size_t>(t)].store(song.muted[static_cast<size_t>(t)].load());
  engine_->UseMutes(&muted_);
  engine_->LoadWaveTable();
  engine_->RebuildVoicesFor(song);
  max_tail_ = static_cast<uint64_t>(std::max(0.0, max_tail_seconds) * engine_->OutputRate());
  skip_ = static_cast<uint64_t>(engine_->OutputDelay());
  Restart(0);
}

SongPlayer::~SongPlayer() = default;

int SongPlayer::OutputRate() const {
  return engine_->OutputRate();
}

// clock_ runs on across a restart and start_ marks the new origin, so ends and ticks count from
// there. The block is left as it is: frames rendered before a seek but not yet written still come
// out first.
void SongPlayer::Restart(int32_t step) {
  engine_->StopSequencer();
  engine_->LiveVoices().ReleaseAllNotes();
  const int32_t from = std::clamp<int32_t>(step, 0, std::max(0, song_.info.loop_end - 1));
  engine_->SetPlayPosition(song_, from);
  const int wait = std::max<int>(1, song_.info.wait);
  engine_->StartSequencer(song_, wait);
  start_ = clock_;
  from_ = from;
  end_ = SongEnd();
  phase_ = Phase::kSong;
}

uint64_t SongPlayer::PerStep() const {
  return static_cast<uint64_t>(std::max<int>(1, song_.info.wait)) *
         static_cast<uint64_t>(OutputRate());
}

uint64_t SongPlayer::EndAfter(uint64_t steps) const {
  // Tested before multiplying, because steps * PerStep() could wrap round; an end too far off to
  // count becomes kForever.
  if (steps == kForever || steps > (kForever - start_) / PerStep()) return kForever;
  return start_ + steps * PerStep() / 1000;
}

uint64_t SongPlayer::SongEnd() const {
  return EndAfter(StepsFrom(song_.info, from_, loops_));
}

void SongPlayer::SetLoops(int loops) {
  RealtimeScope realtime;
  loops_ = std::max(0, loops);
  if (phase_ != Phase::kSong) return;
  end_ = SongEnd();
  if (end_ >= clock_) return;
  // That many loop ends have passed: stop at the next one, the steps of the ticks begun so
  // far rounded up to a loop end.
  const uint64_t first = StepsFrom(song_.info, from_, 1);
  const auto section = static_cast<uint64_t>(
      std::max<int64_t>(1, int64_t{song_.info.loop_end} - song_.info.loop_start));
  const uint64_t begun = ((clock_ - start_) * 1000 + PerStep() - 1) / PerStep();
  // With `first` 100 and `section` 80, 150 steps begun give one more loop, so the song ends after
  // 180.
  const uint64_t loops_more = begun <= first ? 0 : (begun - first + section - 1) / section;
  end_ = EndAfter(first + loops_more * section);
}

void SongPlayer::FillBlock() {
  uint64_t target = clock_ + kBlock;
  // The block is cut short at the next boundary, since the phase changes below test clock_ for
  // equality and would miss a boundary that was stepped over.
  if (phase_ == Phase::kSong) target = std::min(target, end_);
  if (phase_ == Phase::kTail) target = std::min(target, next_check_);
  const auto n = static_cast<int>(target - clock_);
  engine_->Render(block_.get(), n);
  clock_ = target;
  read_ = 0;
  ready_ = static_cast<size_t>(n);
  if (skip_ > 0) {
    const size_t dropped = static_cast<size_t>(std::min<uint64_t>(skip_, ready_));
    skip_ -= dropped;
    read_ = dropped;
    ready_ -= dropped;
  }
  if (phase_ == Phase::kSong && clock_ == end_) {
    // Only what sounds at the loop end rings on: the next loop's first step never starts.
    engine_->StopSequencer();
    engine_->LiveVoices().ReleaseAllNotes();
    phase_ = Phase::kTail;
    // The limiter still holds the song's last frames here, so the tail is timed from where they
    // have come out; even a tail of 0 seconds loses none of them.
    tail_start_ = end_ + static_cast<uint64_t>(engine_->OutputDelay());
    next_check_ = tail_start_;
  }
  if (phase_ == Phase::kTail && clock_ == next_check_) {
    const uint64_t tail = clock_ - tail_start_;
    // Asked at tail 0, then every kTailQuantum frames, then at the limit: for 3 seconds at 44100
    // the last two checks fall at 131072 and 132300.
    if (tail >= max_tail_ || !engine_->Sounding())
      phase_ = Phase::kDone;
    else
      next_check_ = std::min(clock_ + kTailQuantum, tail_start_ + max_tail_);
  }
}

size_t SongPlayer::Render(float* out, size_t frames) {
  RealtimeScope realtime;
  size_t done = 0;
  while (done < frames) {
    if (ready_ == 0) {
      if (phase_ == Phase::kDone) break;
      FillBlock();
      continue;
    }
    const size_t n = std::min(ready_, frames - done);
    std::memcpy(out + 2 * done, block_.get() + 2 * read_, sizeof(float) * 2 * n);
    read_ += n;
    ready_ -= n;
    done += n;
  }
  out_ += done;
  return done;
}

size_t SongPlayer::RenderS16(int16_t* out, size_t frames) {
  constexpr size_t kChunk = 256;
  float mix[2 * kChunk];
  size_t done = 0;
  while (done < frames) {
    const size_t n = Render(mix, std::min(kChunk, frames - done));
    ToS16(mix, out + 2 * done, 2 * n);
    done += n;
    if (n == 0) break;
  }
  return done;
}

void SongPlayer::SetTrackMuted(int track, bool muted) {
  if (track < 0 || track >= kTrackCount) return;
  muted_[static_cast<size_t>(track)].store(muted ? 1 : 0, std::memory_order_relaxed);
}

void SongPlayer::SeekStep(int32_t step) {
  RealtimeScope realtime;
  Restart(step);
}

uint64_t SongPlayer::TicksHeard() const {
  // The frame written next is heard at sequencer time out_ - start_; ticks at or before it.
  if (out_ < start_) return 1;
  const uint64_t per_step = PerStep();
  // Rounds up, so a tick counts from its first frame: with wait 125 at 44100 the second tick
  // begins at frame 5512, which gives 2, while frame 5511 still gives 1.
  return ((out_ - start_ + 1) * 1000 + per_step - 1) / per_step;
}

int32_t SongPlayer::Step() const {
  const SongInfo& info = song_.info;
  const int64_t step = int64_t{from_} + static_cast<int64_t>(TicksHeard()) - 1;
  if (step < info.loop_end) return static_cast<int32_t>(step);
  const int64_t section = std::max<int64_t>(1, int64_t{info.loop_end} - info.loop_start);
  return static_cast<int32_t>(info.loop_start + (step - info.loop_end) % section);
}

int SongPlayer::LoopsDone() const {
  if (phase_ != Phase::kSong) return loops_;
  const SongInfo& info = song_.info;
  const uint64_t ticks = TicksHeard();
  const auto first = static_cast<uint64_t>(std::max<int32_t>(1, info.loop_end - from_));
  const auto section =
      static_cast<uint64_t>(std::max<int64_t>(1, int64_t{info.loop_end} - info.loop_start));
  if (ticks <= first) return 0;
  // With `first` 100 and `section` 80, tick 100 has passed no loop end, tick 101 has passed one
  // and tick 181 two.
  const uint64_t ends = (ticks - 1 - first) / section + 1;
  return static_cast<int>(std::min<uint64_t>(ends, std::numeric_limits<int>::max()));
}

void ToS16(const float* in, int16_t* out, size_t samples) {
  // Within [-1, 1] the biased value is positive and truncation rounds.
  size_t i = 0;
#if defined(__SSE2__)
  // Clamping and scaling by 32767 make the range symmetric: -1 becomes 1.5, truncates to 1 and
  // ends as -32767. The scalar loop below does the same sum for the samples left over from groups
  // of eight.
  const __m128 lo = _mm_set1_ps(-1.0f), hi = _mm_set1_ps(1.0f);
  const __m128 full = _mm_set1_ps(32767.0f), bias = _mm_set1_ps(32768.5f);
  const __m128i unbias = _mm_set1_epi32(32768);
  auto convert = [&](const float* p) {
    const __m128 x = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(p), lo), hi);
    return _mm_sub_epi32(_mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(x, full), bias)), unbias);
  };
  for (; i + 8 <= samples; i += 8)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_packs_epi32(convert(in + i), convert(in + i + 4)));
#endif
  for (; i < samples; ++i)
    out[i] = static_cast<int16_t>(
        static_cast<int32_t>(std::min(std::max(in[i], -1.0f), 1.0f) * 32767.0f + 32768.5f) - 32768);
}

}  // namespace zym
