// A sound buffer of the mixer: filled once, played at a frequency in Hz, panned and
// attenuated in hundredths of a decibel, started once or looping, stopped and rewound.
//
// The mixer plays a buffer as the band-limited reconstruction of its samples: when the data
// is built it is resampled into a few oversampled tables ("levels"), each free of what would
// fold over the output's Nyquist frequency at some range of playback rates, and the render
// only picks a level when the frequency or output rate changes, then interpolates linearly
// on it. A periodic buffer (one cycle of a melody waveform, or repeats of it) keeps one level
// per count of harmonics; a one-shot (a drum, a click) keeps one per low-pass cutoff.
//
// Changes of volume and pan, stops and restarts of a sounding buffer are ramped over a few
// milliseconds so that they do not click: a stopped buffer hands what it was playing to a
// fading tail, while its own position stays where it stopped.
//
// SampleData is built on the UI thread and never changes afterwards; a SoundBuffer's play
// state belongs to the audio thread (or to whoever renders when no output runs).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace zym {

// Cells hold the signal times this: room for the overshoot of a band-limited full-scale
// edge, and far finer steps than the 8-bit sources have.
inline constexpr float kCellScale = 16384.0f;

// One band-limited, oversampled copy of a sound. `cells` ends with a guard cell, so that
// interpolating at the last cell reads no further.
struct SampleLevel {
  std::vector<int16_t> cells;
  // log2 of the cells per cycle (periodic) or per sample (one-shot).
  int cell_shift = 0;
  // Periodic: the highest harmonic kept. One-shot: the cutoff as a fraction of the
  // sample's own Nyquist frequency.
  double reach = 0;
};

struct SampleLevels {
  bool periodic = false;
  int cycle_shift = 0;  // periodic: log2 of the cycle length
  // Periodic: ascending harmonic counts, levels[0] the DC alone. One-shot: descending
  // cutoffs, levels[0] the whole band.
  std::vector<SampleLevel> levels;
  // Periodic: the level to play when at most h harmonics fit, for h = 0 .. cycle / 2.
  std::vector<uint8_t> level_for_harmonics;

  uint32_t Cycle() const { return 1u << cycle_shift; }
  size_t Bytes() const;
  // The level a buffer of these levels plays at `hz` into `output_rate`, built or not.
  size_t LevelFor(int32_t hz, int output_rate) const;
  // That level, or the nearest one built (duller first); null when none is.
  const SampleLevel* BuiltLevelFor(int32_t hz, int output_rate) const;
};

// Which levels to build, bit i for level i (levels past 63 are always built). A render that
// knows every rate its notes play at builds only the levels those reach; a level left out has
// no cells.
using LevelMask = uint64_t;
inline constexpr LevelMask kAllLevels = ~LevelMask{0};
// Given the levels as planned (none built yet), the ones to build; empty: all of them.
using LevelChoice = std::function<LevelMask(const SampleLevels& plan)>;

// One cycle of a periodic sound, 8-bit unsigned; its length must be a power of two, 1 .. 256.
// Its levels cover playback at `low_rate` .. `high_rate` Hz into `output_rate` (and a few
// duller ones, without aliasing, for any rate above).
std::shared_ptr<const SampleLevels> BuildCycleLevels(std::span<const uint8_t> cycle,
                                                     int output_rate, int32_t low_rate,
                                                     int32_t high_rate,
                                                     const LevelChoice& choice = {});
// A one-shot sound, 8-bit unsigned, to be played at up to `max_rate` Hz into `output_rate`.
std::shared_ptr<const SampleLevels> BuildOneShotLevels(std::span<const uint8_t> bytes,
                                                       int output_rate, int32_t max_rate,
                                                       const LevelChoice& choice = {});
// The levels of `levels` that are built.
LevelMask BuiltLevels(const SampleLevels& levels);

struct SampleData {
  // A one-shot sound played at up to `max_rate` Hz (its nominal rate when 0) into
  // `output_rate`.
  SampleData(std::span<const uint8_t> bytes, uint32_t nominal_rate, int output_rate = 48000,
             int32_t max_rate = 0);
  // A buffer of `length` samples that repeats the cycle of `cycle` (a whole number of them).
  SampleData(std::shared_ptr<const SampleLevels> cycle, uint32_t length, uint32_t nominal_rate);

  std::shared_ptr<const SampleLevels> levels;
  uint32_t length = 0;
  uint32_t nominal_rate = 22050;
};

enum class PlayMode { kOnce, kLooping };

inline constexpr int32_t kMinFrequency = 100;
inline constexpr int32_t kMaxFrequency = 200000;
inline constexpr int32_t kSilentVolume = -10000;
// How long a change of volume or pan, a stop and a start of a periodic buffer take.
inline constexpr double kRampSeconds = 0.0025;

class SoundBuffer {
 public:
  // Gives the buffer new data (or none) and the state of a newly created buffer: stopped at
  // sample 0, the data's own rate, pan 0, volume 0, no tail. No allocation.
  void Attach(const SampleData* data);
  const SampleData* Data() const { return data_; }
  bool Empty() const { return data_ == nullptr || data_->length == 0; }

  // Clamped to kMinFrequency .. kMaxFrequency.
  void SetFrequency(int32_t hz);
  // -10000 .. 10000: a negative pan attenuates the right channel, a positive one the left.
  void SetPan(int32_t hundredths_db);
  // -10000 .. 0.
  void SetVolume(int32_t hundredths_db);
  // Already playing: keeps its position and only changes whether it loops, so a once-start
  // of a looping buffer finishes the current pass. Otherwise starts where it stands.
  void Play(PlayMode mode);
  // Keeps the position; what was sounding fades out.
  void Stop();
  void Rewind();

  bool Playing() const { return playing_; }
  bool Looping() const { return looping_; }
  // Playing, or a fade-out still sounding.
  bool Sounding() const { return playing_ || tail_frames_ > 0; }
  int32_t Frequency() const { return frequency_; }
  int32_t Pan() const { return pan_; }
  int32_t Volume() const { return volume_; }
  // The play position in whole samples, 0 .. length - 1.
  uint32_t Position() const;

  // Adds `frames` stereo frames (interleaved left, right) at `output_rate` into `out`. A
  // once-played buffer that reaches its end stops and goes back to sample 0.
  void Mix(float* out, int frames, int output_rate);

  // Where a level is read, how far a frame moves, and the gains: one playing pass.
  struct Head {
    const int16_t* cells = nullptr;
    // 32.32 fixed point, in cells of the level; a periodic level's cell index wraps with
    // `mask`, so a looping cycle needs no test per frame.
    uint64_t position = 0;
    uint64_t step = 0;
    uint64_t mask = 0;
    int cells_per_sample_log2 = 0;  // negative when a cell spans several samples
    float left = 1, right = 1;      // gains now, or where the ramp started
    float left_step = 0, right_step = 0;
    int ramp = 0;       // frames the gains still move
    int ramp_done = 0;  // frames they have moved
  };

 private:
  // A pass of the buffer, 32.32 in the cells of `h`.
  uint64_t Pass(const Head& h) const;
  void UpdateTarget();
  // False when the data has no level to play.
  bool Tune(int output_rate);
  void StartTail();
  void StartRamp(int output_rate);

  const SampleData* data_ = nullptr;
  Head head_;
  Head tail_;
  int tail_frames_ = 0;
  uint64_t tail_end_ = 0;  // where the tail's pass ends; the largest value when it loops
  int32_t frequency_ = 22050;
  int32_t pan_ = 0;
  int32_t volume_ = 0;
  float target_left_ = 1.0f;
  float target_right_ = 1.0f;
  int32_t tuned_frequency_ = 0;
  int tuned_rate_ = 0;
  bool playing_ = false;
  bool looping_ = false;
  bool fresh_ = false;     // started and not mixed yet: a volume or pan set now applies at once
  bool retarget_ = false;  // the gains must move to the target at the next mix
};

// Amplitude of an attenuation in hundredths of a decibel: 10^(value / 2000).
float AmplitudeOf(int32_t hundredths_db);

}  // namespace zym
