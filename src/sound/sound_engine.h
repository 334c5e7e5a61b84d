// The sound engine: the voice bank, the live voices, the sequencer and the mixer, driven by
// one render that an output (the sound device, the silent clock sink or an offline render)
// calls. Thread rules:
//   UI thread  — everything under "UI thread" below. While an output is attached these reach
//                the audio thread as commands through a lock-free ring; otherwise they act at
//                once, because the caller is then the only thread that renders.
//   audio      — Render and RenderS16, one thread at a time; they never allocate, lock or
//                wait for the UI.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/song_data.h"
#include "sound/limiter.h"
#include "sound/sequencer.h"
#include "sound/spsc_ring.h"
#include "sound/voice_bank.h"
#include "sound/voice_control.h"
#include "sound/voice_tables.h"
#include "sound/wave_table.h"

namespace zym {

inline constexpr int kDefaultOutputRate = 48000;
// The output rates the engine takes; it plays any other at the nearest of them.
inline constexpr int kLowestEngineRate = 8000;
inline constexpr int kHighestEngineRate = 384000;
// Every voice is a full-scale 8-bit sound; the mix keeps room for several of them at the
// default volume before the limiter has to act.
inline constexpr float kMixGain = 0.35f;
// Silence this long lets the output sleep.
inline constexpr int kIdleMilliseconds = 250;

class SoundEngine {
 public:
  explicit SoundEngine(int output_rate = kDefaultOutputRate);
  ~SoundEngine();
  SoundEngine(const SoundEngine&) = delete;
  SoundEngine& operator=(const SoundEngine&) = delete;

  int OutputRate() const { return rate_; }

  // --- UI thread: voices (only while playback is stopped) ---
  bool LoadWaveTable();
  const WaveTable& Waves() const { return waves_; }
  bool MakeMelodyVoice(int track, int waveform, int pipi);
  bool LoadDrumVoice(std::string_view name, int drum);
  // Drum voice `drum` from a drum track's instrument number; empty when it has no name.
  bool RebuildDrumVoice(int drum, int instrument);
  void RebuildAllVoices(const SongData& song);
  // For a render of `song` as it stands: only the levels its notes reach (none for a track
  // without notes). A sound outside them (a preview) plays the nearest level built, or none.
  void RebuildVoicesFor(const SongData& song);
  // With `defer`, the calls above only check their arguments and note what to build; the
  // band-limiting waits until a sound needs the voices (a preview, a piano note, Play) or
  // BuildPendingVoices, so that a start-up pays nothing for them before the first note.
  void DeferVoiceBuilds(bool defer) { defer_ = defer; }
  // Builds and hands over what waits; false when nothing did. With `song`, only the voices
  // of its tracks that hold events: the others wait until a preview or a note needs them.
  bool BuildPendingVoices(const SongData* song = nullptr);

  // --- UI thread: previews, piano, sounds (any time) ---
  // Melody track: sounds for `milliseconds` and returns after them. Drum: returns at once.
  void PreviewNote(int key, int track, int freq, int milliseconds);
  // `volume` is a song volume, 0 .. 254: a MIDI keyboard's velocity; the computer keyboard
  // plays at the previews' volume.
  void PianoNoteOn(int key, int track, int freq, int pair, int volume = kPreviewSongVolume);
  void PianoNoteOff(int key, int track, int pair);
  void StopAllNotes();
  // Plays a built-in sound ("METRO01", "CAT", ...) as the sound player does.
  bool PlayResourceSound(std::string_view name);
  void SetMetronome(bool on) { metronome_.store(on, std::memory_order_relaxed); }

  // --- UI thread: the sequencer ---
  // Only while stopped.
  void SetPlayPosition(const SongData& song, int32_t pos);
  // Plays `song` from the play position, one step every `wait` ms of output samples: the
  // n-th tick falls on sample floor(n * wait * rate / 1000) after the start. `editable`: the
  // sequencer plays a copy of the notes and the header, so that the song may change while it
  // plays, each change reaching it through PublishSong; else it reads the song itself, which
  // must then not change until StopSequencer (its mute flags excepted).
  void StartSequencer(const SongData& song, int wait, bool editable = false);
  // Playback started editable.
  bool PlaysCopies() const { return plays_copies_; }
  // While PlaysCopies: hands the sequencer a copy of `song`'s notes and header, which it takes
  // over before its next step (see Sequencer::Adopt). The copy before it is freed here, later.
  // Does nothing otherwise.
  void PublishSong(const SongData& song);
  // The same when the song's notes or header differ from the copy last handed over; true
  // when it published.
  bool PublishSongIfChanged(const SongData& song);
  // Returns once no tick runs and none will start.
  bool StopSequencer();
  bool Playing() const { return playing_.load(std::memory_order_acquire); }
  // The step the next tick plays.
  int32_t PlayPosition() const { return position_.load(std::memory_order_acquire); }
  // The step whose first sample is leaving the device now, or -1 before the first.
  int32_t HeardStep() const { return heard_step_.load(std::memory_order_acquire); }

  // --- audio thread ---
  // Interleaved stereo floats, limited to below full scale, OutputDelay() frames behind the
  // voices and the sequencer.
  void Render(float* out, int frames);
  void RenderS16(int16_t* out, int frames);
  uint64_t SamplesRendered() const { return clock_; }
  // The master limiter's look-ahead: a note started at sample n is heard at n + this.
  int OutputDelay() const { return limiter_.Delay(); }
  // A voice still plays or fades, or the limiter still holds sound.
  bool Sounding() const { return voices_.AnyPlaying() || limiter_.Holding(); }

  // --- the output (UI thread) ---
  // Before the output first calls Render; `latency_frames` is how far the sample leaving the
  // device lags behind the last one rendered.
  void AttachOutput(int latency_frames);
  // After the output has made its last call of Render.
  void DetachOutput();
  // The output may sleep (close the device, stop its clock) once the render has had nothing
  // to do for kIdleMilliseconds: no tick, no voice, no command. The audio thread sets Idle and
  // calls `on_idle` once as it turns idle (it must not block); the next busy render clears it.
  // `wake` runs on the UI thread after each command queued, so an output asleep wakes for it.
  // Set both before AttachOutput, clear them after DetachOutput.
  void SetSleepHandlers(void (*on_idle)(void*), std::function<void()> wake, void* user);
  bool Idle() const { return idle_.load(std::memory_order_acquire); }
  // Any thread: commands wait for the next render.
  bool CommandsPending() const { return !commands_.Empty(); }

  // Only while stopped: the sequencer honours these mutes instead of the song's own (null:
  // the song's again), so that several renders can share one song.
  void UseMutes(const std::array<std::atomic<uint8_t>, kTrackCount>* muted) { mutes_ = muted; }

  // Direct access for tests and offline renders on the rendering thread.
  Voices& LiveVoices() { return voices_; }
  Sequencer& LiveSequencer() { return sequencer_; }

 private:
  enum class Op : uint8_t {
    kStart,
    kStop,
    kPreviewOn,
    kPreviewOff,
    kPianoOn,
    kPianoOff,
    kStopAll,
    kBank,
    kSound,
    kSong
  };
  struct Command {
    Op op = Op::kStopAll;
    uint8_t key = 0;
    uint8_t track = 0;
    uint8_t pair = 0;
    int32_t value = 0;  // freq, wait or a stop's sequence number
    const void* pointer = nullptr;
    int32_t volume = 0;  // a piano note's device volume
  };
  // What PublishSong hands over: never changed once queued, freed on the UI thread.
  struct SongCopy {
    SongSnapshot notes;
    PlayState hint;  // cursors of `notes` at a step the sequencer had not passed at the copy
    std::array<NoteIndex, kTrackCount> tails{};  // each list's last event
  };
  struct HeardTick {
    uint64_t sample = 0;
    int32_t step = 0;
  };

  // False when the command was dropped because the output has stopped taking any.
  bool Submit(const Command& c);
  void Apply(const Command& c);
  // The number applied.
  int DrainCommands();
  void NoteBusy(bool busy, int frames);
  bool OutputStalled() const;
  void MarkStalled();
  // UI side: collects what the audio thread let go of and waits (within the audio patience)
  // until fewer than 48 are in flight; false when the output stalled.
  bool AwaitRoom(const int& outstanding, void (SoundEngine::*collect)());
  void PublishBank();
  void CollectOldBanks();
  void CollectOldCopies();
  PlayedNotes Notes() const;
  void RunTick();
  void PublishHeard();

  const int rate_;
  WaveTable waves_;
  VoiceBank bank_;  // UI side
  // UI side: the builds that wait, per melody track then per drum (see DeferVoiceBuilds).
  struct PendingVoice {
    bool waiting = false;
    int instrument = 0;  // waveform, or a drum track's instrument number
    int pipi = 0;
    std::string name;  // a drum named directly
  };
  std::array<PendingVoice, kTrackCount> pending_{};
  bool defer_ = false;
  bool BuildPendingVoice(int track);

  // Audio side.
  Voices voices_;
  Limiter limiter_;
  Sequencer sequencer_;
  const VoiceBankData* live_bank_ = nullptr;
  const SongData* song_ = nullptr;
  const SongCopy* live_copy_ = nullptr;
  const std::array<std::atomic<uint8_t>, kTrackCount>* mutes_ = nullptr;
  bool ticking_ = false;
  bool from_copy_ = false;
  bool has_copy_pools_ = false;
  int32_t wait_ = 128;
  uint64_t clock_ = 0;
  uint64_t start_sample_ = 0;
  uint64_t tick_count_ = 0;
  std::array<HeardTick, 256> heard_{};
  size_t heard_count_ = 0;
  std::atomic<int> latency_{0};
  int idle_frames_ = 0;
  std::atomic<bool> idle_{false};
  void (*on_idle_)(void*) = nullptr;
  void* sleep_user_ = nullptr;
  std::function<void()> wake_;  // UI side

  std::unique_ptr<SampleData> metro_measure_, metro_beat_;
  std::vector<std::pair<std::string, std::unique_ptr<SampleData>>> sounds_;  // UI side cache

  SpscRing<Command, 1024> commands_;
  SpscRing<const VoiceBankData*, 64> old_banks_;
  int outstanding_banks_ = 0;
  // UI side: the copy last handed over (valid until the next one is), copies come back for
  // reuse, so that an edit costs a copy of the notes and no page faults.
  SpscRing<const SongCopy*, 64> old_copies_;
  const SongCopy* published_ = nullptr;
  std::vector<std::unique_ptr<SongCopy>> spare_copies_;
  int outstanding_copies_ = 0;
  bool plays_copies_ = false;
  // UI side: the output stopped rendering (a device gone) at render count `stalled_at_`; the
  // UI then stops waiting for it until it renders again.
  bool stall_known_ = false;
  uint64_t stalled_at_ = 0;
  std::atomic<uint64_t> renders_{0};
  std::atomic<bool> attached_{false};
  std::atomic<bool> metronome_{false};
  std::atomic<bool> playing_{false};
  std::atomic<int32_t> position_{0};
  std::atomic<int32_t> heard_step_{-1};
  std::atomic<int32_t> stop_done_{0};
  int32_t stop_sequence_ = 0;
};

}  // namespace zym
