// The MIDI import: the reader's handling of every event kind and of damaged files, the mapping
// of channels, drums, pans and programs back to a song, the report of what did not fit, and
// the round trip of songs through our own export.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/drum_names.h"
#include "core/list_check.h"
#include "core/song_file.h"
#include "midi/midi_import.h"
#include "midi/midi_keys.h"
#include "midi/midi_writer.h"
#include "midi_test_support.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

using Bytes = std::vector<uint8_t>;

void PutBe(Bytes& out, uint64_t v, int n) {
  for (int i = n - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A file of the given track bodies, each chunk's length filled in.
Bytes FileOf(const std::vector<Bytes>& bodies, uint16_t format = 1, uint16_t division = 96) {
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

std::string Render(const SmfTrack& track) {
  std::string out;
  char buffer[48];
  for (const SmfEvent& e : track.events) {
    std::snprintf(buffer, sizeof buffer, "%s%lld %02x %02x %02x", out.empty() ? "" : ", ",
                  static_cast<long long>(e.tick), e.status, e.data1, e.data2);
    out += buffer;
  }
  return out;
}

TEST(MidiReader, ReadsEveryKindOfEvent) {
  struct Case {
    const char* what;
    Bytes file;
    std::string events;  // of the last track
    std::string name = {};
  };
  const Bytes eot = {0x00, 0xFF, 0x2F, 0x00};
  const auto with_eot = [&](Bytes body) {
    body.insert(body.end(), eot.begin(), eot.end());
    return body;
  };
  Bytes long_header = FileOf({with_eot({0x00, 0x90, 0x3C, 0x40})});
  long_header[7] = 8;  // a header of 8 bytes: the last two are for a later version
  long_header.insert(long_header.begin() + 14, {0xAB, 0xCD});
  Bytes unknown_chunk = {'M', 'T', 'h', 'd', 0,   0, 0, 6, 0, 1, 0, 1, 0,
                         96,  'X', 'F', 'I', 'H', 0, 0, 0, 3, 1, 2, 3};
  const Bytes after_unknown = FileOf({with_eot({0x00, 0x90, 0x3C, 0x40})});
  unknown_chunk.insert(unknown_chunk.end(), after_unknown.begin() + 14, after_unknown.end());

  const Case cases[] = {
      {"running status",
       FileOf({with_eot({0x00, 0x90, 0x3C, 0x40, 0x10, 0x3E, 0x41, 0x08, 0x3C, 0x00})}),
       "0 90 3c 40, 16 90 3e 41, 24 90 3c 00"},
      {"running status over a meta and a system exclusive event",
       FileOf({with_eot({0x00, 0x91, 0x3C, 0x40, 0x00, 0xFF, 0x01, 0x01, 'x', 0x00, 0xF0, 0x02,
                         0x7E, 0xF7, 0x05, 0x3C, 0x00})}),
       "0 91 3c 40, 5 91 3c 00"},
      {"system exclusive and escapes skipped",
       FileOf({with_eot({0x00, 0xF0, 0x03, 0x43, 0x10, 0xF7, 0x00, 0xF7, 0x02, 0xF8, 0xFA, 0x04,
                         0xB2, 0x0A, 0x10})}),
       "4 b2 0a 10"},
      {"one data byte for program change and pressure",
       FileOf({with_eot({0x00, 0xC5, 0x10, 0x00, 0x11, 0x00, 0xD5, 0x20, 0x00, 0xE5, 0x00, 0x40})}),
       "0 c5 10 00, 0 c5 11 00, 0 d5 20 00, 0 e5 00 40"},
      {"the longest delta", FileOf({with_eot({0xFF, 0xFF, 0xFF, 0x7F, 0x80, 0x3C, 0x00})}),
       "268435455 80 3c 00"},
      {"end of track before the chunk ends",
       FileOf({{0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00, 0x00, 0x90, 0x3E, 0x40}}),
       "0 90 3c 40"},
      {"no end of track", FileOf({{0x00, 0x90, 0x3C, 0x40}}), "0 90 3c 40"},
      {"the first track name",
       FileOf({with_eot({0x00, 0xFF, 0x03, 0x04, 'L', 'e', 'a', 'd', 0x00, 0xFF, 0x03, 0x01, 'X',
                         0x00, 0xFF, 0x7F, 0x02, 0x00, 0x01})}),
       "", "Lead"},
      {"a longer header", long_header, "0 90 3c 40"},
      {"an unknown chunk", unknown_chunk, "0 90 3c 40"},
      {"type 0", FileOf({with_eot({0x00, 0x99, 0x24, 0x64})}, 0), "0 99 24 64"},
  };
  for (const Case& c : cases) {
    const SmfReadResult r = ReadSmf(c.file);
    ASSERT_TRUE(r.ok()) << c.what << ": " << DescribeSmfError(r.error);
    ASSERT_FALSE(r.file.tracks.empty()) << c.what;
    EXPECT_EQ(Render(r.file.tracks.back()), c.events) << c.what;
    EXPECT_EQ(r.file.tracks.back().name, c.name) << c.what;
  }
}

TEST(MidiReader, GathersTheTempoMapAndMetersOfAllTracksInTimeOrder) {
  const Bytes conductor = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,        // 500000 at 0
                           0x00, 0xFF, 0x58, 0x04, 0x03, 0x02, 0x18, 0x08,  // 3/4 at 0
                           0x83, 0x60, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40,  // 1000000 at 480
                           0x00, 0xFF, 0x2F, 0x00};
  const Bytes other = {0x81, 0x70, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90,  // 250000 at 240
                       0x00, 0xFF, 0x51, 0x02, 0x01, 0x02,              // too short: ignored
                       0x00, 0xFF, 0x58, 0x04, 0x06, 0x03, 0x18, 0x08,  // 6/8 at 240
                       0x00, 0xFF, 0x2F, 0x00};
  const SmfReadResult r = ReadSmf(FileOf({conductor, other}));
  ASSERT_TRUE(r.ok()) << DescribeSmfError(r.error);
  std::vector<std::pair<int64_t, uint32_t>> tempos;
  for (const SmfTempo& t : r.file.tempos) tempos.push_back({t.tick, t.microseconds_per_quarter});
  EXPECT_EQ(tempos, (std::vector<std::pair<int64_t, uint32_t>>{
                        {0, 500000}, {240, 250000}, {480, 1000000}}));
  ASSERT_EQ(r.file.meters.size(), 2u);
  EXPECT_EQ(r.file.meters[1].tick, 240);
  EXPECT_EQ(r.file.meters[1].numerator, 6);
  EXPECT_EQ(r.file.meters[1].denominator_power, 3);
  EXPECT_EQ(r.file.tracks[0].end_tick, 480);
}

TEST(MidiReader, RefusesDamagedFilesWithAReason) {
  struct Case {
    const char* what;
    Bytes file;
    SmfProblem problem;
    std::string says;
  };
  const Bytes note = {0x00, 0x90, 0x3C, 0x40};
  Bytes cut_header = FileOf({note});
  cut_header.resize(11);
  Bytes short_header = FileOf({note});
  short_header[7] = 4;
  Bytes missing_track = FileOf({note});
  missing_track[11] = 2;  // two tracks declared, one there
  Bytes long_chunk = FileOf({note});
  long_chunk[21] = 9;  // a length beyond the file
  const Case cases[] = {
      {"nothing", {}, SmfProblem::kNotSmf, "is not a Standard MIDI File"},
      {"another format",
       {'R', 'I', 'F', 'F', 0, 0, 0, 4, 'W', 'A', 'V', 'E'},
       SmfProblem::kNotSmf,
       "is not a Standard MIDI File"},
      {"a header cut off", cut_header, SmfProblem::kEndsEarly, "is cut off (in its header)"},
      {"a short header", short_header, SmfProblem::kBadHeader, "damaged MIDI header"},
      {"type 2", FileOf({note}, 2), SmfProblem::kPatterns, "is a type 2 MIDI file"},
      {"SMPTE time", FileOf({note}, 1, 0xE728), SmfProblem::kSmpte, "SMPTE"},
      {"no ticks", FileOf({note}, 1, 0), SmfProblem::kNoDivision, "time division is 0"},
      {"a declared track missing", missing_track, SmfProblem::kEndsEarly, "cut off (track 2"},
      {"a chunk longer than the file", long_chunk, SmfProblem::kEndsEarly, "cut off (track 1"},
      {"an event cut off", FileOf({{0x00, 0x90, 0x3C}}), SmfProblem::kEndsEarly,
       "cut off (track 1, byte 24)"},
      {"a delta cut off", FileOf({{0x00, 0x90, 0x3C, 0x40, 0x81}}), SmfProblem::kEndsEarly,
       "cut off"},
      {"a five-byte number", FileOf({{0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 0x3C, 0x40}}),
       SmfProblem::kLongNumber, "longer than MIDI allows (track 1, byte 22)"},
      {"data without a status", FileOf({{0x00, 0x3C, 0x40}}), SmfProblem::kNoStatus,
       "without a status byte (track 1, byte 23)"},
      {"a system common message", FileOf({{0x00, 0xF2, 0x00, 0x00}}), SmfProblem::kUnknownStatus,
       "unknown kind"},
      {"a status inside a message", FileOf({{0x00, 0xC0, 0x90, 0x3C}}), SmfProblem::kBadData,
       "damaged event"},
      {"a meta event longer than its track", FileOf({{0x00, 0xFF, 0x03, 0x10, 'a'}}),
       SmfProblem::kEndsEarly, "cut off"},
      {"a system exclusive longer than its track", FileOf({{0x00, 0xF0, 0x7F, 0x01}}),
       SmfProblem::kEndsEarly, "cut off"},
      {"a meta event without its type", FileOf({{0x00, 0xFF}}), SmfProblem::kEndsEarly, "cut off"},
  };
  for (const Case& c : cases) {
    const SmfReadResult r = ReadSmf(c.file);
    EXPECT_EQ(r.error.problem, c.problem) << c.what;
    const std::string reason = DescribeSmfError(r.error);
    EXPECT_NE(reason.find(c.says), std::string::npos) << c.what << ": " << reason;
    SmfFile file;
    const FileResult parsed = ParseMidiBytes(c.file, file);
    EXPECT_FALSE(parsed) << c.what;
    EXPECT_EQ(parsed.message, kMsgCorrupt);
    EXPECT_EQ(parsed.detail, reason);
  }
}

TEST(MidiReader, TakesAMillionEventsAndNoMore) {
  for (const size_t changes : {kMaxSmfEvents - 1, kMaxSmfEvents}) {
    Bytes body = {0x00, 0xC0, 0x00};
    for (size_t i = 1; i < changes; ++i) body.insert(body.end(), {0x00, 0x01});
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});  // the end of track is an event too
    const SmfReadResult r = ReadSmf(FileOf({body}));
    if (changes < kMaxSmfEvents) {
      ASSERT_TRUE(r.ok()) << DescribeSmfError(r.error);
      EXPECT_EQ(r.file.tracks[0].events.size(), changes);
    } else {
      EXPECT_EQ(r.error.problem, SmfProblem::kTooManyEvents);
      EXPECT_EQ(DescribeSmfError(r.error), "holds more than 1,000,000 events");
    }
  }
}

TEST(MidiReadFile, RefusesWhatIsNoMidiFileToRead) {
  test::TempDir dir;
  const std::string large = dir.File("large.mid");
  test::WriteBytes(large, FileOf({{0x00, 0x90, 0x3C, 0x40}}));
  std::filesystem::resize_file(large, kMaxMidiFileBytes + 1);
  const std::string fits = dir.File("fits.mid");
  test::WriteBytes(fits, FileOf({{0x00, 0x90, 0x3C, 0x40}}));
  std::filesystem::resize_file(fits, kMaxMidiFileBytes);  // zeros after the track: ignored
  struct Case {
    std::string path;
    int message;
    std::string says;
  };
  for (const Case& c : {Case{dir.Path().string(), kMsgNoAccess, "is a folder"},
                        {dir.File("gone.mid"), kMsgNoAccess, "does not exist"},
                        {large, kMsgCorrupt, "is larger than 16 MB"}}) {
    std::vector<uint8_t> bytes = {1};
    const FileResult r = ReadMidiFile(c.path, bytes);
    EXPECT_FALSE(r) << c.path;
    EXPECT_EQ(r.message, c.message) << c.path;
    EXPECT_NE(r.detail.find(c.says), std::string::npos) << r.detail;
    EXPECT_TRUE(bytes.empty());
  }
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadMidiFile(fits, bytes));
  SmfFile file;
  EXPECT_TRUE(ParseMidiBytes(bytes, file));
  EXPECT_EQ(file.tracks.size(), 1u);
}

// --- Mapping back to the song ---

TEST(MidiImportMapping, EveryDrumSoundComesBackAsADrumThatExportsIt) {
  // Each percussion key the export writes names a drum and a note key that write it again.
  for (int drum = 0; drum < kDrumCount; ++drum) {
    for (int key = 0; key < kKeyCount; ++key) {
      const int gm = DrumMidiKey(drum, key);
      const DrumChoice back = DrumForMidiKey(gm);
      EXPECT_EQ(DrumMidiKey(back.instrument, back.key), gm) << drum << " " << key;
    }
  }
  struct Case {
    int gm;
    int instrument;
    int key;
  };
  for (const Case& c : {Case{36, 0, 27},   // Bass Drum 1: Bass01, the first that exports it
                        {35, 10, 27},      // Acoustic Bass Drum: Bass03
                        {45, 4, 27},       // Low Tom: Tom01 at the natural key
                        {41, 4, 18},       // Low Floor Tom: the tom rule's key nearest 27
                        {50, 4, 47},       // High Tom
                        {49, 7, 27},       // Crash Cymbal 1: Crash below key 36
                        {57, 7, 36},       // Crash Cymbal 2: Crash from key 36
                        {39, 36, 27},      // Hand Clap: Clap01
                        {37, 2, 27},       // Side Stick: a snare, Snare01
                        {44, 5, 27},       // Pedal Hi-Hat: a hat (42, 46), not a tom (43, 45)
                        {52, 22, 27},      // Chinese Cymbal: the nearest cymbal, Ride01 (51)
                        {54, 27, 27},      // Tambourine: percussion, Cat (58)
                        {0, 27, 27},       // below every key: percussion, Cat
                        {127, 26, 27}}) {  // above every key: Open Triangle (Bell)
    const DrumChoice d = DrumForMidiKey(c.gm);
    EXPECT_EQ(d.instrument, c.instrument) << c.gm;
    EXPECT_EQ(d.key, c.key) << c.gm;
  }
}

TEST(MidiImportMapping, PansAndProgramsInvertTheExport) {
  for (int pan = 0; pan <= kMaxPan; ++pan) EXPECT_EQ(PanForController(PanController(pan)), pan);
  EXPECT_EQ(PanForController(0), 0);
  EXPECT_EQ(PanForController(127), 12);
  EXPECT_EQ(PanForController(60), 6);
}

TEST(MidiImportMapping, ProgramsOfEachFamilyTakeAWaveformOfThatFamily) {
  struct Family {
    const char* name;
    int first_program;
    std::vector<std::pair<int, int>> waveforms;  // inclusive ranges of our table
  };
  const Family families[] = {
      {"pianos", 0, {{64, 64}, {5, 7}, {72, 72}}},
      {"chromatic percussion", 8, {{32, 34}, {68, 76}}},
      {"organs", 16, {{14, 28}, {58, 59}}},
      {"guitars", 24, {{1, 7}, {30, 30}, {48, 50}}},
      {"basses", 32, {{0, 3}, {5, 5}, {66, 66}, {72, 72}}},
      {"strings", 40, {{0, 0}, {4, 4}, {34, 35}, {42, 42}}},
      {"ensembles", 48, {{33, 35}, {40, 42}, {75, 75}}},
      {"brass", 56, {{38, 40}, {44, 44}, {67, 67}}},
      {"reeds", 64, {{54, 63}}},
      {"pipes", 72, {{0, 0}, {29, 29}, {36, 36}, {88, 89}}},
      {"leads", 80, {{2, 3}, {31, 31}, {36, 36}, {43, 50}}},
      {"pads", 88, {{29, 39}}},
      {"effects", 96, {{30, 39}, {46, 46}, {75, 78}}},
      {"ethnic", 104, {{4, 6}, {42, 42}, {55, 62}, {74, 74}}},
      {"percussive", 112, {{0, 0}, {74, 99}}},
      {"sound effects", 120, {{83, 99}}},
  };
  for (const Family& f : families) {
    for (int p = f.first_program; p < f.first_program + 8; ++p) {
      const int w = WaveformForProgram(p);
      EXPECT_TRUE(std::any_of(f.waveforms.begin(), f.waveforms.end(),
                              [w](const auto& r) { return w >= r.first && w <= r.second; }))
          << f.name << ": program " << p << " gave waveform " << w;
    }
  }
  EXPECT_EQ(WaveformForProgram(0), 64);    // a piano is not the sine
  EXPECT_EQ(WaveformForProgram(80), 3);    // Lead 1 (square) is the square
  EXPECT_EQ(WaveformForProgram(127), 92);  // not waveform 99 for every program above it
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
  std::unique_ptr<SongData> song = test::NewSong();
  ImportReport report;
};

Imported Import(const SmfFile& file, int steps = 4) {
  Imported i;
  i.report = BuildSongFromSmf(file, {steps}, *i.song);
  EXPECT_EQ(CheckSongLists(*i.song), "");
  return i;
}

using E = test::Event;  // (pos, key, length, volume, pan)

TEST(MidiImportMapping, ChordsOverlapsAndTheGridOfATrack) {
  FileBuilder b;
  b.Note(0, 0, 8, 60, 64)  // overlaps the next note: ends where it starts
      .Note(0, 4, 2, 72)   // a chord: the highest on the first track, the other on a second
      .Note(0, 4, 2, 67)
      .Note(0, 10, 300, 62)  // longer than a note can be
      .Control(0, 10, 0xB0, 10, 127)
      .Control(0, 12, 0xB0, 10, 1)
      .Control(0, 0, 0xB0, 7, 20);  // the channel volume is not a pan
  const Imported i = Import(b.file);
  EXPECT_EQ(
      test::Events(*i.song, 0),
      (std::vector<E>{
          {0, 36, 4, 128, 6}, {4, 48, 2, 200, 255}, {10, 38, 255, 200, 12}, {12, 255, 1, 255, 0}}));
  EXPECT_EQ(test::Events(*i.song, 1),
            (std::vector<E>{{4, 43, 2, 200, 6}, {10, 255, 1, 255, 12}, {12, 255, 1, 255, 0}}));
  EXPECT_EQ(i.song->Track(1).instrument, i.song->Track(0).instrument);
  EXPECT_EQ(i.report.notes_shortened, 1);
  EXPECT_TRUE(i.report.channels.empty());
  EXPECT_EQ(i.song->info.loop_end, 10 + 255 + 7);  // rounded up to 17 measures
}

TEST(MidiImportMapping, BusiestChannelsTakeTheMelodyTracksWithTheirPrograms) {
  FileBuilder b;
  // Channel c + 1 (c = 0 .. 11, 10 being the drums) gets c + 1 notes, channel 12 as many as
  // channel 11 (a tie goes to the lower number).
  for (int c = 0; c < 12; ++c) {
    if (c == kDrumChannel) continue;
    const int count = c == 11 ? 11 : c + 1;
    for (int n = 0; n < count; ++n) b.Note(c, n, 1, 40 + c);
  }
  b.Control(10, 0, 0xC0, 80).Control(11, 5, 0xC0, 110).Control(8, 20, 0xC0, 7);
  b.Control(8, 30, 0xC0, 9);
  const Imported i = Import(b.file);
  // Channels 11, 12, 9, 8, 7, 6, 5, 4 in that order; 3, 2 and 1 are left out.
  const int expected_channels[] = {10, 11, 8, 7, 6, 5, 4, 3};
  for (int t = 0; t < kMelodyTracks; ++t) {
    const auto events = test::Events(*i.song, t);
    ASSERT_FALSE(events.empty()) << t;
    EXPECT_EQ(std::get<1>(events.front()), 40 + expected_channels[t] - 24) << t;
  }
  EXPECT_EQ(i.song->Track(0).instrument, WaveformForProgram(80));
  EXPECT_EQ(i.song->Track(1).instrument, WaveformForProgram(110));
  EXPECT_EQ(i.song->Track(2).instrument, WaveformForProgram(7));  // the first change
  EXPECT_EQ(i.song->Track(3).instrument, WaveformForProgram(0));  // no program: program 0
  EXPECT_EQ(i.report.channels, (std::vector<ImportReport::Channel>{{1, 1}, {2, 2}, {3, 3}}));
}

TEST(MidiImportMapping, TheEightBusiestDrumsTakeTheTracksAndTheRestMerge) {
  FileBuilder b;
  // Ten drums, each first struck one step after the one before; the tom and the triangle are
  // struck again, so claves and maracas (one hit each, the last met) are the two that merge.
  const int keys[] = {42, 36, 38, 46, 45, 49, 39, 75, 70, 81};
  for (int d = 0; d < 10; ++d) b.Note(kDrumChannel, d, 1, keys[d], 60 + d);
  b.Note(kDrumChannel, 20, 1, 48, 100)     // a tom at another key: the Tom01 track
      .Note(kDrumChannel, 20, 1, 47, 100)  // the same drum on the same step
      .Note(kDrumChannel, 21, 1, 81)
      .Control(kDrumChannel, 0, 0xB0, 10, 106);
  const Imported i = Import(b.file);
  const int instruments[] = {5, 0, 2, 6, 4, 7, 36, 26};
  for (int j = 0; j < 8; ++j) EXPECT_EQ(i.song->Track(8 + j).instrument, instruments[j]) << j;
  // Claves and maracas are played by the nearest percussion kept, the triangle.
  EXPECT_EQ(test::Events(*i.song, 15), (std::vector<E>{{0, 255, 1, 255, 10},
                                                       {7, 27, 1, 134, 255},
                                                       {8, 27, 1, 136, 255},
                                                       {9, 27, 1, 138, 255},
                                                       {21, 27, 1, 200, 255}}));
  EXPECT_EQ(test::Events(*i.song, 8), (std::vector<E>{{0, 27, 1, 120, 10}}));
  EXPECT_EQ(test::Events(*i.song, 9), (std::vector<E>{{0, 255, 1, 255, 10}, {1, 27, 1, 122, 255}}));
  EXPECT_EQ(test::Events(*i.song, 12),
            (std::vector<E>{{0, 255, 1, 255, 10}, {4, 27, 1, 128, 255}, {20, 40, 1, 200, 255}}));
  EXPECT_EQ(i.report.drums, (std::vector<ImportReport::Drum>{{37, 1, 26}, {38, 1, 26}}));
  EXPECT_EQ(i.report.hits_sharing_step, 1);
}

TEST(MidiImportMapping, WhatDoesNotFitIsLeftOutAndSaidInOneText) {
  FileBuilder b;
  b.file.division = 1;  // a quarter a tick: 4 steps a tick, 1024 ticks to the score's end
  b.Note(0, 0, 1, 10).Note(0, 1, 1, 127).Note(0, 1024, 1, 60).Note(0, 1023, 9, 60);
  const Imported i = Import(b.file);
  // Two notes outside the keys, one after the end; the last is cut where the score ends.
  EXPECT_EQ(test::Events(*i.song, 0), (std::vector<E>{{4092, 36, 4, 200, 6}}));
  EXPECT_EQ(i.report.notes_outside_keys, 2);
  EXPECT_EQ(i.report.notes_past_end, 1);
  EXPECT_EQ(i.song->info.loop_end, 256 * 16);

  // More notes than a track holds: at 16 steps a beat the score has room for them.
  FileBuilder full;
  full.file.division = 8;  // 2 steps a tick
  for (int n = 0; n < 4100; ++n) full.Note(0, n, 1, 60);
  const Imported f = Import(full.file, 16);
  EXPECT_EQ(test::Events(*f.song, 0).size(), size_t{NOTES_PER_TRACK});
  EXPECT_EQ(std::get<0>(test::Events(*f.song, 0).back()), 4095 * 2);
  EXPECT_EQ(f.report.full_tracks, (std::vector<std::pair<int, int>>{{0, 4}}));

  ImportReport report;
  EXPECT_EQ(DescribeLeftOut(report), "");
  report.channels = {{11, 40}};
  report.drums = {{27, 3, 8}};
  report.full_tracks = {{2, 4}};
  report.notes_past_end = 1234;
  report.later_tempos = 2;
  report.tempo_differs = true;
  report.song_ms = 61260;
  report.file_ms = 60000;
  EXPECT_EQ(DescribeLeftOut(report),
            "Not all of the MIDI file fits into a song. Left out:\n"
            "- channel 11, notes of voices no melody track was left for: 40\n"
            "- drum Cat (only eight drums fit the drum tracks), its hits played by Per01: 3\n"
            "- track 3, events beyond the 4,096 a track holds: 4\n"
            "- notes after the last step of the score: 1,234\n"
            "- tempo changes after the first note (a song has one tempo): 2\n"
            "- the tempo: the song plays for 61.3 s where the file plays for 60.0 s");
}

// A tempo of 0 cannot be played: it is passed over, and the import says so.
TEST(MidiImportMapping, ATempoOfZeroIsPassedOverAndSaid) {
  const Bytes track = {0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00,  // tempo 0 at 0
                       0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
  const SmfReadResult r = ReadSmf(FileOf({track}));
  ASSERT_TRUE(r.ok()) << DescribeSmfError(r.error);
  EXPECT_TRUE(r.file.tempos.empty());
  EXPECT_EQ(r.file.zero_tempos, 1);
  const Imported i = Import(r.file);
  EXPECT_EQ(i.song->info.wait, 125);  // 120 beats a minute at 4 steps a beat
  EXPECT_EQ(i.report.zero_tempos, 1);
  EXPECT_FALSE(i.report.Empty());
  EXPECT_NE(DescribeLeftOut(i.report).find("- tempo events of 0, which no song can play"),
            std::string::npos)
      << DescribeLeftOut(i.report);
}

TEST(MidiImportMapping, AFileWithoutNotesGivesAnEmptySongOfOneMeasure) {
  FileBuilder b;
  b.Control(0, 0, 0xB0, 10, 0).Control(0, 0, 0xC0, 5);
  b.file.tempos = {{0, 300000}, {100, 600000}};
  const Imported i = Import(b.file);
  for (int t = 0; t < kTrackCount; ++t) EXPECT_TRUE(test::Events(*i.song, t).empty()) << t;
  EXPECT_EQ(i.song->info.loop_end, 16);
  EXPECT_EQ(i.song->info.wait, 150);  // the tempo the file ends with
  EXPECT_TRUE(i.report.Empty());
}

TEST(MidiImportMapping, TheSongReplacesWhatATrackHeldAndRebuildsTheVoices) {
  test::RecordingListener listener;
  auto song = test::NewSong(&listener);
  test::AppendEvent(*song, 0, 3, 40, 2);
  test::AppendEvent(*song, 0, 9, 40, 2);
  listener.calls.clear();
  FileBuilder b;
  b.Note(0, 4, 2, 69).Control(0, 0, 0xC0, 33);
  BuildSongFromSmf(b.file, {4}, *song);
  EXPECT_EQ(test::Events(*song, 0), (std::vector<E>{{4, 45, 2, 200, 6}}));
  EXPECT_EQ(CheckSongLists(*song), "");
  const auto has = [&](const std::string& call) {
    return std::find(listener.calls.begin(), listener.calls.end(), call) != listener.calls.end();
  };
  EXPECT_TRUE(has("melody 0 " + std::to_string(WaveformForProgram(33)) + " 0"));
  EXPECT_TRUE(has("grid 4 4"));
  EXPECT_TRUE(has("wait 125"));
}

// --- Round trip through our own export ---

// The melody notes (pos, key, length) of each track that has any, as the export plays them:
// cut at the loop end, nothing from it on.
std::multiset<std::vector<std::tuple<int, int, int>>> MelodyTracks(const SongData& song,
                                                                   bool cut_at_loop_end) {
  std::multiset<std::vector<std::tuple<int, int, int>>> tracks;
  for (int t = 0; t < kMelodyTracks; ++t) {
    std::vector<std::tuple<int, int, int>> notes;
    for (const auto& [pos, key, length, volume, pan] : test::Events(song, t)) {
      if (key == NO_CHANGE) continue;
      if (cut_at_loop_end && pos >= song.info.loop_end) continue;
      const int end = cut_at_loop_end ? std::min(pos + length, song.info.loop_end) : pos + length;
      notes.emplace_back(pos, key, end - pos);
    }
    if (!notes.empty()) tracks.insert(notes);
  }
  return tracks;
}

// Every drum hit the export writes, as (step, percussion key, velocity).
std::set<std::tuple<int, int, int>> DrumSounds(const SongData& song) {
  std::set<std::tuple<int, int, int>> hits;
  for (int t = kMelodyTracks; t < kTrackCount; ++t)
    for (const auto& [pos, key, length, volume, pan] : test::Events(song, t))
      if (key != NO_CHANGE && volume > 0 && volume < 255 && pos < song.info.loop_end)
        hits.insert({pos, DrumMidiKey(song.Track(t).instrument, key), NoteOnVelocity(volume)});
  return hits;
}

// From the notes alone: an export without our chunk, as earlier versions wrote them.
void ExpectRoundTrip(const SongData& original, const std::string& what) {
  const std::vector<uint8_t> midi =
      test::MusicBytes(SerializeStandardMidi(original, DefaultMidiExportOptions(2024)));
  SmfFile file;
  ASSERT_TRUE(ParseMidiBytes(midi, file)) << what;
  EXPECT_TRUE(IsOwnExport(file)) << what;
  const Imported back = Import(file, original.info.steps_per_beat);
  const SongData& song = *back.song;
  EXPECT_TRUE(back.report.Empty()) << what << "\n" << DescribeLeftOut(back.report);
  EXPECT_EQ(song.info.wait, original.info.wait) << what;
  EXPECT_EQ(song.info.beats_per_measure, original.info.beats_per_measure) << what;
  EXPECT_EQ(MelodyTracks(song, false), MelodyTracks(original, true)) << what;
  EXPECT_EQ(DrumSounds(song), DrumSounds(original)) << what;
  // Each melody track comes back with its waveform, its frequency and volumes within 1 (the
  // export halves them); a track is found by its notes.
  const auto first_note = [](const std::vector<test::Event>& events) {
    for (const auto& [pos, key, length, volume, pan] : events)
      if (key != NO_CHANGE) return std::pair<int, int>(pos, key);
    return std::pair<int, int>(-1, -1);
  };
  for (int t = 0; t < kMelodyTracks; ++t) {
    const auto notes = test::Events(original, t);
    if (first_note(notes).first < 0) continue;
    int found = -1;
    for (int u = 0; u < kMelodyTracks && found < 0; ++u)
      if (first_note(test::Events(song, u)) == first_note(notes) &&
          song.Track(u).instrument == original.Track(t).instrument)
        found = u;
    ASSERT_GE(found, 0) << what << ": track " << t;
    EXPECT_EQ(song.Track(found).freq, original.Track(t).freq) << what;
    std::map<int, int> volume_at;
    for (const auto& [pos, key, length, volume, pan] : test::Events(song, found))
      if (key != NO_CHANGE) volume_at[pos] = volume;
    for (const auto& [pos, key, length, volume, pan] : notes) {
      if (key == NO_CHANGE || volume == NO_CHANGE || pos >= original.info.loop_end) continue;
      EXPECT_LE(std::abs(volume_at[pos] - volume), 1) << what << ": track " << t << " step " << pos;
    }
  }
}

TEST(MidiImportRoundTrip, TheDemoComesBackFromItsExport) {
  auto demo = test::NewSong();
  ASSERT_TRUE(LoadSong(*demo, test::DemoSongPath()));
  ExpectRoundTrip(*demo, "demo");
}

TEST(MidiImportRoundTrip, SongsOfOtherGridsComeBackFromTheirExports) {
  struct Grid {
    uint8_t beats, steps;
    uint16_t wait;
  };
  std::mt19937 random(20240611);
  // Drums whose exports share no percussion key, so that no two hits of a step merge.
  std::array<uint8_t, 8> drums{0, 2, 4, 5, 6, 7, 8, 9};
  for (const Grid& g : {Grid{4, 4, 90}, Grid{3, 6, 70}, Grid{5, 3, 333}, Grid{7, 12, 17}}) {
    std::shuffle(drums.begin(), drums.end(), random);
    auto song = test::NewSong();
    song->info.beats_per_measure = g.beats;
    song->info.steps_per_beat = g.steps;
    song->info.wait = g.wait;
    const int measure = g.beats * g.steps;
    song->info.loop_end = 12 * measure;
    song->Track(2).pipi = 1;
    song->Track(5).freq = 1234;
    song->Track(6).instrument = 99;
    for (int t = 0; t < kTrackCount; ++t) {
      if (t == 3) continue;  // an empty track stays out
      if (IsDrumTrack(t)) song->Track(t).instrument = drums[static_cast<size_t>(t - kMelodyTracks)];
      // A note in the first measure, then notes and volume events up to past the loop end.
      int pos = static_cast<int>(random() % measure);
      while (pos < 13 * measure) {
        const int length = IsDrumTrack(t) ? 1 : 1 + static_cast<int>(random() % 9);
        const int key = static_cast<int>(random() % kKeyCount);
        const int volume = 1 + static_cast<int>(random() % 254);
        if (random() % 5 == 0)
          test::AppendEvent(*song, t, pos, NO_CHANGE, 1, volume, NO_CHANGE);
        else
          test::AppendEvent(*song, t, pos, key, length, volume,
                            static_cast<int>(random() % (kMaxPan + 1)));
        pos += length + static_cast<int>(random() % 4);
      }
    }
    ExpectRoundTrip(*song, std::to_string(g.beats) + "/" + std::to_string(g.steps));
  }
}

TEST(MidiImportRoundTrip, OnlyOurOwnExportsComeBackAnOctaveDown) {
  auto song = test::NewSong();
  test::AppendEvent(*song, 0, 0, 45, 4);
  SmfFile file;
  ASSERT_TRUE(ParseMidiBytes(
      test::MusicBytes(SerializeStandardMidi(*song, DefaultMidiExportOptions(2024))), file));
  EXPECT_EQ(std::get<1>(test::Events(*Import(file).song, 0).front()), 45);
  // The same notes from another writer (no set-up track) are taken at their pitch: the export
  // writes key 45 as MIDI note 57, an octave below A 440 Hz.
  file.tracks[1].name = "Setup";
  EXPECT_EQ(std::get<1>(test::Events(*Import(file).song, 0).front()), 33);
}

}  // namespace
}  // namespace zym

namespace zym {
namespace {

TEST(MidiImportVoices, AChordOfThreeNotesFillsThreeTracksWithOneInstrument) {
  FileBuilder b;
  b.Note(3, 0, 4, 72).Note(3, 0, 4, 67).Note(3, 0, 4, 64).Note(3, 4, 4, 74);
  b.Control(3, 0, 0xC0, 40);
  const Imported i = Import(b.file);
  EXPECT_EQ(test::Events(*i.song, 0), (std::vector<E>{{0, 48, 4, 200, 6}, {4, 50, 4, 200, 255}}));
  EXPECT_EQ(test::Events(*i.song, 1), (std::vector<E>{{0, 43, 4, 200, 6}}));
  EXPECT_EQ(test::Events(*i.song, 2), (std::vector<E>{{0, 40, 4, 200, 6}}));
  for (int t = 0; t < 3; ++t) EXPECT_EQ(i.song->Track(t).instrument, WaveformForProgram(40));
  EXPECT_TRUE(i.report.Empty()) << DescribeLeftOut(i.report);

  // A doubled note (same channel, step and key) adds no sound and takes no track.
  b.Note(3, 4, 2, 74);
  const Imported doubled = Import(b.file);
  EXPECT_EQ(test::Events(*doubled.song, 0), test::Events(*i.song, 0));
  EXPECT_TRUE(test::Events(*doubled.song, 3).empty());
  EXPECT_EQ(doubled.report.notes_doubled, 1);
  EXPECT_NE(DescribeLeftOut(doubled.report)
                .find("notes on the step and key of another note of their channel: 1"),
            std::string::npos);
}

TEST(MidiImportVoices, AChordInAFileThatLooksLikeOursKeepsTheListsSound) {
  // Our export never writes two notes of a channel on one step; a file with its set-up track
  // may, and once gave a track a note of no length.
  FileBuilder b;
  b.Note(0, 16, 4, 72).Note(0, 16, 4, 67);
  SmfTrack setup;
  setup.name = "System Setup";
  b.file.tracks.insert(b.file.tracks.begin() + 1, setup);
  ASSERT_TRUE(IsOwnExport(b.file));
  const Imported i = Import(b.file);  // checks the lists
  EXPECT_EQ(test::Events(*i.song, 0), (std::vector<E>{{0, 60, 4, 200, 6}}));
  EXPECT_EQ(i.report.channels, (std::vector<ImportReport::Channel>{{1, 1}}));
}

TEST(MidiImportGrid, StepsPerBeatFollowTheFile) {
  struct Case {
    const char* what;
    std::vector<int64_t> onsets;  // at 24 ticks a quarter
    int steps;
  };
  const Case cases[] = {
      {"quarters", {0, 24, 48, 72}, 2},
      {"eighths", {0, 12, 24, 36}, 2},
      {"sixteenths", {0, 6, 12, 18, 24}, 4},
      {"triplets", {0, 8, 16, 24, 32}, 3},
      {"sixteenth triplets", {0, 4, 8, 12, 16}, 6},
      {"thirty-seconds", {0, 3, 6, 9, 12}, 8},
  };
  for (const Case& c : cases) {
    FileBuilder b;
    b.file.division = 24;
    for (const int64_t on : c.onsets) b.Note(0, on, 2, 60);
    auto song = test::NewSong();
    BuildSongFromSmf(b.file, {kAutomaticImportSteps}, *song);
    EXPECT_EQ(song->info.steps_per_beat, c.steps) << c.what;
    EXPECT_EQ(test::Events(*song, 0).size(), c.onsets.size()) << c.what;
  }
}

TEST(MidiImportGrid, ATempoChangeIsToldWithBothLengths) {
  FileBuilder b;
  for (int n = 0; n < 16; ++n) b.Note(0, n * 4, 4, 60);  // 16 quarters
  b.file.tempos = {{0, 500000}, {32, 1000000}};          // twice as slow after eight
  const Imported i = Import(b.file);
  EXPECT_EQ(i.song->info.wait, 125);
  EXPECT_EQ(i.report.later_tempos, 1);
  ASSERT_TRUE(i.report.tempo_differs);
  EXPECT_EQ(i.report.song_ms, 8000);   // 64 steps of 125 ms
  EXPECT_EQ(i.report.file_ms, 12000);  // 8 quarters of 0.5 s, 8 of 1 s
  EXPECT_NE(
      DescribeLeftOut(i.report).find("the song plays for 8.0 s where the file plays for 12.0 s"),
      std::string::npos);
  // A wait close to the file's tempo is no news; one more than 1 % away is.
  b.file.tempos = {{0, 501000}};  // 125.25 ms a step
  EXPECT_FALSE(Import(b.file).report.tempo_differs);
  b.file.tempos = {{0, 506000}};  // 126.5 ms a step, 127 is 0.4 % off
  EXPECT_FALSE(Import(b.file).report.tempo_differs);
  b.file.tempos = {{0, 40000}};  // 10 ms a step exactly
  EXPECT_FALSE(Import(b.file).report.tempo_differs);
  b.file.tempos = {{0, 6000}};  // 1.5 ms a step: 2 is a third off
  EXPECT_TRUE(Import(b.file).report.tempo_differs);
}

// A song as the editor makes them, of what our export carries: notes with their pan and an
// even volume; drums of the instruments each percussion key comes back as, at the key that
// gives them, centred (the drum channel has no pan); the loop from the start to the end of
// the last measure with notes. Channel 10 holds all drums, so which drum track a drum was on
// comes back in two cases: drums a new song does not have, on the tracks from Q on; or the
// drums of a new song where a new song has them, any of them empty.
std::unique_ptr<SongData> RandomSong(std::mt19937& random, int beats, int steps) {
  auto song = test::NewSong();
  song->info.beats_per_measure = static_cast<uint8_t>(beats);
  song->info.steps_per_beat = static_cast<uint8_t>(steps);
  song->info.wait = static_cast<uint16_t>(20 + random() % 300);
  const int measure = beats * steps;
  const int empty_measures = static_cast<int>(random() % 3);  // 0 .. 2 empty measures first
  // Crash, Per02, Ride01, Clap01, Pesi01, Quick01, Bell, Cat.
  std::array<int, 8> drums{7, 9, 22, 36, 37, 38, 26, 27};
  std::shuffle(drums.begin(), drums.end(), random);
  const bool new_song_drums = random() % 2 == 0;
  int last = 0;
  const int drum_tracks = static_cast<int>(random() % 9);
  for (int t = 0; t < kTrackCount; ++t) {
    const bool drum = IsDrumTrack(t);
    if (drum) {
      if (!new_song_drums)
        song->Track(t).instrument = static_cast<uint8_t>(drums[static_cast<size_t>(t - 8)]);
    } else {
      song->Track(t).instrument = static_cast<uint8_t>(random() % 100);
      song->Track(t).freq = static_cast<uint16_t>(900 + random() % 200);
    }
    // Some tracks empty, the melody tracks anywhere in the order.
    // (U and I of a new song repeat Q's drum.)
    const bool empty = !drum            ? random() % 3 == 0
                       : new_song_drums ? t >= 14 || random() % 3 == 0
                                        : t - kMelodyTracks >= drum_tracks;
    if (empty) continue;
    const bool pipi = !drum && random() % 4 == 0;
    song->Track(t).pipi = pipi ? 1 : 0;
    int pos = empty_measures * measure + static_cast<int>(random() % measure);
    const int end = (empty_measures + 4) * measure;
    while (pos < end) {
      const int length = drum ? 1 : 1 + static_cast<int>(random() % 6);
      const int key = drum ? 27 : static_cast<int>(random() % kKeyCount);
      const int volume = 2 * (1 + static_cast<int>(random() % 127));
      const int pan = drum ? kCentrePan : static_cast<int>(random() % 13);
      test::AppendEvent(*song, t, pos, key, length, volume, pan);
      last = std::max(last, pos + length);
      pos += length + static_cast<int>(random() % 3);
    }
  }
  song->info.loop_start = 0;
  song->info.loop_end = std::max(1, (last + measure - 1) / measure) * measure;
  return song;
}

TEST(MidiImportRoundTrip, RandomSongsComeBackEventForEvent) {
  std::mt19937 random(27);
  const std::pair<int, int> grids[] = {{4, 4}, {3, 6}, {5, 3}, {7, 12}, {4, 8}, {2, 2}};
  for (int round = 0; round < 24; ++round) {
    const auto [beats, steps] = grids[round % 6];
    const auto song = RandomSong(random, beats, steps);
    // From the notes alone, as an export without our chunk.
    SmfFile file;
    ASSERT_TRUE(ParseMidiBytes(
        test::MusicBytes(SerializeStandardMidi(*song, DefaultMidiExportOptions(2024))), file));
    auto back = test::NewSong();
    const ImportReport report = BuildSongFromSmf(file, {}, *back);
    const std::string what = "round " + std::to_string(round);
    EXPECT_TRUE(report.Empty()) << what << "\n" << DescribeLeftOut(report);
    EXPECT_EQ(back->info.wait, song->info.wait) << what;
    EXPECT_EQ(back->info.beats_per_measure, song->info.beats_per_measure) << what;
    EXPECT_EQ(back->info.steps_per_beat, song->info.steps_per_beat) << what;
    EXPECT_EQ(back->info.loop_start, song->info.loop_start) << what;
    EXPECT_EQ(back->info.loop_end, song->info.loop_end) << what;
    for (int t = 0; t < kTrackCount; ++t) {
      const std::string where = what + ", track " + std::string(1, TrackName(t));
      EXPECT_EQ(test::Events(*back, t), test::Events(*song, t)) << where;
      const bool used = !test::Events(*song, t).empty();
      if (!IsDrumTrack(t) || used) {
        EXPECT_EQ(back->Track(t).instrument, song->Track(t).instrument) << where;
      }
      if (!IsDrumTrack(t)) {
        EXPECT_EQ(back->Track(t).freq, song->Track(t).freq) << where;
        if (used) {
          EXPECT_EQ(back->Track(t).pipi, song->Track(t).pipi) << where;
        }
      }
    }
  }
}

}  // namespace
}  // namespace zym

namespace zym {
namespace {

// From its notes alone (an export without our chunk), the demo comes back with all that its
// export holds: not its volume and pan events (the
// export leaves them out), its drums' lengths (each hit is written one step long) and the
// note keys of drums whose percussion key does not depend on them.
TEST(MidiImportRoundTrip, TheDemoComesBackWithAllItsExportHolds) {
  auto demo = test::NewSong();
  ASSERT_TRUE(LoadSong(*demo, test::DemoSongPath()));
  SmfFile file;
  ASSERT_TRUE(ParseMidiBytes(
      test::MusicBytes(SerializeStandardMidi(*demo, DefaultMidiExportOptions(2024))), file));
  auto back = test::NewSong();
  EXPECT_TRUE(BuildSongFromSmf(file, {}, *back).Empty());
  EXPECT_EQ(back->info.wait, demo->info.wait);
  EXPECT_EQ(back->info.steps_per_beat, demo->info.steps_per_beat);
  EXPECT_EQ(back->info.beats_per_measure, demo->info.beats_per_measure);
  EXPECT_EQ(back->info.loop_start, demo->info.loop_start);
  EXPECT_EQ(back->info.loop_end, demo->info.loop_end);
  for (int t = 0; t < kTrackCount; ++t) {
    std::vector<E> held;
    for (auto [pos, key, length, volume, pan] : test::Events(*demo, t)) {
      if (key == NO_CHANGE) continue;
      if (IsDrumTrack(t)) {
        length = 1;
        key = DrumForMidiKey(DrumMidiKey(demo->Track(t).instrument, key)).key;
      }
      held.emplace_back(pos, key, length, volume, pan);
    }
    EXPECT_EQ(test::Events(*back, t), held) << "track " << TrackName(t);
    EXPECT_EQ(back->Track(t).instrument, demo->Track(t).instrument) << "track " << TrackName(t);
    EXPECT_EQ(back->Track(t).freq, demo->Track(t).freq) << "track " << TrackName(t);
    EXPECT_EQ(back->Track(t).pipi, demo->Track(t).pipi) << "track " << TrackName(t);
  }
}

}  // namespace
}  // namespace zym
