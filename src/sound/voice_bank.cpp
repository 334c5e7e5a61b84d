#include "sound/voice_bank.h"

#include "core/drum_names.h"

namespace zym {

std::vector<uint8_t> MelodyBufferBytes(std::span<const int8_t, kWaveformLength> waveform,
                                       int octave, bool pipi) {
  const OctaveRow& row = kOctaveTable[static_cast<size_t>(octave)];
  const int length = pipi ? row.PipiLength() : row.NormalLength();
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  int p = 0;
  for (uint8_t& b : bytes) {
    b = static_cast<uint8_t>(static_cast<uint8_t>(waveform[static_cast<size_t>(p)]) ^ 0x80);
    p = (p + row.sample_step) % kWaveformLength;
  }
  return bytes;
}

bool VoiceBank::MakeMelodyVoice(const WaveTable& table, int track, int waveform, int pipi) {
  if (waveform < 0 || waveform >= kWaveformCount || track < 0 || track >= 8) return false;
  auto& voice = data_.melody[static_cast<size_t>(track)];
  for (int o = 0; o < kOctaves; ++o) {
    const auto bytes = MelodyBufferBytes(table.Waveform(waveform), o, pipi != 0);
    voice[static_cast<size_t>(o)] = std::make_shared<const SampleData>(bytes, kVoiceRate);
  }
  return true;
}

bool VoiceBank::LoadDrumVoice(std::string_view name, int drum) {
  if (drum < 0 || drum >= kDrumVoices) return false;
  auto& slot = data_.drums[static_cast<size_t>(drum)];
  slot.reset();
  const auto sample = FindDrumSample(name);
  if (!sample || sample->byte_count == 0) return false;
  slot = std::make_shared<const SampleData>(sample->bytes, sample->format.samples_per_second);
  return true;
}

bool VoiceBank::LoadDrumInstrument(int instrument, int drum) {
  const auto entry = DrumName(instrument);
  if (!entry) {
    if (drum >= 0 && drum < kDrumVoices) data_.drums[static_cast<size_t>(drum)].reset();
    return false;
  }
  return LoadDrumVoice(entry->resource, drum);
}

}  // namespace zym
