/*
 * Stores a song as the closing chunk of a MIDI file and finds it again on import. The writer sums
 * the bytes already in the sink and puts that CRC-32 ahead of the song; the finder walks from
 * chunk to chunk and, at one of ours that ends the file, sums the bytes before it and compares.
 * Both use the same Crc32 and the same layout, so the two must change together.
 */
#include "midi/own_song_chunk.h"

#include <algorithm>
#include <cstring>

#include "core/song_file.h"

namespace zym {

namespace {

constexpr size_t kChunkHead = 8;
constexpr size_t kReadBlock = size_t{64} << 10;

// Each entry is its index after eight shift steps: 128 shifts down to 1 in seven, and the eighth
// gives 0xEDB88320.
std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// The checksum of everything the sink holds, read back in blocks: the export streams its
// tracks to the file and patches their lengths, so only the finished bytes can be summed.
bool SinkCrc(ByteSink& sink, uint32_t& crc) {
  std::vector<uint8_t> block(kReadBlock);
  crc = 0;
  const uint64_t size = sink.Size();
  for (uint64_t at = 0; at < size; at += kReadBlock) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(kReadBlock, size - at));
    const std::span<uint8_t> part(block.data(), n);
    if (!sink.ReadBack(at, part)) return false;
    crc = Crc32(part, crc);
  }
  return true;
}

}  // namespace

// The inversion on entry undoes the one on return, so summing blocks in turn, each from the last
// result, equals one sum over them all.
uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc) {
  static const std::array<uint32_t, 256> table = MakeCrcTable();
  crc ^= 0xFFFFFFFFu;
  for (const uint8_t b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

ChunkResult AppendOwnSongChunk(ByteSink& sink, const SongData& song) {
  uint32_t crc = 0;
  // Summed before the append, so the chunk is not part of its own checksum.
  if (!SinkCrc(sink, crc)) return ChunkResult::kSinkFailed;
  const std::vector<uint8_t> zym = SerializeSong(song);
  std::vector<uint8_t> chunk(kOwnChunkType.begin(), kOwnChunkType.end());
  // The length leaves out the 8-byte head: 100 song bytes give 105.
  PutBigEndian(chunk, kOwnChunkPreamble + zym.size(), 4);
  chunk.push_back(kOwnChunkVersion);
  PutBigEndian(chunk, crc, 4);
  chunk.insert(chunk.end(), zym.begin(), zym.end());
  return sink.Append(chunk) ? ChunkResult::kOk : ChunkResult::kSinkFailed;
}

OwnSongCopy FindOwnSongCopy(std::span<const uint8_t> bytes) {
  OwnSongCopy copy;
  size_t at = 0;
  while (bytes.size() - at >= kChunkHead) {
    const uint8_t* head = bytes.data() + at;
    const uint64_t length = BigEndian32(head + 4);
    const bool ours = std::memcmp(head, kOwnChunkType.data(), kOwnChunkType.size()) == 0;
    const size_t body = at + kChunkHead;
    // Compared with what remains, so `at` never passes the end and the loop's subtraction cannot
    // wrap.
    if (length > bytes.size() - body) {
      if (ours) copy.state = OwnCopy::kDamaged;  // cut off
      return copy;
    }
    const size_t end = body + static_cast<size_t>(length);
    if (ours && end == bytes.size()) {
      // The length is tested first, so the version and checksum bytes are there to read.
      if (length < kOwnChunkPreamble || bytes[body] != kOwnChunkVersion) {
        copy.state = OwnCopy::kDamaged;
      } else if (BigEndian32(bytes.data() + body + 1) != Crc32(bytes.first(at))) {
        copy.state = OwnCopy::kEdited;
      } else {
        copy.state = OwnCopy::kIntact;
        copy.song.assign(bytes.begin() + static_cast<std::ptrdiff_t>(body + kOwnChunkPreamble),
                         bytes.end());
      }
      return copy;
    }
    at = end;
  }
  return copy;
}

}  // namespace zym
