#include "midi/midi_reader.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace zym {

namespace {

constexpr size_t kChunkHeaderBytes = 8;

uint32_t ReadBE32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}
uint16_t ReadBE16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

// Data bytes a channel message of this status carries.
int DataBytes(uint8_t status) {
  const int kind = status & 0xf0;
  return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

// Reads one track chunk's body. Positions are kept as offsets into the whole file so that a
// problem can say where it is.
class TrackParser {
 public:
  TrackParser(std::span<const uint8_t> file, size_t begin, size_t end, int index,
              size_t& event_budget)
      : file_(file), at_(begin), end_(end), index_(index), budget_(event_budget) {}

  std::optional<SmfError> Parse(SmfTrack& track, std::vector<SmfTempo>& tempos,
                                std::vector<SmfMeter>& meters, int& zero_tempos) {
    int64_t tick = 0;
    // The last channel status; 0 before the first. Meta and system exclusive events leave it
    // as it was: the standard says they cancel it, but a data byte after one can only mean
    // the message before, and some writers rely on that.
    uint8_t running = 0;
    bool named = false;
    while (at_ < end_) {
      if (budget_ == 0) return Problem(SmfProblem::kTooManyEvents);
      --budget_;
      uint32_t delta = 0;
      if (auto e = ReadNumber(delta)) return e;
      tick += delta;
      if (at_ >= end_) return Problem(SmfProblem::kEndsEarly);
      const size_t event_at = at_;
      uint8_t status = file_[at_];
      if (status < 0x80) {
        // Running status: the byte is the first data byte of a message like the last.
        if (running == 0) return Problem(SmfProblem::kNoStatus, event_at);
        status = running;
      } else {
        ++at_;
      }

      if (status < 0xF0) {
        running = status;
        SmfEvent event;
        event.tick = tick;
        event.status = status;
        const int count = DataBytes(status);
        if (end_ - at_ < static_cast<size_t>(count)) return Problem(SmfProblem::kEndsEarly);
        event.data1 = file_[at_];
        event.data2 = count == 2 ? file_[at_ + 1] : 0;
        if (event.data1 > 0x7f || event.data2 > 0x7f) return Problem(SmfProblem::kBadData, at_);
        at_ += static_cast<size_t>(count);
        track.events.push_back(event);
        track.end_tick = tick;
        continue;
      }

      if (status == 0xF0 || status == 0xF7) {
        // System exclusive (or an escaped sequence): a length, then bytes we do not need.
        uint32_t length = 0;
        if (auto e = ReadNumber(length)) return e;
        if (end_ - at_ < length) return Problem(SmfProblem::kEndsEarly);
        at_ += length;
        track.end_tick = tick;
        continue;
      }

      if (status != 0xFF) return Problem(SmfProblem::kUnknownStatus, event_at);
      if (at_ >= end_) return Problem(SmfProblem::kEndsEarly);
      const uint8_t type = file_[at_++];
      uint32_t length = 0;
      if (auto e = ReadNumber(length)) return e;
      if (end_ - at_ < length) return Problem(SmfProblem::kEndsEarly);
      const uint8_t* data = file_.data() + at_;
      at_ += length;
      track.end_tick = tick;
      if (type == 0x2F) break;  // end of track: anything after it in the chunk is ignored
      if (type == 0x03 && !named) {
        track.name.assign(reinterpret_cast<const char*>(data),
                          std::min<size_t>(length, kMaxSmfNameBytes));
        named = true;
      } else if (type == 0x51 && length >= 3) {
        const uint32_t tempo = uint32_t{data[0]} << 16 | uint32_t{data[1]} << 8 | data[2];
        if (tempo > 0)
          tempos.push_back({tick, tempo});
        else
          ++zero_tempos;
      } else if (type == 0x58 && length >= 2) {
        meters.push_back({tick, data[0], data[1]});
      }
    }
    return std::nullopt;
  }

 private:
  SmfError Problem(SmfProblem problem) const { return Problem(problem, at_); }
  SmfError Problem(SmfProblem problem, size_t where) const {
    SmfError e;
    e.problem = problem;
    e.track = index_;
    e.offset = where;
    return e;
  }

  // A variable-length quantity of at most four bytes (28 bits).
  std::optional<SmfError> ReadNumber(uint32_t& value) {
    const size_t start = at_;
    value = 0;
    for (int i = 0; i < 4; ++i) {
      if (at_ >= end_) return Problem(SmfProblem::kEndsEarly);
      const uint8_t b = file_[at_++];
      value = value << 7 | (b & 0x7f);
      if ((b & 0x80) == 0) return std::nullopt;
    }
    return Problem(SmfProblem::kLongNumber, start);
  }

  std::span<const uint8_t> file_;
  size_t at_;
  size_t end_;
  int index_;
  size_t& budget_;
};

SmfReadResult Failed(SmfProblem problem, int track, uint64_t offset) {
  SmfReadResult r;
  r.error.problem = problem;
  r.error.track = track;
  r.error.offset = offset;
  return r;
}

}  // namespace

SmfReadResult ReadSmf(std::span<const uint8_t> bytes) {
  const size_t size = bytes.size();
  if (size < kChunkHeaderBytes || std::memcmp(bytes.data(), "MThd", 4) != 0)
    return Failed(SmfProblem::kNotSmf, -1, 0);
  const uint32_t header_length = ReadBE32(bytes.data() + 4);
  if (header_length < 6) return Failed(SmfProblem::kBadHeader, -1, 4);
  if (size - kChunkHeaderBytes < header_length) return Failed(SmfProblem::kEndsEarly, -1, size);
  const uint8_t* h = bytes.data() + kChunkHeaderBytes;

  SmfReadResult result;
  SmfFile& file = result.file;
  file.format = ReadBE16(h);
  const uint16_t declared_tracks = ReadBE16(h + 2);
  file.division = ReadBE16(h + 4);
  if (file.format > 1) {
    SmfReadResult r = Failed(SmfProblem::kPatterns, -1, 8);
    r.error.format = file.format;
    return r;
  }
  if (file.division & 0x8000) return Failed(SmfProblem::kSmpte, -1, 12);
  if (file.division == 0) return Failed(SmfProblem::kNoDivision, -1, 12);

  size_t at = kChunkHeaderBytes + header_length;
  size_t budget = kMaxSmfEvents;
  int track_index = 0;
  while (track_index < declared_tracks) {
    if (size - at < kChunkHeaderBytes) return Failed(SmfProblem::kEndsEarly, track_index, at);
    const uint8_t* chunk = bytes.data() + at;
    const uint32_t length = ReadBE32(chunk + 4);
    const size_t body = at + kChunkHeaderBytes;
    if (size - body < length) return Failed(SmfProblem::kEndsEarly, track_index, body);
    at = body + length;
    // Chunks of other kinds are for other readers; the format tells us to skip them.
    if (std::memcmp(chunk, "MTrk", 4) != 0) continue;
    SmfTrack track;
    TrackParser parser(bytes, body, at, track_index, budget);
    if (auto problem = parser.Parse(track, file.tempos, file.meters, file.zero_tempos)) {
      result.error = *problem;
      return result;
    }
    file.tracks.push_back(std::move(track));
    ++track_index;
  }
  // The tracks were read one after another; the tempo map runs across them by time.
  std::stable_sort(file.tempos.begin(), file.tempos.end(),
                   [](const SmfTempo& a, const SmfTempo& b) { return a.tick < b.tick; });
  std::stable_sort(file.meters.begin(), file.meters.end(),
                   [](const SmfMeter& a, const SmfMeter& b) { return a.tick < b.tick; });
  return result;
}

}  // namespace zym
