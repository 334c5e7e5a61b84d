// A small Standard MIDI File reader for the tests: chunks, events with absolute ticks, and
// whether each channel event carried its status byte. Written from the file format alone, so
// that it checks the writer instead of repeating it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zym::test {

struct SmfEvent {
  int64_t tick = 0;
  uint8_t status = 0;  // FF for meta events
  // Set for meta events only. Type 0 is also a real meta type, so look at the status first.
  uint8_t meta_type = 0;
  // False when the event relied on running status.
  bool had_status = false;
  std::vector<uint8_t> data;
  std::string Text() const { return std::string(data.begin(), data.end()); }
  // A note on with velocity 0 ends a note, so it is left to IsNoteEnd.
  bool IsNoteOn() const { return (status & 0xF0) == 0x90 && data.size() == 2 && data[1] > 0; }
  bool IsNoteEnd() const {
    return ((status & 0xF0) == 0x80) ||
           ((status & 0xF0) == 0x90 && data.size() == 2 && data[1] == 0);
  }
};

struct SmfTrack {
  // The chunk's bytes without its 8-byte header, kept so that a test can work out where an event
  // lies in the file.
  std::vector<uint8_t> body;
  std::vector<SmfEvent> events;
};

// When parsing fails, ok stays false, error says why, and the tracks read until then remain.
// track_count is what the header declares; it is not checked against the tracks found.
struct Smf {
  bool ok = false;
  std::string error;
  int format = -1;
  int track_count = -1;
  int division = -1;
  std::vector<SmfTrack> tracks;
  // The body of our export's own last chunk ("ZyMs"), which ends the file; empty without one.
  std::vector<uint8_t> own;
};

// Reads n bytes, at most 4, highest first: 01 E0 gives 480. The caller must make sure they lie
// within b.
inline uint32_t ReadBe(const std::vector<uint8_t>& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | b[at + static_cast<size_t>(i)];
  return v;
}

inline Smf ParseSmf(const std::vector<uint8_t>& b) {
  Smf smf;
  auto fail = [&](std::string e) {
    smf.error = std::move(e);
    return smf;
  };
  // The size is tested first, so the reads after it stay inside the data.
  if (b.size() < 14 || std::string(b.begin(), b.begin() + 4) != "MThd" || ReadBe(b, 4, 4) != 6)
    return fail("bad header");
  smf.format = static_cast<int>(ReadBe(b, 8, 2));
  smf.track_count = static_cast<int>(ReadBe(b, 10, 2));
  smf.division = static_cast<int>(ReadBe(b, 12, 2));
  size_t at = 14;
  while (at < b.size()) {
    // Our chunk counts only if its length reaches exactly to the end of the file; otherwise it
    // fails below as a bad chunk.
    if (b.size() - at >= 8 && std::string(b.begin() + at, b.begin() + at + 4) == "ZyMs" &&
        b.size() - at - 8 == ReadBe(b, at + 4, 4)) {
      smf.own.assign(b.begin() + at + 8, b.end());
      break;
    }
    if (b.size() - at < 8 || std::string(b.begin() + at, b.begin() + at + 4) != "MTrk")
      return fail("bad chunk at " + std::to_string(at));
    const size_t len = ReadBe(b, at + 4, 4);
    if (b.size() - at - 8 < len) return fail("chunk runs past the end");
    SmfTrack track;
    track.body.assign(b.begin() + at + 8, b.begin() + at + 8 + len);
    const std::vector<uint8_t>& t = track.body;
    size_t p = 0;
    int64_t tick = 0;
    // 0 means no running status, as a real status byte has its top bit set.
    uint8_t running = 0;
    bool ended = false;
    // Seven bits per byte, highest first, the top bit meaning more follow: 83 60 gives 480.
    // Returns false if the track ends first or a fourth byte still asks for more.
    auto vlq = [&](int64_t& out) {
      out = 0;
      for (int i = 0; i < 4; ++i) {
        if (p >= t.size()) return false;
        const uint8_t c = t[p++];
        out = out << 7 | (c & 0x7f);
        if (!(c & 0x80)) return true;
      }
      return false;
    };
    while (p < t.size()) {
      if (ended) return fail("data after end of track");
      int64_t delta = 0;
      if (!vlq(delta)) return fail("bad delta");
      tick += delta;
      if (p >= t.size()) return fail("event missing");
      SmfEvent e;
      e.tick = tick;
      // Without the top bit this is already the first data byte, so p stays on it.
      if (t[p] & 0x80) {
        e.status = t[p++];
        e.had_status = true;
      } else {
        if (!running) return fail("running status without a status");
        e.status = running;
      }
      if (e.status == 0xFF) {
        // A meta event cancels running status, so a writer that leaves out the next channel status
        // fails here.
        running = 0;
        if (p >= t.size()) return fail("meta type missing");
        e.meta_type = t[p++];
        int64_t n = 0;
        if (!vlq(n) || t.size() - p < static_cast<size_t>(n)) return fail("bad meta length");
        e.data.assign(t.begin() + p, t.begin() + p + n);
        p += static_cast<size_t>(n);
        if (e.meta_type == 0x2F) ended = true;
      } else if (e.status >= 0xF0) {
        return fail("sysex not expected");
      } else {
        running = e.status;
        // Program change and channel pressure carry one data byte, the other channel events two.
        const int n = (e.status & 0xF0) == 0xC0 || (e.status & 0xF0) == 0xD0 ? 1 : 2;
        if (t.size() - p < static_cast<size_t>(n)) return fail("channel event cut");
        for (int i = 0; i < n; ++i) {
          if (t[p] & 0x80) return fail("data byte with the top bit set");
          e.data.push_back(t[p++]);
        }
      }
      track.events.push_back(std::move(e));
    }
    if (!ended) return fail("no end of track");
    smf.tracks.push_back(std::move(track));
    // Uses len because track has been moved from by now.
    at += 8 + len;
  }
  smf.ok = true;
  return smf;
}

// (on tick, off tick, note, velocity) of each note of a track, in order of the note-ons.
struct SmfNote {
  // off stays -1 for a note that is never ended.
  int64_t on, off;
  int note, velocity;
  bool operator==(const SmfNote&) const = default;
};
// An end closes the oldest sounding note of its number: two notes on 60 begun at 0 and 10, with
// ends at 20 and 30, become 0 to 20 and 10 to 30. An end with nothing sounding is ignored.
// Channels are not told apart.
inline std::vector<SmfNote> NotesOf(const SmfTrack& track) {
  std::vector<SmfNote> notes;
  // Holds indices, since notes may move in memory as it grows. ParseSmf refuses data bytes above
  // 127, so 128 lists are enough.
  std::vector<std::vector<size_t>> open(128);  // per note number, the sounding ones in order
  for (const SmfEvent& e : track.events) {
    if (e.IsNoteOn()) {
      open[e.data[0]].push_back(notes.size());
      notes.push_back({e.tick, -1, e.data[0], e.data[1]});
    } else if (e.IsNoteEnd() && !open[e.data[0]].empty()) {
      notes[open[e.data[0]].front()].off = e.tick;
      open[e.data[0]].erase(open[e.data[0]].begin());
    }
  }
  return notes;
}

}  // namespace zym::test
