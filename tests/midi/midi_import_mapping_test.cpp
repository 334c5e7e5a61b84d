// The MIDI import's mapping back to a song: channels, drums, pans and programs, chords and
// the grid, and the report of what did not fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/drum_names.h"
#include "core/list_check.h"
#include "midi/midi_import.h"
#include "midi/midi_keys.h"
#include "midi_import_fixture.h"
#include "midi_test_support.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

using test::Bytes;
using test::FileBuilder;
using test::FileOf;
using test::Import;
using test::Imported;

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

}  // namespace
}  // namespace zym
