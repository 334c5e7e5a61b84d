// The engine's UI side: previews, the piano and built-in sounds, starting and stopping the
// sequencer, handing it copies of an editable song, and the command ring with its patience
// for an output that stopped rendering. UI thread only; the voice bank is built in
// sound_engine_voices.cpp, the audio side lives in sound_engine_render.cpp.
#include "sound/sound_engine.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <thread>

#include "sound/sound_resources.h"

namespace zym {

namespace {

bool ValidKey(int key) {
  return key >= 0 && key < 96;
}

std::unique_ptr<SampleData> LoadPlayerSound(std::string_view name, int rate) {
  const auto bytes = FindSoundResource(name);
  if (!bytes) return nullptr;
  const auto sound = ParseRiffSound(*bytes);
  if (!sound || sound->bytes.empty()) return nullptr;
  return std::make_unique<SampleData>(sound->bytes, sound->format.samples_per_second, rate);
}

void SleepMs(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// How long the UI waits for an audio thread that takes no commands before it stops waiting.
constexpr auto kAudioPatience = std::chrono::milliseconds(500);

}  // namespace

SoundEngine::SoundEngine(int output_rate)
    : rate_(std::clamp(output_rate, kLowestEngineRate, kHighestEngineRate)),
      bank_(rate_),
      limiter_(rate_),
      metro_measure_(LoadPlayerSound("METRO01", rate_)),
      metro_beat_(LoadPlayerSound("METRO02", rate_)) {
  PublishBank();
}

SoundEngine::~SoundEngine() {
  // The output must be gone by now; whatever is still queued is ours to free.
  DrainCommands();
  CollectOldBanks();
  delete live_bank_;
  CollectOldCopies();
  delete live_copy_;
}

bool SoundEngine::AwaitRoom(const int& outstanding, void (SoundEngine::*collect)()) {
  (this->*collect)();
  // Every bank or copy in flight is freed here once the audio thread has let go of it; keep
  // their number below what the return ring holds.
  const auto give_up = std::chrono::steady_clock::now() + kAudioPatience;
  while (outstanding >= 48 && attached_.load(std::memory_order_acquire)) {
    // An output that stopped rendering must not hang the editor. Nothing sounds then, and
    // the next one published carries this change too, since each is a whole copy.
    if (OutputStalled() || std::chrono::steady_clock::now() > give_up) {
      MarkStalled();
      return false;
    }
    SleepMs(1);
    (this->*collect)();
  }
  return true;
}

// --- Previews and the piano ---

void SoundEngine::PreviewNote(int key, int track, int freq, int milliseconds) {
  if (!ValidKey(key) || track < 0 || track >= kTrackCount) return;
  if (BuildPendingVoice(track)) PublishBank();
  const auto k = static_cast<uint8_t>(key), t = static_cast<uint8_t>(track);
  Submit({Op::kPreviewOn, k, t, 0, freq, nullptr});
  if (!IsMelodyTrack(track)) return;
  SleepMs(std::max(0, milliseconds));
  Submit({Op::kPreviewOff, k, t, 0, 0, nullptr});
}

void SoundEngine::PianoNoteOn(int key, int track, int freq, int pair, int volume) {
  if (!ValidKey(key) || track < 0 || track >= kTrackCount) return;
  if (BuildPendingVoice(track)) PublishBank();
  Command c{Op::kPianoOn,
            static_cast<uint8_t>(key),
            static_cast<uint8_t>(track),
            static_cast<uint8_t>(pair & 1),
            freq,
            nullptr};
  c.volume = DeviceVolume(std::clamp(volume, 0, 254));
  Submit(c);
}

void SoundEngine::PianoNoteOff(int key, int track, int pair) {
  if (!ValidKey(key) || track < 0 || track >= kTrackCount) return;
  Submit({Op::kPianoOff, static_cast<uint8_t>(key), static_cast<uint8_t>(track),
          static_cast<uint8_t>(pair & 1), 0, nullptr});
}

void SoundEngine::StopAllNotes() {
  Submit({Op::kStopAll, 0, 0, 0, 0, nullptr});
}

bool SoundEngine::PlayResourceSound(std::string_view name) {
  const SampleData* sound = nullptr;
  for (const auto& [n, data] : sounds_)
    if (n.size() == name.size() && std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
          return std::toupper(static_cast<unsigned char>(a)) ==
                 std::toupper(static_cast<unsigned char>(b));
        }))
      sound = data.get();
  if (!sound) {
    auto loaded = LoadPlayerSound(name, rate_);
    if (!loaded) return false;
    sound = loaded.get();
    sounds_.emplace_back(std::string(name), std::move(loaded));
  }
  Submit({Op::kSound, 0, 0, 0, 0, sound});
  return true;
}

// --- Sequencer ---

void SoundEngine::SetPlayPosition(const SongData& song, int32_t pos) {
  if (Playing()) return;
  sequencer_.SetPlayPosition(song, pos);
  position_.store(pos, std::memory_order_release);
}

void SoundEngine::StartSequencer(const SongData& song, int wait, bool editable) {
  if (Playing()) return;
  BuildPendingVoices(&song);
  plays_copies_ = editable;
  // The first copy goes ahead of the start, so that no tick ever reads the song itself.
  if (editable) PublishSong(song);
  // The step heard in the last playback must not reach the display before this one's first
  // render; the audio side writes it only while ticking, and it is stopped now.
  heard_step_.store(-1, std::memory_order_release);
  playing_.store(true, std::memory_order_release);
  Submit({Op::kStart, static_cast<uint8_t>(editable ? 1 : 0), 0, 0, std::max(1, wait), &song});
}

bool SoundEngine::StopSequencer() {
  if (!Playing()) return true;
  const int32_t sequence = ++stop_sequence_;
  const bool queued = Submit({Op::kStop, 0, 0, 0, sequence, nullptr});
  // A device that stopped calling back (unplugged) must not hang the editor: the stop is
  // queued ahead of any later render, so no tick can run once rendering resumes either.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (stop_done_.load(std::memory_order_acquire) < sequence) {
    if (!attached_.load(std::memory_order_acquire)) {
      DrainCommands();  // the output went away: what it left is ours to apply
      continue;
    }
    if (!queued || OutputStalled() || std::chrono::steady_clock::now() > give_up) {
      MarkStalled();
      break;
    }
    SleepMs(1);
  }
  playing_.store(false, std::memory_order_release);
  plays_copies_ = false;
  return true;
}

void SoundEngine::PublishSong(const SongData& song) {
  if (!plays_copies_) return;
  // A note placed on a track that had none needs its voice before the copy plays it.
  BuildPendingVoices(&song);
  if (!AwaitRoom(outstanding_copies_, &SoundEngine::CollectOldCopies)) return;
  std::unique_ptr<SongCopy> copy;
  if (!spare_copies_.empty()) {
    copy = std::move(spare_copies_.back());
    spare_copies_.pop_back();
  } else {
    copy = std::make_unique<SongCopy>();
  }
  copy->notes.info = song.info;
  if (song.HasPools()) copy->notes.pools = *song.pools;
  // The sequencer is at this step or beyond it (or has jumped to the loop start, when the
  // hint is of no use and it walks the lists).
  const PlayedNotes notes{&copy->notes.info, song.HasPools() ? &copy->notes.pools : nullptr,
                          &song.muted, nullptr};
  FindCursors(notes, PlayPosition(), copy->hint);
  // A list's last event is the one linked record that links to nothing after it; a scan of
  // the pool finds it faster than a walk along the list.
  for (int t = 0; t < kTrackCount; ++t) {
    NoteIndex last = kNone;
    if (song.HasPools() && song.Track(t).first != kNone) {
      const NotePool& pool = copy->notes.pools[static_cast<size_t>(t)];
      for (size_t i = 0; i < pool.notes.size() && last == kNone; ++i)
        if (pool.notes[i].length != 0 && pool.notes[i].next == kNone)
          last = static_cast<NoteIndex>(i);
    }
    copy->tails[static_cast<size_t>(t)] = last;
  }
  const SongCopy* handed = copy.release();
  ++outstanding_copies_;
  Command c{Op::kSong, static_cast<uint8_t>(song.HasPools() ? 1 : 0), 0, 0, 0, handed};
  if (!Submit(c)) {
    spare_copies_.emplace_back(const_cast<SongCopy*>(handed));
    --outstanding_copies_;
    return;
  }
  published_ = handed;
}

bool SoundEngine::PublishSongIfChanged(const SongData& song) {
  if (!plays_copies_) return false;
  if (published_ && published_->notes.info == song.info &&
      (!song.HasPools() || std::memcmp(&published_->notes.pools, song.pools.get(),
                                       sizeof(published_->notes.pools)) == 0))
    return false;
  PublishSong(song);
  return true;
}

void SoundEngine::CollectOldCopies() {
  // A few are kept for the next edits; a copy is about 0.8 MB.
  constexpr size_t kSpares = 3;
  while (auto old = old_copies_.Pop()) {
    auto* copy = const_cast<SongCopy*>(*old);
    if (spare_copies_.size() < kSpares)
      spare_copies_.emplace_back(copy);
    else
      delete copy;
    --outstanding_copies_;
  }
}

// --- Commands ---

bool SoundEngine::Submit(const Command& c) {
  if (!attached_.load(std::memory_order_acquire)) {
    Apply(c);
    CollectOldBanks();
    return true;
  }
  // A full ring means the audio thread is behind; give it a moment rather than lose a
  // note-off or a stop. One that takes nothing for that long has stopped rendering (a
  // device gone): then the command is dropped rather than the editor hung.
  const auto give_up = std::chrono::steady_clock::now() + kAudioPatience;
  while (!commands_.Push(c)) {
    if (!attached_.load(std::memory_order_acquire)) {
      Apply(c);
      return true;
    }
    if (wake_) wake_();
    if (OutputStalled() || std::chrono::steady_clock::now() > give_up) {
      MarkStalled();
      return false;
    }
    SleepMs(1);
  }
  if (wake_) wake_();
  return true;
}

void SoundEngine::SetSleepHandlers(void (*on_idle)(void*), std::function<void()> wake, void* user) {
  on_idle_ = on_idle;
  wake_ = std::move(wake);
  sleep_user_ = user;
  idle_frames_ = 0;
  idle_.store(false, std::memory_order_release);
}

bool SoundEngine::OutputStalled() const {
  return stall_known_ && renders_.load(std::memory_order_relaxed) == stalled_at_;
}

void SoundEngine::MarkStalled() {
  stall_known_ = true;
  stalled_at_ = renders_.load(std::memory_order_relaxed);
}

void SoundEngine::AttachOutput(int latency_frames) {
  latency_.store(std::max(0, latency_frames), std::memory_order_relaxed);
  stall_known_ = false;
  attached_.store(true, std::memory_order_release);
}

void SoundEngine::DetachOutput() {
  attached_.store(false, std::memory_order_release);
  DrainCommands();
  CollectOldBanks();
  CollectOldCopies();
}

}  // namespace zym
