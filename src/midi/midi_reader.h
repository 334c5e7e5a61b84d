// A reader of Standard MIDI Files (types 0 and 1) for the import: the header, each track's
// channel events with absolute ticks, and the tempo, time signature and track name meta
// events. Bytes in, no I/O; every length is checked against the bytes that remain, so a
// damaged file gives a problem, never a read past its end. Any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "midi/own_song_chunk.h"

namespace zym {

// Events of every kind (channel, meta, system exclusive) a file may hold in all.
inline constexpr size_t kMaxSmfEvents = 1'000'000;
// Track names are kept up to this many bytes.
inline constexpr size_t kMaxSmfNameBytes = 255;

// One channel message: status 0x80 .. 0xEF, with its one or two data bytes (data2 is 0 for
// program change and channel pressure).
struct SmfEvent {
  int64_t tick = 0;
  uint8_t status = 0;
  uint8_t data1 = 0;
  uint8_t data2 = 0;

  int Channel() const { return status & 0x0f; }
  int Kind() const { return status & 0xf0; }
};

struct SmfTrack {
  std::string name;              // the first track name event, if any
  std::vector<SmfEvent> events;  // in file order, so ticks never decrease
  int64_t end_tick = 0;          // the end of track event, or the last event
};

struct SmfTempo {
  int64_t tick = 0;
  uint32_t microseconds_per_quarter = 500000;
};

struct SmfMeter {
  int64_t tick = 0;
  uint8_t numerator = 4;
  uint8_t denominator_power = 2;  // the beat is a 1 / 2^power note
};

struct SmfFile {
  uint16_t format = 1;
  uint16_t division = 96;  // ticks per quarter note
  std::vector<SmfTrack> tracks;
  // Of every track, in tick order (a tie keeps track order).
  std::vector<SmfTempo> tempos;
  std::vector<SmfMeter> meters;
  int zero_tempos = 0;  // tempo events of 0 microseconds a quarter, which no song can play
  // The song our export keeps in its own chunk (filled by ParseMidiBytes, not ReadSmf).
  OwnSongCopy own;
};

enum class SmfProblem : uint8_t {
  kNoProblem,
  kNotSmf,         // no "MThd" at the start
  kBadHeader,      // a header shorter than 6 bytes
  kPatterns,       // type 2 (or higher): independent patterns, not one song
  kSmpte,          // time in SMPTE frames
  kNoDivision,     // 0 ticks per quarter
  kEndsEarly,      // a chunk, an event or the declared tracks cut off
  kLongNumber,     // a variable-length quantity of more than 4 bytes
  kNoStatus,       // a data byte where no running status applies
  kUnknownStatus,  // a system common or real-time status byte inside a track
  kBadData,        // a channel message's data byte above 127
  kTooManyEvents,  // more than kMaxSmfEvents
};

struct SmfError {
  SmfProblem problem = SmfProblem::kNoProblem;
  int track = -1;       // 0-based index of the track chunk; -1 for the header
  uint64_t offset = 0;  // from the start of the file
  uint16_t format = 0;  // for kPatterns
};

struct SmfReadResult {
  SmfFile file;
  SmfError error;
  bool ok() const { return error.problem == SmfProblem::kNoProblem; }
};

SmfReadResult ReadSmf(std::span<const uint8_t> bytes);

}  // namespace zym
