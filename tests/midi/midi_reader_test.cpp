// The MIDI reader: every event kind, the tempo map and meters, and damaged files refused
// with a reason.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "midi/midi_import.h"
#include "midi_import_fixture.h"
#include "midi_test_support.h"

namespace zym {
namespace {

using test::Bytes;
using test::FileOf;

// Writes a track's events as one line to compare with a case's expected text: the tick in decimal,
// then status and both data bytes in two-digit hex, joined by commas. A note on at tick 16 reads
// "16 90 3e 41".
std::string Render(const SmfTrack& track) {
  std::string out;
  // Room for the longest event: 2 characters of separator, up to 20 of tick, 9 of bytes and the
  // closing zero.
  char buffer[48];
  for (const SmfEvent& e : track.events) {
    // The tick is cast because int64_t is not long long on every platform, and %lld expects
    // exactly that.
    std::snprintf(buffer, sizeof buffer, "%s%lld %02x %02x %02x", out.empty() ? "" : ", ",
                  static_cast<long long>(e.tick), e.status, e.data1, e.data2);
    out += buffer;
  }
  return out;
}

// Each case is a whole file held in memory. Only its last track is compared, by its rendered
// events and its name, so an event that should be skipped shows up as extra text if it is kept.
TEST(MidiReader, ReadsEveryKindOfEvent) {
  struct Case {
    const char* what;
    Bytes file;
    std::string events;  // of the last track
    std::string name = {};
  };
  const Bytes eot = {0x00, 0xFF, 0x2F, 0x00};
  // Takes the body by value, so each case gets its own copy with a delta of 0 and the end of track
  // meta event added.
  const auto with_eot = [&](Bytes body) {
    body.insert(body.end(), eot.begin(), eot.end());
    return body;
  };
  Bytes long_header = FileOf({with_eot({0x00, 0x90, 0x3C, 0x40})});
  // Byte 7 is the low byte of the header's length. The two extra bytes go in at offset 14, right
  // after the usual fields; a reader that ignored the length would look for the first track there
  // and fail.
  long_header[7] = 8;  // a header of 8 bytes: the last two are for a later version
  long_header.insert(long_header.begin() + 14, {0xAB, 0xCD});
  // A header declaring one track, then a chunk of an unknown kind with 3 bytes of body. The reader
  // has to step over it by its length and not count it as the declared track.
  Bytes unknown_chunk = {'M', 'T', 'h', 'd', 0,   0, 0, 6, 0, 1, 0, 1, 0,
                         96,  'X', 'F', 'I', 'H', 0, 0, 0, 3, 1, 2, 3};
  const Bytes after_unknown = FileOf({with_eot({0x00, 0x90, 0x3C, 0x40})});
  // Leaves out the 14 header bytes of the second file, so only its track chunk is added.
  unknown_chunk.insert(unknown_chunk.end(), after_unknown.begin() + 14, after_unknown.end());

  // Ticks are sums of deltas: in the first case 0x10 and then 0x08 give 16 and 24. Running status
  // has to last across meta and system exclusive events, so the second case still ends on channel
  // status 91. The longest delta is four bytes of seven bits, 2^28 - 1 = 268435455. An event with
  // one data byte renders its second as 00.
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
    // Stops the test here, since the checks below take the last track and need one to exist.
    ASSERT_TRUE(r.ok()) << c.what << ": " << DescribeSmfError(r.error);
    ASSERT_FALSE(r.file.tracks.empty()) << c.what;
    EXPECT_EQ(Render(r.file.tracks.back()), c.events) << c.what;
    EXPECT_EQ(r.file.tracks.back().name, c.name) << c.what;
  }
}

// The second track's tempo at 240 falls between the first track's two, so simply joining the
// tracks' lists would give 0, 480, 240 and fail.
TEST(MidiReader, GathersTheTempoMapAndMetersOfAllTracksInTimeOrder) {
  // Deltas of two bytes carry seven bits each: 83 60 is 3 * 128 + 96 = 480, and 81 70 in the other
  // track is 128 + 112 = 240.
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
  // The meter's denominator is kept as a power of two, as the file stores it: 3 stands for 2^3 =
  // 8.
  EXPECT_EQ(r.file.meters[1].denominator_power, 3);
  // The conductor track holds meta events alone, so its end has to come from their ticks and not
  // from a last note.
  EXPECT_EQ(r.file.tracks[0].end_tick, 480);
}

// Each case damages one thing and names both the problem expected and a piece of the reason shown.
// Byte positions in the reasons count from the start of the file: 14 bytes of header and 8 of
// chunk header put the first track's body at byte 22.
TEST(MidiReader, RefusesDamagedFilesWithAReason) {
  struct Case {
    const char* what;
    Bytes file;
    SmfProblem problem;
    std::string says;
  };
  // It has no end of track, which the reader accepts, so a refusal comes from the damage and not
  // from this.
  const Bytes note = {0x00, 0x90, 0x3C, 0x40};
  Bytes cut_header = FileOf({note});
  // Ends inside the 14-byte header.
  cut_header.resize(11);
  Bytes short_header = FileOf({note});
  short_header[7] = 4;
  Bytes missing_track = FileOf({note});
  missing_track[11] = 2;  // two tracks declared, one there
  Bytes long_chunk = FileOf({note});
  // Byte 21 is the low byte of the track's length, whose body has only 4 bytes.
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
    // The same bytes through the importer's entry point must fail as corrupt and pass the reader's
    // reason on unchanged.
    SmfFile file;
    const FileResult parsed = ParseMidiBytes(c.file, file);
    EXPECT_FALSE(parsed) << c.what;
    EXPECT_EQ(parsed.message, kMsgCorrupt);
    EXPECT_EQ(parsed.detail, reason);
  }
}

// Tries both sides of the limit. With kMaxSmfEvents - 1 program changes the end of track makes the
// total exactly the limit, which is read; one change more goes over it and is refused.
TEST(MidiReader, TakesAMillionEventsAndNoMore) {
  for (const size_t changes : {kMaxSmfEvents - 1, kMaxSmfEvents}) {
    Bytes body = {0x00, 0xC0, 0x00};
    // Starts at 1 because the body already holds the first change. The others are a delta and one
    // data byte under running status, two bytes each.
    for (size_t i = 1; i < changes; ++i) body.insert(body.end(), {0x00, 0x01});
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});  // the end of track is an event too
    const SmfReadResult r = ReadSmf(FileOf({body}));
    if (changes < kMaxSmfEvents) {
      ASSERT_TRUE(r.ok()) << DescribeSmfError(r.error);
      // The end of track counts towards the limit but is not stored among the events.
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
  // One byte over the limit, while the start is still a valid file, so only the size can be the
  // reason for refusal.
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
    // Starts with a byte in it, so the check for empty below proves that a failed read clears what
    // the caller passed.
    std::vector<uint8_t> bytes = {1};
    const FileResult r = ReadMidiFile(c.path, bytes);
    EXPECT_FALSE(r) << c.path;
    EXPECT_EQ(r.message, c.message) << c.path;
    EXPECT_NE(r.detail.find(c.says), std::string::npos) << r.detail;
    EXPECT_TRUE(bytes.empty());
  }
  std::vector<uint8_t> bytes;
  // A file of exactly the largest size is still read.
  ASSERT_TRUE(ReadMidiFile(fits, bytes));
  SmfFile file;
  EXPECT_TRUE(ParseMidiBytes(bytes, file));
  EXPECT_EQ(file.tracks.size(), 1u);
}

}  // namespace
}  // namespace zym
