// The fixed mappings from song values to buffer values: octave layout, pitch, pan, volume.
#pragma once

#include <array>
#include <cstdint>

namespace zym {

inline constexpr int kOctaves = 8;
inline constexpr int kPairSize = 2;
inline constexpr int kDrumVoices = 8;
// Previews and the keyboard piano sound at this device volume (song volume 160).
inline constexpr int32_t kPreviewVolume = -760;
inline constexpr int kPreviewSongVolume = 160;
inline constexpr uint32_t kVoiceRate = 22050;
// The frequency settings the song properties recommend; melody voices are band-limited
// for every key within them (and stay alias-free, only duller, beyond).
inline constexpr int kLowestUsualFreq = 100;
inline constexpr int kHighestUsualFreq = 1900;

struct OctaveRow {
  int cycle_length;  // samples in one cycle of the buffer
  int pitch_multiplier;
  int pipi_repeats;
  int sample_step;  // every step-th sample of the 256-sample waveform
  int NormalLength() const { return cycle_length; }
  int PipiLength() const { return cycle_length * pipi_repeats; }
};

inline constexpr std::array<OctaveRow, kOctaves> kOctaveTable = {{
    {256, 1, 4, 1},
    {256, 2, 8, 1},
    {128, 4, 12, 2},
    {128, 8, 16, 2},
    {64, 16, 20, 4},
    {32, 32, 24, 8},
    {16, 64, 28, 16},
    {8, 128, 32, 32},
}};

// The middle octave, equal temperament with A = 440 Hz.
inline constexpr std::array<double, 12> kPitchTable = {
    261.6255653006,  277.18263097687, 293.66476791741, 311.12698372208,
    329.62755691287, 349.228231433,   369.99442271163, 391.99543598175,
    415.30469757995, 440.0,           466.16376151809, 493.88330125612};

inline constexpr std::array<int, 13> kPanTable = {0,   43,  86,  129, 172, 215, 256,
                                                  297, 340, 383, 426, 469, 512};

// Playback frequency of a melody buffer of `octave` for `semitone`, with the track's freq.
inline int32_t MelodyFrequency(int octave, int semitone, int freq) {
  const OctaveRow& o = kOctaveTable[static_cast<size_t>(octave)];
  return static_cast<int32_t>(o.cycle_length * o.pitch_multiplier *
                                  kPitchTable[static_cast<size_t>(semitone)] * 0.125 +
                              (freq - 1000));
}
inline constexpr int32_t DrumFrequency(int key) {
  return key * 800 + 100;
}
// Song pan 0 .. 12 to hundredths of a decibel; out-of-range values count as centre.
inline constexpr int32_t DevicePan(int pan) {
  return pan >= 0 && pan <= 12 ? (kPanTable[static_cast<size_t>(pan)] - 256) * 10 : 0;
}
inline constexpr int32_t DeviceVolume(int volume) {
  return volume * 8 - 2040;
}

}  // namespace zym
