// Songs whose plain arithmetic would give a broken file: overlaps, empty or odd loops,
// extreme tempos and gaps. Each file must read back with times that never go backwards.
#include <gtest/gtest.h>

#include "midi_test_support.h"

namespace zym {
namespace {

using test::NotesOf;
using test::SmfNote;

TEST(MidiExportFaults, OverlappingNoteEndsWhereTheNextBegins) {
  auto song = test::NewSong();
  test::AppendEvent(*song, 0, 0, 45, 8, 200, 6);
  test::AppendEvent(*song, 0, 2, NO_CHANGE, 1, 100, NO_CHANGE);  // not a note
  test::AppendEvent(*song, 0, 4, 47, 2, 200, 6);
  song->Track(1).pipi = 1;
  test::AppendEvent(*song, 1, 0, 45, 8, 200, 6);
  test::AppendEvent(*song, 1, 1, 47, 2, 200, 6);
  const test::Smf smf = test::Export(*song, test::PlainOptions());
  ASSERT_TRUE(smf.ok) << smf.error;
  EXPECT_EQ(NotesOf(smf.tracks[2]),
            (std::vector<SmfNote>{{960, 1200, 57, 100}, {1200, 1320, 59, 100}}));
  EXPECT_EQ(NotesOf(smf.tracks[3]),
            (std::vector<SmfNote>{{960, 1020, 57, 100}, {1020, 1120, 59, 100}}));
}

TEST(MidiExportFaults, LoopWithoutNotesRepeatsNothing) {
  auto song = test::NewSong();
  song->info.loop_start = 64;
  song->info.loop_end = 128;
  test::AppendEvent(*song, 0, 0, 45, 200, 200, 6);  // reaches past the loop start
  test::AppendEvent(*song, 0, 200, 47, 1, 200, 6);  // after the loop end
  test::AppendEvent(*song, 8, 4, 30, 1, 200, 6);
  MidiExportOptions options = test::PlainOptions();
  options.repeat = 4;
  const test::Smf smf = test::Export(*song, options);
  ASSERT_TRUE(smf.ok) << smf.error;
  EXPECT_EQ(NotesOf(smf.tracks[2]), (std::vector<SmfNote>{{960, 960 + 128 * 60, 57, 100}}));
  EXPECT_EQ(NotesOf(smf.tracks[10]), (std::vector<SmfNote>{{1200, 1260, 36, 100}}));
}

TEST(MidiExportFaults, SlowTempoIsHeldAtTheLargestTheFieldTakes) {
  auto song = test::NewSong();
  song->info.wait = 60000;
  song->info.steps_per_beat = 12;  // 720 s a beat
  const test::Smf smf = test::Export(*song, test::PlainOptions());
  ASSERT_TRUE(smf.ok) << smf.error;
  const auto& events = smf.tracks[0].events;
  EXPECT_EQ(events.front().data, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(events[events.size() - 2].data, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF}));
}

TEST(MidiExportFaults, OddLoopsAndRepeatCountsStillEnd) {
  struct Case {
    int32_t loop_start, loop_end;
    int repeat;
    size_t notes;
  };
  const Case cases[] = {
      {0, 64, 0, 2},        // repeat 0 counts as 1
      {0, 64, -3, 2},       // and so does a negative one
      {32, 16, 3, 1},       // start after end: nothing to repeat
      {16, 16, 3, 1},       // empty loop
      {0, 0, 3, 0},         // nothing before the loop end
      {-8, 64, 2, 4},       // a loop start before the song
      {0, -5, 2, 0},        // a loop end before the song
      {0, 64, 1000000, 0},  // more than the largest count: checked by length below
  };
  for (const Case& c : cases) {
    auto song = test::NewSong();
    song->info.loop_start = c.loop_start;
    song->info.loop_end = c.loop_end;
    test::AppendEvent(*song, 0, 4, 45, 2, 200, 6);
    test::AppendEvent(*song, 0, 20, 47, 2, 200, 6);
    MidiExportOptions options = test::PlainOptions();
    options.repeat = c.repeat;
    const test::Smf smf = test::Export(*song, options);
    ASSERT_TRUE(smf.ok) << smf.error;
    const auto notes = NotesOf(smf.tracks[2]);
    if (c.repeat > 65535) {
      EXPECT_EQ(notes.size(), 2u * 65535);
      continue;
    }
    EXPECT_EQ(notes.size(), c.notes) << c.loop_start << " " << c.loop_end << " " << c.repeat;
    for (size_t i = 1; i < notes.size(); ++i) EXPECT_GE(notes[i].on, notes[i - 1].off);
  }
}

TEST(MidiExportFaults, GapLongerThanOneDeltaIsBridged) {
  auto song = test::NewSong();
  song->info.loop_end = 6'000'000;
  test::AppendEvent(*song, 0, 0, 45, 1, 200, 6);
  test::AppendEvent(*song, 0, 5'000'000, 45, 1, 200, 6);  // same pan: running status
  test::AppendEvent(*song, 8, 0, 30, 1, 200, 6);
  const test::Smf smf = test::Export(*song, test::PlainOptions());
  ASSERT_TRUE(smf.ok) << smf.error;
  EXPECT_EQ(NotesOf(smf.tracks[2]),
            (std::vector<SmfNote>{{960, 1020, 57, 100},
                                  {960 + 300'000'000, 1020 + 300'000'000, 57, 100}}));
}

// A sink that refuses everything after `room` bytes.
struct FullSink : ByteSink {
  explicit FullSink(uint64_t r) : room(r) {}
  bool Append(std::span<const uint8_t> b) override {
    if (inner.Size() + b.size() > room) return false;
    return inner.Append(b);
  }
  bool Patch(uint64_t o, std::span<const uint8_t> b) override { return inner.Patch(o, b); }
  bool ReadBack(uint64_t o, std::span<uint8_t> b) override { return inner.ReadBack(o, b); }
  uint64_t Size() const override { return inner.Size(); }
  uint64_t room;
  VectorSink inner;
};

TEST(MidiExportFaults, AFailedWriteIsReported) {
  auto song = test::NewSong();
  for (int i = 0; i < 64; ++i) test::AppendEvent(*song, 0, i * 2, 40 + i % 12, 1, 200, 6);
  const size_t full = SerializeStandardMidi(*song, test::PlainOptions()).size();
  for (uint64_t room : {uint64_t{0}, uint64_t{14}, uint64_t{200}, uint64_t{full - 1}}) {
    FullSink sink(room);
    const FileResult result = WriteStandardMidi(*song, test::PlainOptions(), sink);
    EXPECT_FALSE(result) << room;
    EXPECT_EQ(result.message, 46);
    EXPECT_EQ(result.caption, 11);
  }
  FullSink enough(full);
  EXPECT_TRUE(WriteStandardMidi(*song, test::PlainOptions(), enough));
}

}  // namespace
}  // namespace zym
