// The voice bank: the sample data of every voice buffer, one pair per octave for each melody
// track and one buffer for each drum track. Built on the UI thread only while playback is
// stopped; the audio thread receives a finished VoiceBankData and never changes it.
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "sound/sound_buffer.h"
#include "sound/voice_tables.h"
#include "sound/wave_table.h"

namespace zym {

struct VoiceBankData {
  // melody[track][octave]: both buffers of a pair play the same data. Null is an empty buffer.
  std::array<std::array<std::shared_ptr<const SampleData>, kOctaves>, 8> melody;
  std::array<std::shared_ptr<const SampleData>, kDrumVoices> drums;
};

class VoiceBank {
 public:
  // The band-limited copies of the drums depend on the rate they are mixed into.
  explicit VoiceBank(int output_rate = 48000) : rate_(output_rate) {}

  // Builds the sixteen buffers of melody track 0 .. 7 from waveform 0 .. 99; a waveform above
  // 99 (or a track outside 0 .. 7) is refused with false and nothing changes.
  bool MakeMelodyVoice(const WaveTable& table, int track, int waveform, int pipi);
  // Drum index 0 .. 7; false and an empty drum when there is no such sound.
  bool LoadDrumVoice(std::string_view name, int drum);
  // The same, naming the drum by a drum track's instrument number.
  bool LoadDrumInstrument(int instrument, int drum);

  const VoiceBankData& Data() const { return data_; }
  // Bytes of sample data the bank holds, each shared copy counted once.
  size_t SampleBytes() const;

 private:
  std::shared_ptr<const SampleLevels> Levels(std::span<const uint8_t> bytes, bool periodic);
  std::shared_ptr<const SampleLevels> Build(std::span<const uint8_t> bytes, bool periodic) const;

  int rate_;
  VoiceBankData data_;
};

// The bytes of melody buffer `octave` for `waveform`, top bit inverted, cycle repeated for pipi.
std::vector<uint8_t> MelodyBufferBytes(std::span<const int8_t, kWaveformLength> waveform,
                                       int octave, bool pipi);

}  // namespace zym
