// The engine's audio side: applying the queued commands, the sequencer's ticks at their
// exact samples, the mix and the limiter, and the step now heard. Audio thread only (or the
// UI thread while no output is attached); nothing here allocates, locks or waits.
#include <algorithm>
#include <cstring>

#include "sound/realtime_guard.h"
#include "sound/song_player.h"
#include "sound/sound_engine.h"

namespace zym {

// The live copy is read only when playback was started from a copy and one has arrived; otherwise
// the song given to kStart is read directly, with no tails. The mutes in mutes_ win over the
// song's own in both cases, and a copy without pools yields null pools, not the song's.
PlayedNotes SoundEngine::Notes() const {
  const auto* muted = mutes_ ? mutes_ : &song_->muted;
  if (!from_copy_ || !live_copy_) return {&song_->info, song_->pools.get(), muted, nullptr};
  return {&live_copy_->notes.info, has_copy_pools_ ? &live_copy_->notes.pools : nullptr, muted,
          &live_copy_->tails};
}

void SoundEngine::NoteBusy(bool busy, int frames) {
  if (busy) {
    idle_frames_ = 0;
    if (idle_.load(std::memory_order_relaxed)) idle_.store(false, std::memory_order_release);
    return;
  }
  if (idle_.load(std::memory_order_relaxed)) return;
  // Only consecutive quiet blocks add up, because a busy one resets the count. Once idle_ is set,
  // the early return above keeps on_idle_ from being called again until a busy block has cleared
  // it.
  idle_frames_ += frames;
  if (idle_frames_ < rate_ / 1000 * kIdleMilliseconds) return;
  idle_.store(true, std::memory_order_release);
  if (on_idle_) on_idle_(sleep_user_);
}

int SoundEngine::DrainCommands() {
  int applied = 0;
  while (auto c = commands_.Pop()) {
    Apply(*c);
    ++applied;
  }
  return applied;
}

void SoundEngine::Apply(const Command& c) {
  switch (c.op) {
    case Op::kStart:
      song_ = static_cast<const SongData*>(c.pointer);
      from_copy_ = c.key != 0;
      wait_ = c.value;
      ticking_ = true;
      // Tick times are counted from this sample. With tick_count_ at 0 the first tick is due at
      // once, in the same Render that drained the command.
      start_sample_ = clock_;
      tick_count_ = 0;
      heard_count_ = 0;
      heard_step_.store(-1, std::memory_order_release);
      break;
    case Op::kStop:
      ticking_ = false;
      // Stored after ticking_ is cleared, so whoever acquires this value knows that no further
      // tick runs for that playback. Voices already sounding are not touched here.
      stop_done_.store(c.value, std::memory_order_release);
      break;
    case Op::kPreviewOn:
      voices_.PreviewOn(c.key, c.track, c.value);
      break;
    case Op::kPreviewOff:
      voices_.PreviewOff(c.key, c.track);
      break;
    case Op::kPianoOn:
      voices_.PianoNoteOn(c.key, c.track, c.value, c.pair, c.volume);
      break;
    case Op::kPianoOff:
      voices_.PianoNoteOff(c.key, c.track, c.pair);
      break;
    case Op::kStopAll:
      voices_.StopAllNotes();
      break;
    case Op::kBank: {
      const auto* bank = static_cast<const VoiceBankData*>(c.pointer);
      // The voices must move to the new bank before the old one enters the ring, since the UI
      // thread may delete it as soon as it is pushed.
      voices_.UseBank(*bank);
      // Only the UI thread frees; the ring has room for every bank it lets be in flight.
      if (live_bank_) old_banks_.Push(live_bank_);
      live_bank_ = bank;
      break;
    }
    case Op::kSound:
      voices_.PlaySound(static_cast<const SampleData*>(c.pointer));
      break;
    case Op::kSong: {
      const SongCopy* old = live_copy_;
      const bool adopting = ticking_ && from_copy_ && old != nullptr;
      PlayedNotes before;
      // Taken before live_copy_ and has_copy_pools_ change, as Notes() reads both. It points into
      // the old copy, which therefore goes to the ring only after Adopt has returned.
      if (adopting) before = Notes();
      live_copy_ = static_cast<const SongCopy*>(c.pointer);
      has_copy_pools_ = c.key != 0;
      if (adopting) sequencer_.Adopt(Notes(), voices_, &live_copy_->hint, &before);
      // Only the UI thread frees; the ring has room for every copy it lets be in flight.
      if (old) old_copies_.Push(old);
      break;
    }
  }
}

void SoundEngine::RunTick() {
  const TickResult r =
      sequencer_.Tick(Notes(), voices_, metronome_.load(std::memory_order_relaxed));
  if (r.click == Click::kMeasure && metro_measure_) voices_.PlaySound(metro_measure_.get());
  if (r.click == Click::kBeat && metro_beat_) voices_.PlaySound(metro_beat_.get());
  heard_[heard_count_ % heard_.size()] = {clock_, r.step};
  ++heard_count_;
  ++tick_count_;
  position_.store(sequencer_.State().position, std::memory_order_release);
}

void SoundEngine::PublishHeard() {
  if (heard_count_ == 0) return;
  const auto latency = static_cast<uint64_t>(latency_.load(std::memory_order_relaxed)) +
                       static_cast<uint64_t>(limiter_.Delay());
  // Clamped at 0 because the subtraction is unsigned and would wrap during the first moments of
  // output.
  const uint64_t now = clock_ > latency ? clock_ - latency : 0;
  const size_t kept = std::min(heard_count_, heard_.size());
  // Newest first, so the first tick old enough is the one now heard. With ticks at 0, 4800 and
  // 9600, a clock of 10000 and a latency of 1000, now is 9000 and the tick at 4800 is published.
  // If none is old enough, the last published step stays.
  for (size_t i = 0; i < kept; ++i) {
    const HeardTick& h = heard_[(heard_count_ - 1 - i) % heard_.size()];
    if (h.sample <= now) {
      heard_step_.store(h.step, std::memory_order_release);
      return;
    }
  }
}

void SoundEngine::Render(float* out, int frames) {
  RealtimeScope realtime;
  renders_.fetch_add(1, std::memory_order_relaxed);
  const bool commanded = DrainCommands() > 0;
  // Mix adds to what is in the buffer, so it has to start silent.
  std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(std::max(0, frames)));
  int k = 0;
  while (k < frames) {
    int run = frames - k;
    if (ticking_) {
      // Computed from the start each time, not added up, so rounding never accumulates: at 44100
      // Hz and a wait of 125 ms, tick 1 falls on sample 5512 and tick 2 on 11025.
      const uint64_t next = start_sample_ + tick_count_ * static_cast<uint64_t>(wait_) *
                                                static_cast<uint64_t>(rate_) / 1000;
      if (next <= clock_) {
        RunTick();
        continue;
      }
      // The run ends where the next tick is due, so that tick's notes begin on its exact sample
      // even in the middle of a block.
      run = static_cast<int>(std::min<uint64_t>(next - clock_, static_cast<uint64_t>(run)));
    }
    voices_.Mix(out + 2 * k, run, rate_);
    k += run;
    clock_ += static_cast<uint64_t>(run);
  }
  limiter_.Process(out, std::max(0, frames), kMixGain);
  if (ticking_) PublishHeard();
  NoteBusy(commanded || ticking_ || Sounding(), std::max(0, frames));
}

void SoundEngine::RenderS16(int16_t* out, int frames) {
  constexpr int kChunk = 512;
  float mix[2 * kChunk];
  while (frames > 0) {
    // A fixed stack buffer avoids allocation; 1200 frames are rendered as 512, 512 and 176. Each
    // chunk is a full Render, so commands can take effect between chunks.
    const int n = std::min(frames, kChunk);
    Render(mix, n);
    ToS16(mix, out, 2 * static_cast<size_t>(n));
    out += 2 * n;
    frames -= n;
  }
}

}  // namespace zym
