// Our own chunk at the end of our MIDI exports: the song itself, so that importing the file
// gives back exactly the song it was written from. Other readers skip a chunk of a kind they
// do not know (or stop after the header's track count, which does not count it), so every byte
// before it is what the export always wrote. Body: a version byte, the CRC-32 of all the file's
// bytes before the chunk (big-endian), then the song's ".zym" bytes. Any thread.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/song_data.h"
#include "midi/midi_bytes.h"

namespace zym {

inline constexpr std::array<uint8_t, 4> kOwnChunkType = {'Z', 'y', 'M', 's'};
inline constexpr uint8_t kOwnChunkVersion = 1;
// Version byte and checksum, before the song's bytes.
inline constexpr size_t kOwnChunkPreamble = 5;

// The CRC-32 (as zlib and PNG compute it) of `bytes`, continued from `crc`.
uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc = 0);

// Appends the chunk after what the sink holds, whose checksum it reads back from the sink.
ChunkResult AppendOwnSongChunk(ByteSink& sink, const SongData& song);

enum class OwnCopy : uint8_t {
  kAbsent,   // no chunk of ours ends the file
  kIntact,   // ours, and the music before it is as exported
  kEdited,   // ours, but the bytes before it changed since
  kDamaged,  // ours by its kind, but cut off or of a version we do not read
};

struct OwnSongCopy {
  OwnCopy state = OwnCopy::kAbsent;
  std::vector<uint8_t> song;  // the ".zym" bytes, when intact; still to be checked by the loader
};

// Walks the file's chunks (only their headers) and looks at the last one.
OwnSongCopy FindOwnSongCopy(std::span<const uint8_t> bytes);

}  // namespace zym
