// The Song Properties dialog's model: opening on the song, the BPM conversions, the loop
// shown in measures or steps, the grid presets, and a damaged header.
#include "dialog_models/song_properties_model.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/edit_history.h"
#include "song_properties_fixture.h"

namespace zym::song_properties_test {
namespace {

// Checks what the dialog model shows and computes before OK is pressed. Field text is read by a
// forgiving number parser, and the two conversions combine it with the steps per beat of the
// selected grid row, or of the custom fields on row 0. The loop fields are instead derived from
// the loop and grid stored in the song, in measures or in steps according to a flag that the model
// shares with its caller. Further tests cover the nearest-wait search and a header full of zeros.
TEST(SongPropertiesReader, ReadFieldNumber) {
  const std::string nines(127, '9');
  // The second value is how many characters are read, with leading blanks and the sign counted:
  // "-123456" cut to 6 is -12345, and "  9" cut to 2 is all blanks and gives 0. Text without a
  // number gives 0, and numbers beyond 32 bits stop at the nearest limit.
  const std::vector<std::tuple<std::string, size_t, int32_t>> cases = {
      {"", 6, 0},
      {"128", 6, 128},
      {"  -12x", 6, -12},
      {"\t+7", 6, 7},
      {"1234567", 6, 123456},
      {"-12345", 6, -12345},
      {"-123456", 6, -12345},
      {"abc", 6, 0},
      {"-", 6, 0},
      {"123", 2, 12},
      {"9", 2, 9},
      {" 9", 2, 9},
      {"  9", 2, 0},
      {nines, 127, INT32_MAX},
      {"-" + nines, 127, INT32_MIN},
      {"2147483648", 127, INT32_MAX},
      {"-2147483648", 127, INT32_MIN},
  };
  for (const auto& [text, chars, value] : cases)
    EXPECT_EQ(ReadFieldNumber(text, chars), value) << text << " / " << chars;
}

TEST(SongPropertiesReader, PresetNamesAreMessage107) {
  const std::vector<std::string_view> names = GridPresetNames();
  // Names and presets are matched by row index, so a preset added to one list needs its name at
  // the same row of the other.
  ASSERT_EQ(names.size(), kGridPresets.size());
  EXPECT_EQ(names[0], "Custom Setting");
  for (size_t row = 1; row < names.size(); ++row) {
    const GridPreset& p = kGridPresets[row];
    EXPECT_EQ(names[row], std::to_string(p.beats_per_measure) +
                              " Beat:" + std::to_string(p.steps_per_beat) + " Step");
  }
}

TEST_F(SongPropertiesTest, OpensOnTheSong) {
  song->Track(2).freq = 950;
  song->Track(5).pipi = 1;
  song->Track(9).freq = 77;  // a drum track: not shown
  song->info.loop_start = 32;
  song->info.loop_end = 100;  // 6.25 measures
  SongPropertiesModel model = Open();
  // BPM is 60000 / (128 * 4) = 117.19, shown as 117. The loop end, 100 / 16 = 6.25 measures, is
  // likewise cut to 6.
  const Fields shown = {
      {id::kWait, "128"},           {id::kBpm, "117"},           {id::kLoopStart, "2"},
      {id::kLoopEnd, "6"},          {id::kCustomBeats, "4"},     {id::kCustomSteps, "4"},
      {id::kFreqFields[0], "1000"}, {id::kFreqFields[2], "950"}, {id::kFreqFields[7], "1000"},
  };
  for (const auto& [field, text] : shown) EXPECT_EQ(model.Field(field), text) << field;
  EXPECT_EQ(model.GridRow(), 1) << "4 Beat:4 Step";
  EXPECT_FALSE(model.CustomGridEnabled());
  EXPECT_FALSE(model.Precise());
  for (int t = 0; t < kMelodyTracks; ++t) EXPECT_EQ(model.Pipi(t), t == 5) << t;
  // An unknown field number is harmless to ask for: it reads as empty text.
  EXPECT_FALSE(model.HasField(1002));
  EXPECT_EQ(model.Field(1002), "");
}

TEST_F(SongPropertiesTest, OpeningSelectsTheMatchingPresetOrCustom) {
  // (beats, steps) -> the row selected and the custom fields shown.
  const std::vector<std::tuple<int, int, int>> cases = {
      {4, 4, 1}, {4, 3, 2}, {3, 4, 3},  {3, 3, 4},  {4, 6, 5}, {3, 6, 6},
      {4, 2, 7}, {4, 8, 8}, {4, 12, 9}, {5, 4, 10}, {7, 5, 0}, {4, 5, 0},
  };
  for (const auto& [beats, steps, row] : cases) {
    SetGrid(beats, steps);
    SongPropertiesModel model = Open();
    EXPECT_EQ(model.GridRow(), row) << beats << "x" << steps;
    EXPECT_EQ(model.CustomGridEnabled(), row == 0);
    // The custom fields show the song's grid even when a preset row is selected and they are
    // disabled.
    EXPECT_EQ(model.Field(id::kCustomBeats), std::to_string(beats));
    EXPECT_EQ(model.Field(id::kCustomSteps), std::to_string(steps));
  }
}

TEST_F(SongPropertiesTest, SelectingARowEnablesOrDisablesTheCustomFields) {
  SongPropertiesModel model = Open({{id::kCustomBeats, "9"}});
  model.SelectGridRow(0);
  EXPECT_TRUE(model.CustomGridEnabled());
  model.SelectGridRow(10);
  EXPECT_FALSE(model.CustomGridEnabled());
  EXPECT_EQ(model.Field(id::kCustomBeats), "9") << "the text is not changed";
  // The last row is 10. A row past the end clears the selection to -1 instead of keeping row 10.
  model.SelectGridRow(11);
  EXPECT_EQ(model.GridRow(), -1);
  EXPECT_TRUE(model.CustomGridEnabled()) << "no row reads the custom fields";
}

// One press of a conversion button, used for both directions. An empty notice means that no
// message is shown.
struct ConversionCase {
  int row;  // the grid row, or 0 with the custom fields below
  std::string beats, steps;
  std::string source;  // the BPM for "<", the Wait for ">"
  std::string result;  // the field written; unchanged when the conversion does nothing
  PropertiesNotice notice;
};

TEST_F(SongPropertiesTest, WaitFromBpm) {
  const std::string huge(127, '9');
  // Wait is 60000 / (BPM * steps per beat), cut to a whole number: 15001 BPM at 4 steps gives
  // 0.99, so 0. The huge BPM is read as the 32-bit maximum; multiplied by 4 it no longer fits 32
  // bits, yet the result must be 0. Beats do not enter the result but are still checked, and
  // before the steps, so -1 and 0 together give the beats message.
  const std::vector<ConversionCase> cases = {
      {1, "", "", "120", "125", {}},
      {1, "", "", "117", "128", {}},
      {1, "", "", "1", "15000", {}},
      {1, "", "", "15000", "1", {}},
      {1, "", "", "15001", "0", {}},
      {1, "", "", huge, "0", {}},
      {1, "", "", "0", "unchanged", {}},
      {1, "", "", "-5", "unchanged", {}},
      {1, "", "", "", "unchanged", {}},
      {9, "", "", "100", "50", {}},  // 12 steps a beat
      {0, "4", "1", "120", "500", {}},
      {0, "1", "99", "1", "606", {}},
      {0, "0", "4", "120", "unchanged", {54, 13}},
      {0, "4", "0", "120", "unchanged", {47, 9}},
      {0, "-1", "0", "120", "unchanged", {54, 13}},
  };
  for (const ConversionCase& c : cases) {
    // The word in the target field is no number a conversion could write, so finding it afterwards
    // proves that the field was left alone.
    SongPropertiesModel model = Open({{id::kBpm, c.source}, {id::kWait, "unchanged"}});
    model.SelectGridRow(c.row);
    if (c.row == 0) {
      model.SetField(id::kCustomBeats, c.beats);
      model.SetField(id::kCustomSteps, c.steps);
    }
    EXPECT_EQ(model.WaitFromBpm(), c.notice) << c.source;
    EXPECT_EQ(model.Field(id::kWait), c.result) << c.source;
    EXPECT_EQ(model.Field(id::kBpm), c.source);
  }
}

TEST_F(SongPropertiesTest, BpmFromWait) {
  const std::string huge(127, '9');
  // The same formula with BPM and wait exchanged, and again cut, not rounded: wait 2000 at 4 steps
  // is 7.5 and gives 7. An empty steps field reads as 0 and is refused like one.
  const std::vector<ConversionCase> cases = {
      {1, "", "", "125", "120", {}},
      {1, "", "", "128", "117", {}},
      {1, "", "", "1", "15000", {}},
      {1, "", "", "2000", "7", {}},
      {1, "", "", "15001", "0", {}},
      {1, "", "", huge, "0", {}},
      {1, "", "", "0", "unchanged", {}},
      {1, "", "", "-1", "unchanged", {}},
      {7, "", "", "250", "120", {}},  // 2 steps a beat
      {0, "3", "99", "1", "606", {}},
      {0, "0", "4", "125", "unchanged", {54, 13}},
      {0, "4", "", "125", "unchanged", {47, 9}},
  };
  for (const ConversionCase& c : cases) {
    SongPropertiesModel model = Open({{id::kWait, c.source}, {id::kBpm, "unchanged"}});
    model.SelectGridRow(c.row);
    if (c.row == 0) {
      model.SetField(id::kCustomBeats, c.beats);
      model.SetField(id::kCustomSteps, c.steps);
    }
    EXPECT_EQ(model.BpmFromWait(), c.notice) << c.source;
    EXPECT_EQ(model.Field(id::kBpm), c.result) << c.source;
    EXPECT_EQ(model.Field(id::kWait), c.source);
  }
}

TEST_F(SongPropertiesTest, PreciseShowsTheStoredLoopInTheNewUnit) {
  song->info.loop_start = 16;
  song->info.loop_end = 50;
  // The model works on the fixture's own flag, not on a copy, which is why the test can watch it
  // change.
  SongPropertiesModel model = Open();
  EXPECT_EQ(model.Field(id::kLoopStart), "1");
  EXPECT_EQ(model.Field(id::kLoopEnd), "3");

  // The typed text and the list's grid do not count: the song's loop and grid do.
  model.SetField(id::kLoopStart, "7");
  model.SelectGridRow(3);
  model.SetPrecise(true);
  EXPECT_TRUE(precise) << "the process flag follows the box";
  EXPECT_EQ(model.Field(id::kLoopStart), "16");
  EXPECT_EQ(model.Field(id::kLoopEnd), "50");

  // Typed text survives only while the unit stays the same. The next real switch writes the stored
  // loop over it.
  model.SetField(id::kLoopEnd, "99");
  model.SetPrecise(true);
  EXPECT_EQ(model.Field(id::kLoopEnd), "99") << "no real change: the fields stay";

  // Row 3 is still selected, and its 12-step measure would show 50 / 12 = 4. The 3 expected below
  // comes from the song's 16-step measure.
  model.SetPrecise(false);
  EXPECT_FALSE(precise);
  EXPECT_EQ(model.Field(id::kLoopStart), "1");
  EXPECT_EQ(model.Field(id::kLoopEnd), "3");

  // The flag outlives the dialog: the next one opens in steps.
  model.SetPrecise(true);
  SongPropertiesModel next = Open();
  EXPECT_TRUE(next.Precise());
  EXPECT_EQ(next.Field(id::kLoopEnd), "50");
  EXPECT_EQ(song->info.loop_end, 50) << "toggling changes no song";
}

// Checks the wait whose BPM lies closest to the one asked for. At 4 steps a beat, 140 gives 15000
// / 140 = 107.14; wait 107 plays at 140.19 and 108 at 138.89, so 107 wins. A zero BPM or step
// count gives 0, meaning no wait.
TEST(SongPropertiesTempo, NearestWaitGivesTheNearestBpm) {
  EXPECT_EQ(NearestWait(120, 4), 125);
  EXPECT_EQ(NearestWait(140, 4), 107);
  EXPECT_EQ(NearestWait(15000, 4), 1);
  // Differs from the conversion button, which gives 0 once the BPM passes 15000.
  EXPECT_EQ(NearestWait(100000, 4), 1) << "never below 1";
  EXPECT_EQ(NearestWait(0, 4), 0);
  EXPECT_EQ(NearestWait(120, 0), 0);
  for (int bpm = 30; bpm <= 300; ++bpm) {
    const int64_t w = NearestWait(bpm, 4);
    // Distance is measured in BPM because the nearest wait can be another one: for 10500 BPM the
    // quotient 1.43 is closer to wait 1, but wait 2 plays at 7500, which is nearer than 15000.
    const auto off = [&](int64_t wait) {
      return std::abs(60000.0 / (4.0 * static_cast<double>(wait)) - bpm);
    };
    // Comparing with the direct neighbours is enough: BPM only falls as the wait grows, so the
    // distance has a single lowest point.
    EXPECT_LE(off(w), off(w + 1)) << bpm;
    // Wait 0 is no candidate, and off(0) would divide by zero.
    if (w > 1) {
      EXPECT_LE(off(w), off(w - 1)) << bpm;
    }
  }
}

TEST_F(SongPropertiesTest, ADamagedHeaderOpensWithoutDividingByZero) {
  song->info.wait = 0;
  // With no steps in a measure, neither the BPM nor the loop in measures can be computed. Both are
  // shown as 0, and the grid, matching no preset, opens on the custom row.
  SetGrid(0, 0);
  SongPropertiesModel model = Open();
  EXPECT_EQ(model.Field(id::kBpm), "0");
  EXPECT_EQ(model.GridRow(), 0);
  EXPECT_EQ(model.Field(id::kLoopEnd), "0");
}

}  // namespace
}  // namespace zym::song_properties_test
