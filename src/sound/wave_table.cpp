/*
 * Keeps a private copy of the melody waveforms, and reads drum and RIFF sounds as views into the
 * bytes passed in, so those bytes must outlive the DrumSample made from them. Both readers decode
 * the format block through ReadFormat, but a drum resource is read at fixed offsets while a RIFF
 * sound is walked chunk by chunk. Sizes stored in the input are compared with the bytes at hand
 * before a span is made from them.
 */
#include "sound/wave_table.h"

#include <algorithm>
#include <cstring>
#include "core/le_bytes.h"

#include "sound/sound_resources.h"

namespace zym {

namespace {

constexpr size_t kTableBytes = static_cast<size_t>(kWaveformCount) * kWaveformLength;

WaveFormat ReadFormat(const uint8_t* p, bool has_extra) {
  WaveFormat f;
  f.format_tag = ReadLE16(p);
  f.channels = ReadLE16(p + 2);
  f.samples_per_second = ReadLE32(p + 4);
  f.average_bytes_per_second = ReadLE32(p + 8);
  f.block_align = ReadLE16(p + 12);
  f.bits_per_sample = ReadLE16(p + 14);
  // A 16-byte format block ends at bits_per_sample, so reading the extra size there would take
  // bytes that follow the block.
  f.extra_size = has_extra ? ReadLE16(p + 16) : 0;
  return f;
}

}  // namespace

bool WaveTable::LoadWaveTable() {
  // Set aside before the lookup, so a missing resource still leaves a zeroed table behind.
  if (!samples_) samples_ = std::make_unique<int8_t[]>(kTableBytes);
  const auto resource = FindSoundResource("WAVE100");
  if (!resource) return false;
  return LoadWaveTable(*resource);
}

bool WaveTable::LoadWaveTable(std::span<const uint8_t> resource) {
  if (!samples_) samples_ = std::make_unique<int8_t[]>(kTableBytes);
  // A short resource would be read past its end; keep the table as it was instead.
  if (resource.size() < kTableBytes) return false;
  std::memcpy(samples_.get(), resource.data(), kTableBytes);
  return true;
}

std::span<const int8_t, kWaveformLength> WaveTable::Waveform(int n) const {
  static const int8_t kSilent[kWaveformLength] = {};
  if (!samples_ || n < 0 || n >= kWaveformCount)
    return std::span<const int8_t, kWaveformLength>(kSilent);
  return std::span<const int8_t, kWaveformLength>(
      samples_.get() + static_cast<size_t>(n) * kWaveformLength, kWaveformLength);
}

std::optional<DrumSample> ReadDrumSample(std::span<const uint8_t> resource) {
  constexpr size_t kSamplesAt = 58;
  // With 58 bytes the format and the count lie inside the resource, and the subtraction below
  // cannot wrap; exactly 58 bytes pass only with a count of 0.
  if (resource.size() < kSamplesAt) return std::nullopt;
  DrumSample d;
  d.format = ReadFormat(resource.data() + 20, true);
  d.byte_count = ReadLE32(resource.data() + 54);
  // A count beyond the resource would read out of bounds: such a resource is refused.
  if (d.byte_count > resource.size() - kSamplesAt) return std::nullopt;
  d.bytes = resource.subspan(kSamplesAt, d.byte_count);
  return d;
}

std::optional<DrumSample> FindDrumSample(std::string_view name) {
  const auto resource = FindSoundResource(name);
  if (!resource) return std::nullopt;
  return ReadDrumSample(*resource);
}

std::optional<DrumSample> ParseRiffSound(std::span<const uint8_t> file) {
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
      std::memcmp(file.data() + 8, "WAVE", 4) != 0)
    return std::nullopt;
  std::optional<WaveFormat> format;
  size_t at = 12;
  // `at` starts at 12 and is never moved past the end, so this unsigned difference cannot wrap.
  while (file.size() - at >= 8) {
    const uint8_t* chunk = file.data() + at;
    const uint32_t size = ReadLE32(chunk + 4);
    const size_t room = file.size() - at - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > room) return std::nullopt;
      format = ReadFormat(chunk + 8, size >= 18);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The format has to come before the data: a data chunk met first is refused.
      if (!format || format->format_tag != 1 || format->channels != 1 ||
          format->bits_per_sample != 8 || format->samples_per_second == 0)
        return std::nullopt;
      DrumSample d;
      d.format = *format;
      // Unlike ReadDrumSample, a data size larger than the file is cut to what is there.
      d.byte_count = static_cast<uint32_t>(std::min<size_t>(size, room));
      d.bytes = file.subspan(at + 8, d.byte_count);
      return d;
    }
    // Chunks start at even offsets, so an odd size is followed by a pad byte: a chunk at 12 of
    // size 5 puts the next at 12 + 8 + 5 + 1 = 26.
    const size_t next = at + 8 + size + (size & 1);
    if (next > file.size()) return std::nullopt;
    at = next;
  }
  return std::nullopt;
}

}  // namespace zym
