// Files for the MIDI import tests: raw files from track bodies, files built event by event,
// and their import checked for well-formed lists.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/list_check.h"
#include "midi/midi_import.h"
#include "support/song_fixtures.h"

namespace zym::test {

using Bytes = std::vector<uint8_t>;

inline void PutBe(Bytes& out, uint64_t v, int n) {
  for (int i = n - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A file of the given track bodies, each chunk's length filled in.
inline Bytes FileOf(const std::vector<Bytes>& bodies, uint16_t format = 1, uint16_t division = 96) {
  Bytes out = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
  PutBe(out, format, 2);
  PutBe(out, bodies.size(), 2);
  PutBe(out, division, 2);
  for (const Bytes& body : bodies) {
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    PutBe(out, body.size(), 4);
    out.insert(out.end(), body.begin(), body.end());
  }
  return out;
}

// A file built event by event: at 4 ticks a quarter and 4 steps a beat, a tick is a step.
struct FileBuilder {
  FileBuilder() {
    file.division = 4;
    file.tracks.emplace_back();
  }
  FileBuilder& Note(int channel, int64_t on, int64_t length, int key, int velocity = 100) {
    Add(on, static_cast<uint8_t>(0x90 | channel), key, velocity);
    Add(on + length, static_cast<uint8_t>(0x80 | channel), key, 0);
    return *this;
  }
  FileBuilder& Control(int channel, int64_t tick, int kind, int d1, int d2 = 0) {
    Add(tick, static_cast<uint8_t>(kind | channel), d1, d2);
    return *this;
  }
  void Add(int64_t tick, uint8_t status, int d1, int d2) {
    // In time order, after the events of the same tick, as a file holds them.
    std::vector<SmfEvent>& events = file.tracks[0].events;
    const auto at = std::upper_bound(events.begin(), events.end(), tick,
                                     [](int64_t t, const SmfEvent& e) { return t < e.tick; });
    events.insert(at, {tick, status, static_cast<uint8_t>(d1), static_cast<uint8_t>(d2)});
    file.tracks[0].end_tick = events.back().tick;
  }
  SmfFile file;
};

struct Imported {
  std::unique_ptr<SongData> song = NewSong();
  ImportReport report;
};

inline Imported Import(const SmfFile& file, int steps = 4) {
  Imported i;
  i.report = BuildSongFromSmf(file, {steps}, *i.song);
  EXPECT_EQ(CheckSongLists(*i.song), "");
  return i;
}

}  // namespace zym::test
