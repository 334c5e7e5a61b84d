// The melody waveforms and the drum recordings as the voice builder reads them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace zym {

inline constexpr int kWaveformCount = 100;
inline constexpr int kWaveformLength = 256;

// 100 single-cycle waveforms of 256 signed samples. UI thread only.
class WaveTable {
 public:
  // Copies the first 25,600 bytes of "WAVE100"; false (table unchanged) when it is missing.
  // The memory is set aside, zero-filled, on the first call.
  bool LoadWaveTable();
  bool LoadWaveTable(std::span<const uint8_t> resource);
  // Waveform n, 0 .. 99; all zeros before a successful load.
  std::span<const int8_t, kWaveformLength> Waveform(int n) const;

 private:
  std::unique_ptr<int8_t[]> samples_;
};

// A drum's sample format, as read from offset 20 of its resource.
struct WaveFormat {
  uint16_t format_tag = 1;
  uint16_t channels = 1;
  uint32_t samples_per_second = 22050;
  uint32_t average_bytes_per_second = 22050;
  uint16_t block_align = 1;
  uint16_t bits_per_sample = 8;
  uint16_t extra_size = 0;
};

struct DrumSample {
  WaveFormat format;
  uint32_t byte_count = 0;
  std::span<const uint8_t> bytes;  // a view of the resource
};

// Reads a drum resource at its fixed offsets (format at 20, count at 54, samples at 58),
// whatever its chunk headers say. Nothing when the bytes are too short for what they claim.
std::optional<DrumSample> ReadDrumSample(std::span<const uint8_t> resource);
// The built-in drum resource called `name` (case-insensitive), read as above.
std::optional<DrumSample> FindDrumSample(std::string_view name);

// A RIFF sound handed whole to the sound player (the metronome clicks, the about box's
// "CAT"): walks the chunks, so both the 44-byte and the drum layout are read. Only 8-bit
// unsigned mono data is accepted; nothing otherwise.
std::optional<DrumSample> ParseRiffSound(std::span<const uint8_t> file);

}  // namespace zym
