// A software sound buffer standing in for a DirectSound static buffer: filled once, played
// at a frequency in Hz, panned and attenuated in hundredths of a decibel, started once or
// looping, stopped and rewound. Mix() resamples it to the output with linear interpolation.
//
// SampleData is built on the UI thread and never changes afterwards; a SoundBuffer's play
// state belongs to the audio thread (or to whoever renders when no output runs).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zym {

// Unsigned 8-bit mono samples converted once to floats in [-1, 1), each with the slope to
// the next (the last one's to the first), so interpolating is one load and one multiply-add.
// A short buffer is stored as several copies of itself, so that a looping cycle of a few
// samples still mixes in long runs; `length` is one copy.
struct SamplePoint {
  float value;
  float slope;
};
struct SampleData {
  SampleData(std::span<const uint8_t> bytes, uint32_t nominal_rate);
  std::vector<SamplePoint> points;  // `length` x a whole number of copies
  uint32_t length = 0;
  uint32_t nominal_rate = 22050;
};

enum class PlayMode { kOnce, kLooping };

inline constexpr int32_t kMinFrequency = 100;
inline constexpr int32_t kMaxFrequency = 200000;
inline constexpr int32_t kSilentVolume = -10000;

class SoundBuffer {
 public:
  // Gives the buffer new data (or none) and the state of a newly created buffer: stopped at
  // sample 0, the data's own rate, pan 0, volume 0. No allocation.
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
  // Keeps the position.
  void Stop() { playing_ = false; }
  void Rewind() { position_ = 0; }

  bool Playing() const { return playing_; }
  bool Looping() const { return looping_; }
  int32_t Frequency() const { return frequency_; }
  int32_t Pan() const { return pan_; }
  int32_t Volume() const { return volume_; }
  // The play position in whole samples, 0 .. length - 1.
  uint32_t Position() const;

  // Adds `frames` stereo frames (interleaved left, right) at `output_rate` into `out`. A
  // once-played buffer that reaches its end stops and goes back to sample 0.
  void Mix(float* out, int frames, int output_rate);

 private:
  void UpdateGains();

  const SampleData* data_ = nullptr;
  uint64_t position_ = 0;  // 32.32 fixed point, in samples
  int32_t frequency_ = 22050;
  int32_t pan_ = 0;
  int32_t volume_ = 0;
  float gain_left_ = 1.0f;
  float gain_right_ = 1.0f;
  bool playing_ = false;
  bool looping_ = false;
};

// Amplitude of an attenuation in hundredths of a decibel: 10^(value / 2000).
float AmplitudeOf(int32_t hundredths_db);

}  // namespace zym
