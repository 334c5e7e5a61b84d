// The voice bank: the sample data of every voice buffer, one pair per octave for each melody
// track and one buffer for each drum track. Built on the UI thread only while playback is
// stopped; the audio thread receives a finished VoiceBankData and never changes it.
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "core/song_data.h"
#include "sound/sound_buffer.h"
#include "sound/voice_tables.h"
#include "sound/wave_table.h"

namespace zym {

struct VoiceBankData {
  // melody[track][octave]: both buffers of a pair play the same data. Null is an empty buffer.
  std::array<std::array<std::shared_ptr<const SampleData>, kOctaves>, 8> melody;
  std::array<std::shared_ptr<const SampleData>, kDrumVoices> drums;
};

// The rates a track's notes play at, when a render knows them all beforehand: a bank then
// builds only the levels those rates reach. Hz ranges, low to high; none for an unused one.
struct VoiceUse {
  // Melody: per octave. Drums: the first range only.
  std::array<std::array<int32_t, 2>, kOctaves> hz{};
  std::array<bool, kOctaves> used{};
};

class VoiceBank {
 public:
  // The band-limited copies of the drums depend on the rate they are mixed into.
  explicit VoiceBank(int output_rate = 48000) : rate_(output_rate) {}

  // Builds the sixteen buffers of melody track 0 .. 7 from waveform 0 .. 99; a waveform above
  // 99 (or a track outside 0 .. 7) is refused with false and nothing changes.
  // With `use`, only the levels it reaches are built (an octave it leaves out has none).
  bool MakeMelodyVoice(const WaveTable& table, int track, int waveform, int pipi,
                       const VoiceUse* use = nullptr);
  // Drum index 0 .. 7; false and an empty drum when there is no such sound.
  bool LoadDrumVoice(std::string_view name, int drum, const VoiceUse* use = nullptr);
  // The same, naming the drum by a drum track's instrument number.
  bool LoadDrumInstrument(int instrument, int drum, const VoiceUse* use = nullptr);

  const VoiceBankData& Data() const { return data_; }
  // Bytes of sample data the bank holds, each shared copy counted once.
  size_t SampleBytes() const;

 private:
  std::shared_ptr<const SampleLevels> Levels(std::span<const uint8_t> bytes, bool periodic,
                                             const VoiceUse* use);
  std::shared_ptr<const SampleLevels> Build(std::span<const uint8_t> bytes, bool periodic,
                                            const LevelChoice& choice) const;
  // The levels `use` reaches of a plan for `bytes`.
  LevelMask Reached(const SampleLevels& plan, size_t cycle, const VoiceUse& use) const;

  int rate_;
  VoiceBankData data_;
};

// The rates the notes of `track` reach in `song` (every semitone of each octave a note is in,
// at the track's freq; the drums' lowest to highest key).
VoiceUse UseOfTrack(const SongData& song, int track);

// The bytes of melody buffer `octave` for `waveform`, top bit inverted, cycle repeated for pipi.
std::vector<uint8_t> MelodyBufferBytes(std::span<const int8_t, kWaveformLength> waveform,
                                       int octave, bool pipi);

}  // namespace zym
