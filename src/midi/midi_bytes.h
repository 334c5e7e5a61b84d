// The byte-level pieces of a Standard MIDI File: variable-length quantities, big-endian
// numbers, and a track chunk that is built event by event and streamed to a sink.
// UI thread (or any one thread per writer).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zym {

// The largest value a variable-length quantity of four bytes holds.
inline constexpr int64_t kMaxVarLength = 0x0FFFFFFF;

// Writes |a - b| as a MIDI variable-length quantity (7 bits a byte, most significant group
// first, the top bit set on all but the last byte) and returns the number of bytes (1 .. 4).
// A difference above kMaxVarLength does not fit and is written as kMaxVarLength.
int WriteVarLength(int64_t a, int64_t b, std::vector<uint8_t>& out);

// Where the file's bytes go: a file, or memory for tests.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual bool Append(std::span<const uint8_t> bytes) = 0;
  // Overwrites bytes already appended.
  virtual bool Patch(uint64_t offset, std::span<const uint8_t> bytes) = 0;
  // Reads back bytes already appended (for a checksum of them); false when it cannot.
  virtual bool ReadBack(uint64_t offset, std::span<uint8_t> bytes) = 0;
  virtual uint64_t Size() const = 0;
};

class VectorSink final : public ByteSink {
 public:
  bool Append(std::span<const uint8_t> bytes) override;
  bool Patch(uint64_t offset, std::span<const uint8_t> bytes) override;
  bool ReadBack(uint64_t offset, std::span<uint8_t> out) override;
  uint64_t Size() const override { return bytes.size(); }
  std::vector<uint8_t> bytes;
};

enum class ChunkResult { kOk, kSinkFailed, kTooLong };

// One "MTrk" chunk. Events are given absolute ticks that never decrease; each delta time is
// the distance from the event before. The length field is filled in by Finish.
class TrackChunk {
 public:
  explicit TrackChunk(ByteSink& sink);

  // The delta time of an event at `tick`. A distance longer than one delta can hold is bridged
  // with empty text events; the next channel event must then carry its status byte again.
  void Delta(int64_t tick);
  void Byte(uint8_t b) { buffer_.push_back(b); }
  void Bytes(std::initializer_list<uint8_t> bytes) { buffer_.insert(buffer_.end(), bytes); }
  // A meta event: FF, type, the length as a variable-length quantity, the data.
  void Meta(uint8_t type, std::span<const uint8_t> data);
  void Meta(uint8_t type, std::string_view text);
  // True after an event that ends running status (a bridging text event); cleared by
  // TakeStatusBreak.
  bool TakeStatusBreak();
  int64_t Tick() const { return tick_; }
  // Writes the end of track at the last tick and the chunk's length.
  ChunkResult Finish();

 private:
  void FlushIfFull();

  ByteSink& sink_;
  std::vector<uint8_t> buffer_;
  uint64_t length_at_ = 0;  // offset of the length field
  uint64_t written_ = 0;    // bytes of the chunk body already in the sink
  int64_t tick_ = 0;
  bool status_break_ = false;
  bool failed_ = false;
};

void PutBigEndian(std::vector<uint8_t>& out, uint64_t value, int bytes);

}  // namespace zym
