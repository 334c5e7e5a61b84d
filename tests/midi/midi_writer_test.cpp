/*
 * Exports small songs to memory, parses the bytes back and compares events, notes and some whole
 * track bodies. Expected times rest on a step of 60 ticks and one empty lead-in measure, so in a
 * song of 16 steps a measure step 0 falls on tick 960. In the parsed file, track 0 holds tempo,
 * texts and time signature, track 1 only a name, tracks 2 to 9 the eight melody tracks and track
 * 10 the eight drum tracks merged.
 */
#include "midi/midi_writer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "midi/midi_keys.h"
#include "midi_test_support.h"

namespace zym {
namespace {

using test::NotesOf;
using test::SmfNote;

TEST(WriteVarLength, WritesTheDistanceInSevenBitGroups) {
  struct Case {
    int64_t a, b;
    std::vector<uint8_t> bytes;
  };
  // The top bit is set on every byte but the last. 720 is 5 * 128 + 80, hence 0x85 0x50. The cases
  // 0x3FFF and 0x4000 sit on either side of the step from two bytes to three, and 0x0FFFFFFF is
  // the largest value that fits in four.
  const Case cases[] = {
      {0, 0, {0x00}},
      {127, 0, {0x7F}},
      {0, 128, {0x81, 0x00}},  // the distance, whichever comes first
      {720, 0, {0x85, 0x50}},
      {0x3FFF, 0, {0xFF, 0x7F}},
      {0x4000, 0, {0x81, 0x80, 0x00}},
      {0x0FFFFFFF, 0, {0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    EXPECT_EQ(WriteVarLength(c.a, c.b, out), static_cast<int>(c.bytes.size()));
    EXPECT_EQ(out, c.bytes) << c.a << " " << c.b;
  }
}

TEST(MidiExport, HeaderAndConductorTrackOfAFourFourSong) {
  auto song = test::NewSong();
  MidiExportOptions options = test::PlainOptions();
  options.title = "abc";
  const test::Smf smf = test::Export(*song, options);
  ASSERT_TRUE(smf.ok) << smf.error;
  EXPECT_EQ(smf.format, 1);
  EXPECT_EQ(smf.track_count, 11);
  EXPECT_EQ(smf.division, 240);
  ASSERT_EQ(smf.tracks.size(), 11u);

  // The first tempo is a fortieth of the real one, 12800 against 512000 microseconds a beat, so
  // the first three beats of the lead-in pass in 38.4 ms instead of about 1.5 s. The real tempo
  // starts at tick 720, one beat before the music.
  std::vector<uint8_t> conductor = {0x00, 0xFF, 0x51, 0x03, 0x00, 0x32, 0x00,  // 12800
                                    0x00, 0xFF, 0x03, 0x03, 'a',  'b',  'c',  0x00, 0xFF, 0x01, 24};
  const std::string created = "Created with Zymbala 3";
  conductor.insert(conductor.end(), created.begin(), created.end());
  // The length byte above says 24: the 22 characters of the text, a zero byte and one space of
  // padding.
  conductor.insert(conductor.end(), {0x00, ' '});
  conductor.insert(conductor.end(),
                   {0x00, 0xFF, 0x58, 0x04, 4,    2,    24,   8,     // 4/4
                    0x85, 0x50, 0xFF, 0x51, 0x03, 0x07, 0xD0, 0x00,  // 512000 at 720
                    0x00, 0xFF, 0x2F, 0x00});
  EXPECT_EQ(smf.tracks[0].body, conductor);
  const std::vector<uint8_t> setup = {0x00, 0xFF, 0x03, 0x0C, 'S', 'y', 's',  't',  'e',  'm',
                                      ' ',  'S',  'e',  't',  'u', 'p', 0x00, 0xFF, 0x2F, 0x00};
  EXPECT_EQ(smf.tracks[1].body, setup);
}

TEST(MidiExport, DivisionFollowsStepsPerBeatAndTextsMayBeLeftOut) {
  auto song = test::NewSong();
  song->info.steps_per_beat = 6;
  song->info.beats_per_measure = 3;
  MidiExportOptions options = test::PlainOptions();
  options.title.clear();
  options.copyright = "(C) me";
  const test::Smf smf = test::Export(*song, options);
  ASSERT_TRUE(smf.ok) << smf.error;
  EXPECT_EQ(smf.division, 360);
  const auto& events = smf.tracks[0].events;
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[1].meta_type, 0x02);
  EXPECT_EQ(events[1].Text(), "(C) me");
  // Only the numerator follows beats_per_measure. The second byte is the denominator as a power of
  // two, so 2 means quarter notes.
  EXPECT_EQ(events[3].data, (std::vector<uint8_t>{3, 2, 24, 8}));
  EXPECT_EQ(events[4].tick, 2 * 6 * 60);  // the last beat of the lead-in
}

TEST(MidiExport, OneNoteTrackByteForByte) {
  auto song = test::NewSong();
  song->Track(0).instrument = 5;
  test::AppendEvent(*song, 0, 0, 45, 4, 200, 6);
  const test::Smf smf = test::Export(*song, test::PlainOptions());
  ASSERT_TRUE(smf.ok) << smf.error;
  // The set-up deltas 0, 4, 0, 0, 4, 4 and 4 end at tick 16, so the pan event waits 960 - 16 = 944
  // ticks, which is 7 * 128 + 48 or 0x87 0x30. Key 45 is written as 57, twelve higher, and volume
  // 200 as velocity 100. The note-off is a note-on of velocity 0, so it can share the status byte
  // before it.
  const std::vector<uint8_t> expected = {
      0x00, 0xFF, 0x03, 0x07, 'T', 'R',  'A',  'C',  'K',  '_',  '1',  0x00, 0xB0,
      121,  0x00, 0x04, 0xB0, 7,   100,  0x00, 0xB0, 91,   0x00, 0x00, 0xB0, 93,
      0x00, 0x04, 0xB0, 11,   127, 0x04, 0xC0, 5,    0x04, 0xE0, 0x00, 0x40,  // waveform 5, no bend
      0x87, 0x30, 0xB0, 10,   64,                                             // pan at tick 960
      0x00, 0x90, 57,   100,                                                  // note-on
      0x81, 0x70, 57,   0x00,                                                 // off at 1200
      0x00, 0xFF, 0x2F, 0x00};
  EXPECT_EQ(smf.tracks[2].body, expected);
}

TEST(MidiExport, MelodyNoteTimesAndRunningStatus) {
  auto song = test::NewSong();
  test::AppendEvent(*song, 0, 0, 45, 4, 200, 6);
  test::AppendEvent(*song, 0, 4, 47, 2, 255, 6);  // same pan, volume unchanged
  test::AppendEvent(*song, 0, 8, 48, 1, 80, 12);  // a new pan
  // With pipi set, the note-off comes 20 ticks early: 960 + 240 - 20 = 1180, where the same note
  // on track 0 ends at 1200.
  song->Track(1).pipi = 1;
  test::AppendEvent(*song, 1, 0, 45, 4, 200, 6);
  const test::Smf smf = test::Export(*song, test::PlainOptions());
  ASSERT_TRUE(smf.ok) << smf.error;
  EXPECT_EQ(
      NotesOf(smf.tracks[2]),
      (std::vector<SmfNote>{{960, 1200, 57, 100}, {1200, 1320, 59, 100}, {1440, 1500, 60, 40}}));
  EXPECT_EQ(NotesOf(smf.tracks[3]), (std::vector<SmfNote>{{960, 1180, 57, 100}}));

  // A plus marks an event that has its own status byte in the file. Note-ons and note-offs both
  // use 144 and run on without one; the pan change at step 8 uses 176 and breaks the run, so the
  // next note-on has to state 144 again.
  std::vector<std::string> kinds;  // the channel events after the set-up
  for (const test::SmfEvent& e : smf.tracks[2].events) {
    if (e.tick < 960 || e.status == 0xFF) continue;
    kinds.push_back(std::to_string(e.status) + (e.had_status ? "+" : "") + ":" +
                    std::to_string(e.data[0]) + "/" + std::to_string(e.data[1]));
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"176+:10/64", "144+:57/100", "144:57/0", "144:59/100",
                                             "144:59/0", "176+:10/127", "144+:60/40", "144:60/0"}));
}

TEST(MidiExport, SetUpProgramsAndPitchBend) {
  auto song = test::NewSong();
  const int freqs[] = {1000, 1100, 900};
  // The bend is 8192 + freq - 1000 as 14 bits, low seven bits first. For 1100 that is 8292 = 64 *
  // 128 + 100, giving 0x64 0x40; for 900 it is 8092 = 63 * 128 + 28, giving 0x1C 0x3F.
  const std::vector<uint8_t> bends[] = {{0x00, 0x40}, {0x64, 0x40}, {0x1C, 0x3F}};
  for (int t = 0; t < 3; ++t) {
    song->Track(t).freq = static_cast<uint16_t>(freqs[t]);
    song->Track(t).instrument = static_cast<uint8_t>(40 + t);
  }
  MidiExportOptions options = test::PlainOptions();
  // A program set in the options replaces the track's instrument. Tracks 0 and 2 have none set and
  // fall back to 40 and 42.
  options.programs[1] = 73;
  const test::Smf smf = test::Export(*song, options);
  ASSERT_TRUE(smf.ok) << smf.error;
  for (int t = 0; t < 3; ++t) {
    const auto& events = smf.tracks[static_cast<size_t>(2 + t)].events;
    ASSERT_EQ(events.size(), 9u);  // name, seven set-up events, end
    EXPECT_EQ(events[6].status, 0xC0 + t);
    EXPECT_EQ(events[6].data[0], t == 1 ? 73 : 40 + t);
    EXPECT_EQ(events[7].tick, 16);
    EXPECT_EQ(events[7].data, bends[t]) << freqs[t];
  }
  // Names count from 1, so song track 3, found at file track 5, is TRACK_4. A track without notes
  // keeps its set-up events and has " empty" added to its name.
  EXPECT_EQ(smf.tracks[5].events[0].Text(), "TRACK_4 empty");
  EXPECT_EQ(smf.tracks[2].events[0].Text(), "TRACK_1 empty");
}

TEST(MidiExport, NoteCutAtTheLoopEndAndRepeatedPasses) {
  auto song = test::NewSong();
  test::AppendEvent(*song, 0, 4076, 45, 10, 200, 6);
  const test::Smf cut = test::Export(*song, test::PlainOptions());
  ASSERT_TRUE(cut.ok) << cut.error;
  const auto notes = NotesOf(cut.tracks[2]);
  ASSERT_EQ(notes.size(), 1u);
  // The note asks for 10 steps but only four remain before the loop end at step 4080, and 4 * 60 =
  // 240 ticks.
  EXPECT_EQ(notes[0].off - notes[0].on, 240);

  auto looped = test::NewSong();
  looped->info.loop_start = 64;
  looped->info.loop_end = 128;
  test::AppendEvent(*looped, 0, 0, 40, 4, 200, 6);
  test::AppendEvent(*looped, 0, 64, 45, 4, 200, 6);
  test::AppendEvent(*looped, 0, 127, 47, 4, 200, 6);
  test::AppendEvent(*looped, 0, 130, 50, 4, 200, 6);  // after the loop: never written
  MidiExportOptions options = test::PlainOptions();
  options.repeat = 3;
  const test::Smf smf = test::Export(*looped, options);
  ASSERT_TRUE(smf.ok) << smf.error;
  // The note at step 0 lies before the loop and sounds once; the two inside it return in each
  // pass, 64 * 60 = 3840 ticks later each time. The note at step 127 is cut to one step, so it
  // ends on the tick where the next pass begins.
  std::vector<SmfNote> expected = {{960, 1200, 52, 100}};
  for (int pass = 0; pass < 3; ++pass) {
    const int64_t shift = 3840 * pass;
    expected.push_back({960 + 64 * 60 + shift, 960 + 68 * 60 + shift, 57, 100});
    expected.push_back({960 + 127 * 60 + shift, 960 + 128 * 60 + shift, 59, 100});
  }
  EXPECT_EQ(NotesOf(smf.tracks[2]), expected);
}

TEST(MidiExport, DrumKeysAndPanTable) {
  struct Case {
    int instrument, key, gm;
  };
  // For some instruments the song key chooses the drum: instrument 4 gives 45 at key 30 but 41 at
  // key 18, and 7 gives 49 or 57. The last two cases, 42 and -1, show numbers that match no drum
  // falling back to 36.
  const Case cases[] = {{4, 30, 45},  {4, 18, 41}, {11, 19, 43}, {23, 34, 47}, {24, 46, 48},
                        {33, 47, 50}, {7, 20, 49}, {7, 36, 57},  {20, 35, 49}, {0, 20, 36},
                        {26, 0, 81},  {40, 0, 60}, {42, 0, 36},  {-1, 0, 36}};
  for (const Case& c : cases)
    EXPECT_EQ(DrumMidiKey(c.instrument, c.key), c.gm) << c.instrument << " " << c.key;
  // The values run from 1 to 127 in steps of 10.5, with halves rounded toward the centre, 64: pan
  // 1 is 11.5 and becomes 12, pan 11 is 116.5 and becomes 116. Mirrored pans therefore add up to
  // 128.
  const int pans[13] = {1, 12, 22, 33, 43, 54, 64, 74, 85, 95, 106, 116, 127};
  for (int pan = 0; pan <= 12; ++pan) EXPECT_EQ(PanController(pan), pans[pan]) << pan;
}

TEST(MidiExport, DrumTrackMergesTheDrumTracksOneStepEach) {
  auto song = test::NewSong();
  song->Track(8).instrument = 4;   // Tom01
  song->Track(9).instrument = 7;   // Crash
  song->Track(10).instrument = 5;  // HiClose
  // The length of 4 has no effect on a drum track: the hit is expected to last one step, from 960
  // to 1020.
  test::AppendEvent(*song, 8, 0, 30, 4, 200, 6);
  test::AppendEvent(*song, 9, 0, 20, 1, 100, 6);
  test::AppendEvent(*song, 10, 1, 50, 1, 254, 6);
  test::AppendEvent(*song, 10, 2, 50, 1, 0, 6);          // silent: not exported
  test::AppendEvent(*song, 10, 3, NO_CHANGE, 1, 90, 6);  // a volume event
  test::AppendEvent(*song, 10, 5, 50, 1, 100, 6);
  const test::Smf smf = test::Export(*song, test::PlainOptions());
  ASSERT_TRUE(smf.ok) << smf.error;
  const test::SmfTrack& drums = smf.tracks[10];
  EXPECT_EQ(drums.events[0].Text(), "DRUMS");
  EXPECT_EQ(drums.events[1].data, std::vector<uint8_t>{0});
  EXPECT_EQ(drums.events[5].tick, 12);
  for (const test::SmfEvent& e : drums.events)
    if (e.status != 0xFF) {
      // Hits begin with status 0x99 and end with 0x89, so unlike the melody tracks every channel
      // event here states its status. The low four bits, 9, are the General MIDI percussion
      // channel.
      EXPECT_TRUE(e.had_status);
      EXPECT_EQ(e.status & 0x0F, 9);
    }
  EXPECT_EQ(
      NotesOf(drums),
      (std::vector<SmfNote>{
          {960, 1020, 45, 100}, {960, 1020, 49, 50}, {1020, 1080, 42, 127}, {1260, 1320, 42, 50}}));
}

// A note-on of velocity 0 is read as a note-off, so the quietest notes and hits still get 1.
TEST(MidiExport, QuietNotesStillSound) {
  auto song = test::NewSong();
  test::AppendEvent(*song, 0, 0, 45, 1, 0, 6);
  test::AppendEvent(*song, 0, 2, 46, 1, 1, 6);
  test::AppendEvent(*song, 0, 4, 47, 1, 255, 6);  // keeps the last velocity
  test::AppendEvent(*song, 0, 6, 48, 1, 2, 6);
  test::AppendEvent(*song, 0, 8, 49, 1, 3, 6);
  test::AppendEvent(*song, 0, 10, 50, 1, 254, 6);
  song->Track(8).instrument = 0;                // Bass01: key 36
  test::AppendEvent(*song, 8, 0, 30, 1, 0, 6);  // silent: not exported
  test::AppendEvent(*song, 8, 1, 30, 1, 1, 6);
  test::AppendEvent(*song, 8, 2, 30, 1, 2, 6);
  test::AppendEvent(*song, 8, 3, 30, 1, 3, 6);
  test::AppendEvent(*song, 8, 4, 30, 1, 254, 6);
  const test::Smf smf = test::Export(*song, test::PlainOptions());
  ASSERT_TRUE(smf.ok) << smf.error;
  // Velocity is volume / 2 in whole numbers, raised to at least 1. Volumes 0 and 1 would give 0
  // and are lifted to 1, 2 and 3 give 1 by themselves, and 254 gives 127.
  EXPECT_EQ(NotesOf(smf.tracks[2]), (std::vector<SmfNote>{{960, 1020, 57, 1},
                                                          {1080, 1140, 58, 1},
                                                          {1200, 1260, 59, 1},
                                                          {1320, 1380, 60, 1},
                                                          {1440, 1500, 61, 1},
                                                          {1560, 1620, 62, 127}}));
  EXPECT_EQ(
      NotesOf(smf.tracks[10]),
      (std::vector<SmfNote>{
          {1020, 1080, 36, 1}, {1080, 1140, 36, 1}, {1140, 1200, 36, 1}, {1200, 1260, 36, 127}}));
  // Byte for byte: the first melody note-on and the first drum hit.
  const std::vector<uint8_t> melody_on = {0x90, 57, 1};
  const std::vector<uint8_t>& body = smf.tracks[2].body;
  // The three bytes stand together only because this first note follows a pan change and so
  // carries its own 0x90; a note in running status would have no status byte to find.
  EXPECT_NE(std::search(body.begin(), body.end(), melody_on.begin(), melody_on.end()), body.end());
  const std::vector<uint8_t> drum_on = {0x99, 36, 1};
  const std::vector<uint8_t>& drums = smf.tracks[10].body;
  EXPECT_NE(std::search(drums.begin(), drums.end(), drum_on.begin(), drum_on.end()), drums.end());
}

TEST(MidiExport, DrumHitAtTheLoopEndEndsAtTheNextPassStart) {
  auto song = test::NewSong();
  song->info.loop_start = 16;
  song->info.loop_end = 32;
  test::AppendEvent(*song, 8, 16, 30, 1, 200, 6);
  test::AppendEvent(*song, 8, 31, 30, 1, 200, 6);
  MidiExportOptions options = test::PlainOptions();
  options.repeat = 2;
  const test::Smf smf = test::Export(*song, options);
  ASSERT_TRUE(smf.ok) << smf.error;
  const int64_t pass = 16 * 60;
  // Step 31 starts at 960 + 31 * 60 = 2820 and ends at 2880, where the second pass begins, so its
  // note-off is written by the next pass. The last pass has no successor, and -1 stands for a note
  // without a note-off.
  EXPECT_EQ(NotesOf(smf.tracks[10]),
            (std::vector<SmfNote>{{1920, 1980, 36, 100},
                                  {2820, 2880, 36, 100},
                                  {1920 + pass, 1980 + pass, 36, 100},
                                  {2820 + pass, -1, 36, 100}}));  // the last one is left on
}

}  // namespace
}  // namespace zym
