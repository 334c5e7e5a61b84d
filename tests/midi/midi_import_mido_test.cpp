// The import of small files that another writer made: Debian's python3-mido writes them
// (write_import_samples.py), and each must become the song worked out here by hand. Skipped
// where mido is missing.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/list_check.h"
#include "midi/midi_import.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

// Debian's interpreter: a python3 earlier on the PATH may not see Debian's packages.
constexpr const char* kPython = "/usr/bin/python3";

class MidiImportSamples : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    const std::string command = std::string(kPython) + " '" + ZYM_SOURCE_DIR +
                                "/tests/midi/write_import_samples.py' '" + dir_->File("samples") +
                                "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    if (status_ == 77 || !std::filesystem::exists(kPython)) GTEST_SKIP() << "no python3-mido";
    ASSERT_EQ(status_, 0) << "write_import_samples.py failed";
  }
  static std::string Sample(const std::string& name) { return dir_->File("samples/" + name); }

  static test::TempDir* dir_;
  static int status_;
};
test::TempDir* MidiImportSamples::dir_ = nullptr;
int MidiImportSamples::status_ = -1;

using E = test::Event;  // (pos, key, length, volume, pan)

struct Expected {
  std::string file;
  int steps;
  int wait;
  int beats;
  int32_t loop_end;
  std::vector<std::pair<int, std::vector<E>>> tracks;  // every track that has events
  std::vector<std::pair<int, int>> instruments;        // (track, instrument) to check
  std::string left_out;                                // a line of the report; "" for none
};

TEST_F(MidiImportSamples, EachFileBecomesItsSong) {
  const Expected cases[] = {
      // Tempo to wait: microseconds a quarter / steps a beat / 1000, to the nearest.
      {"tempo_120.mid", 4, 125, 4, 16, {{0, {{0, 45, 4, 200, 6}}}}, {}, ""},
      {"tempo_120.mid", 3, 167, 4, 12, {{0, {{0, 45, 3, 200, 6}}}}, {}, ""},
      {"tempo_120.mid", 12, 42, 4, 48, {{0, {{0, 45, 12, 200, 6}}}}, {}, ""},
      {"tempo_half_up.mid", 4, 151, 4, 16, {{0, {{0, 45, 4, 200, 6}}}}, {}, ""},
      // The slowest wait is too fast for it: the two lengths are told.
      {"tempo_slowest.mid",
       4,
       2000,
       4,
       16,
       {{0, {{0, 45, 4, 200, 6}}}},
       {},
       "the tempo: the song plays for 8.0 s where the file plays for 16.0 s"},
      {"no_tempo.mid", 4, 125, 4, 16, {{0, {{0, 45, 4, 200, 6}}}}, {}, ""},
      {"tempo_changes.mid",
       4,
       100,
       4,
       16,
       {{0, {{8, 45, 4, 200, 6}}}},
       {},
       "tempo changes after the first note (a song has one tempo): 1"},
      // Quantisation: 24 ticks a step; on and off each go to the nearest step, half up.
      {"quantise.mid",
       4,
       125,
       4,
       16,
       {{0,
         {{0, 36, 1, 200, 6}, {2, 38, 1, 200, 255}, {3, 40, 1, 200, 255}, {4, 41, 2, 200, 255}}}},
       {},
       ""},
      // Channels 2 and 3 have five notes, channel 1 three; the drum goes to the drum tracks.
      {"channels.mid",
       4,
       125,
       4,
       32,
       {{0,
         {{0, 40, 2, 200, 6},
          {4, 40, 2, 200, 255},
          {8, 40, 2, 200, 255},
          {12, 40, 2, 200, 255},
          {16, 40, 2, 200, 255}}},
        {1,
         {{0, 43, 2, 200, 6},
          {4, 43, 2, 200, 255},
          {8, 43, 2, 200, 255},
          {12, 43, 2, 200, 255},
          {16, 43, 2, 200, 255}}},
        {2, {{0, 36, 2, 200, 6}, {4, 36, 2, 200, 255}, {8, 36, 2, 200, 255}}},
        {8, {{0, 27, 1, 200, 6}}}},
       {{0, WaveformForProgram(40)},
        {1, WaveformForProgram(120)},
        {2, WaveformForProgram(0)},
        {8, 0}},
       ""},
      {"ten_channels.mid",
       4,
       125,
       4,
       16,
       {},
       {},
       "channel 1, notes of voices no melody track was left for: 1"},
      // Drums in order of first use: Bass01, HiClose, Snare01, Tom01, Crash; the pedal hi-hat
      // (44) joins the closed hi-hat, its family.
      {"drums.mid",
       4,
       125,
       4,
       16,
       {{8, {{0, 27, 1, 180, 6}, {12, 27, 1, 180, 255}}},
        {9, {{2, 27, 1, 180, 6}, {10, 27, 1, 180, 255}}},
        {10, {{4, 27, 1, 180, 6}}},
        {11, {{6, 27, 1, 180, 6}}},
        {12, {{8, 27, 1, 180, 6}}}},
       {{8, 0}, {9, 5}, {10, 2}, {11, 4}, {12, 7}, {13, 8}},
       ""},
      // Velocity doubled; controller 10 as the note's pan on its step, else a pan event. (Elsewhere
      // a track's first note is centred, as a MIDI channel starts.)
      {"velocity_pan.mid",
       4,
       125,
       4,
       16,
       {{0,
         {{0, 36, 1, 200, 0},
          {2, 255, 1, 255, 12},
          {4, 36, 1, 254, 255},
          {6, 36, 1, 2, 255},
          {8, 36, 1, 100, 6}}}},
       {},
       ""},
      // 3/4 with the first note in the second measure, which becomes the first.
      {"meter_3_4.mid", 4, 125, 3, 12, {{0, {{4, 48, 4, 200, 6}}}}, {}, ""},
      // 6/8: a beat is an eighth, half a quarter's microseconds.
      {"meter_6_8.mid", 4, 63, 6, 24, {{0, {{4, 48, 4, 200, 6}}}}, {}, ""},
      {"type0.mid",
       4,
       100,
       4,
       16,
       {{0, {{0, 36, 4, 200, 6}, {4, 38, 4, 200, 255}}}, {1, {{0, 24, 8, 200, 6}}}},
       {},
       ""},
      // Note 69 is key 45, 24 key 0 and 119 key 95; 23 and 120 are outside.
      {"pitch.mid",
       4,
       125,
       4,
       16,
       {{0, {{0, 45, 1, 200, 6}, {1, 0, 1, 200, 255}, {2, 95, 1, 200, 255}}}},
       {},
       "notes outside the 96 keys: 2"},
  };
  for (const Expected& c : cases) {
    const std::string what = c.file + " at " + std::to_string(c.steps) + " steps";
    std::vector<uint8_t> bytes;
    SmfFile file;
    ASSERT_TRUE(ReadMidiFile(Sample(c.file), bytes)) << what;
    ASSERT_TRUE(ParseMidiBytes(bytes, file)) << what;
    auto song = test::NewSong();
    const ImportReport report = BuildSongFromSmf(file, {c.steps}, *song);
    EXPECT_EQ(CheckSongLists(*song), "") << what;
    EXPECT_EQ(song->info.wait, c.wait) << what;
    EXPECT_EQ(song->info.beats_per_measure, c.beats) << what;
    EXPECT_EQ(song->info.steps_per_beat, c.steps) << what;
    EXPECT_EQ(song->info.loop_start, 0) << what;
    EXPECT_EQ(song->info.loop_end, c.loop_end) << what;
    if (!c.tracks.empty()) {
      for (int t = 0; t < kTrackCount; ++t) {
        std::vector<E> want;
        for (const auto& [track, events] : c.tracks)
          if (track == t) want = events;
        EXPECT_EQ(test::Events(*song, t), want) << what << ", track " << t;
      }
    }
    for (const auto& [track, instrument] : c.instruments)
      EXPECT_EQ(song->Track(track).instrument, instrument) << what << ", track " << track;
    const std::string text = DescribeLeftOut(report);
    if (c.left_out.empty())
      EXPECT_EQ(text, "") << what;
    else
      EXPECT_NE(text.find("\n- " + c.left_out), std::string::npos) << what << "\n" << text;
  }
}

TEST_F(MidiImportSamples, TheBusiestChannelsComeFirst) {
  std::vector<uint8_t> bytes;
  SmfFile file;
  ASSERT_TRUE(ReadMidiFile(Sample("ten_channels.mid"), bytes));
  ASSERT_TRUE(ParseMidiBytes(bytes, file));
  auto song = test::NewSong();
  const ImportReport report = BuildSongFromSmf(file, {}, *song);
  // Channel k has k notes of note 59 + k, channel 11 eleven of note 70: the tracks run from
  // channel 11 down to channel 3.
  const int channels[] = {11, 9, 8, 7, 6, 5, 4, 3};
  for (int t = 0; t < kMelodyTracks; ++t) {
    const auto events = test::Events(*song, t);
    ASSERT_EQ(events.size(), size_t(channels[t])) << t;
    EXPECT_EQ(std::get<1>(events.front()), 59 + channels[t] - 24) << t;
  }
  EXPECT_EQ(report.channels, (std::vector<ImportReport::Channel>{{1, 1}, {2, 2}}));
}

}  // namespace
}  // namespace zym
