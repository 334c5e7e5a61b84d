/*
 * Encodes MIDI events into a buffer and streams it to a sink as one chunk whose length is known
 * only at the end. The constructor appends the head with a zero length, Delta goes before each
 * event's bytes and sends a full buffer on, and Finish must come last to send the rest and patch
 * the length. A failed append is remembered and reported only by Finish.
 */
#include "midi/midi_bytes.h"

#include <algorithm>
#include <utility>

namespace zym {

namespace {

// Tracks are streamed in pieces of about this size, so a long export needs little memory.
constexpr size_t kFlushBytes = 1 << 16;
constexpr uint64_t kMaxChunkLength = 0xFFFFFFFF;

}  // namespace

int WriteVarLength(int64_t a, int64_t b, std::vector<uint8_t>& out) {
  const int64_t diff = a > b ? a - b : b - a;
  // Clamping before the cast keeps a large difference from losing its high bits.
  const auto value = static_cast<uint32_t>(std::min(diff, kMaxVarLength));
  int groups = 1;
  while (groups < 4 && (value >> (7 * groups)) != 0) ++groups;
  // 200 needs two groups, 1 and 72, and is written as 0x81 0x48.
  for (int g = groups - 1; g >= 0; --g) {
    const auto bits = static_cast<uint8_t>((value >> (7 * g)) & 0x7f);
    out.push_back(g > 0 ? static_cast<uint8_t>(bits | 0x80) : bits);
  }
  return groups;
}

void PutBigEndian(std::vector<uint8_t>& out, uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

bool VectorSink::Append(std::span<const uint8_t> data) {
  bytes.insert(bytes.end(), data.begin(), data.end());
  return true;
}

bool VectorSink::Patch(uint64_t offset, std::span<const uint8_t> data) {
  // Testing the offset first keeps the subtraction from wrapping; adding the two sizes instead
  // could overflow.
  if (offset > bytes.size() || data.size() > bytes.size() - offset) return false;
  std::copy(data.begin(), data.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  return true;
}

bool VectorSink::ReadBack(uint64_t offset, std::span<uint8_t> out) {
  if (offset > bytes.size() || out.size() > bytes.size() - offset) return false;
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
  return true;
}

TrackChunk::TrackChunk(ByteSink& sink) : sink_(sink) {
  static constexpr uint8_t kHead[8] = {'M', 'T', 'r', 'k', 0, 0, 0, 0};
  // Taken before the append, so it points just past the four letters of the tag.
  length_at_ = sink_.Size() + 4;
  failed_ = !sink_.Append(kHead);
  buffer_.reserve(kFlushBytes + 64);
}

void TrackChunk::Delta(int64_t tick) {
  // Callers keep their ticks in order; an earlier tick is held at the current one.
  tick = std::max(tick, tick_);
  // A distance of exactly kMaxVarLength still fits one delta; one tick more gives a single text
  // event and then a delta of 1.
  while (tick - tick_ > kMaxVarLength) {
    WriteVarLength(kMaxVarLength, 0, buffer_);
    Bytes({0xFF, 0x01, 0x00});
    tick_ += kMaxVarLength;
    status_break_ = true;
  }
  WriteVarLength(tick, tick_, buffer_);
  tick_ = tick;
  FlushIfFull();
}

void TrackChunk::Meta(uint8_t type, std::span<const uint8_t> data) {
  Bytes({0xFF, type});
  WriteVarLength(static_cast<int64_t>(data.size()), 0, buffer_);
  buffer_.insert(buffer_.end(), data.begin(), data.end());
}

void TrackChunk::Meta(uint8_t type, std::string_view text) {
  Meta(type, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool TrackChunk::TakeStatusBreak() {
  return std::exchange(status_break_, false);
}

void TrackChunk::FlushIfFull() {
  if (buffer_.size() < kFlushBytes || failed_) return;
  failed_ = !sink_.Append(buffer_);
  written_ += buffer_.size();
  buffer_.clear();
}

ChunkResult TrackChunk::Finish() {
  // The end of track needs a delta too; the current tick makes it 0.
  Delta(tick_);
  Bytes({0xFF, 0x2F, 0x00});
  if (!failed_) failed_ = !sink_.Append(buffer_);
  written_ += buffer_.size();
  buffer_.clear();
  if (failed_) return ChunkResult::kSinkFailed;
  // Checked before PutBigEndian, which would keep just the low 32 bits of a longer count.
  if (written_ > kMaxChunkLength) return ChunkResult::kTooLong;
  std::vector<uint8_t> length;
  PutBigEndian(length, written_, 4);
  return sink_.Patch(length_at_, length) ? ChunkResult::kOk : ChunkResult::kSinkFailed;
}

}  // namespace zym
