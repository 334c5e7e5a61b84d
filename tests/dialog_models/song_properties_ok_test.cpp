// What OK and Cancel of the Song Properties dialog do: the loop in the new unit, validation
// in its order, and what an accepted OK does to the header, the voices and the history.
#include "dialog_models/song_properties_model.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/edit_history.h"
#include "song_properties_fixture.h"

namespace zym::song_properties_test {
namespace {

struct LoopCase {
  bool precise;
  int row;
  std::string start, end;
  int32_t loop_start, loop_end;
};

TEST_F(SongPropertiesTest, OkSetsTheLoopInTheNewUnit) {
  const std::vector<LoopCase> cases = {
      {false, 1, "1", "3", 16, 48},   {false, 1, "0", "255", 0, 4080},
      {false, 3, "1", "3", 12, 36},   // the new grid: 3 beats of 4 steps
      {false, 9, "2", "4", 96, 192},  // 4 beats of 12 steps
      {true, 1, "5", "21", 5, 21},    {true, 3, "0", "1", 0, 1},
      {true, 1, "0", "-1", 0, 65535},  // the field is taken as 16 bits
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.start + ".." + c.end);
    auto fresh = test::NewSong();
    FakeHost fresh_host(*fresh);
    bool flag = c.precise;
    SongPropertiesModel model(*fresh, flag);
    model.SelectGridRow(c.row);
    model.SetField(id::kLoopStart, c.start);
    model.SetField(id::kLoopEnd, c.end);
    ASSERT_TRUE(model.Ok(fresh_host).close);
    EXPECT_EQ(fresh->info.loop_start, c.loop_start);
    EXPECT_EQ(fresh->info.loop_end, c.loop_end);
  }
}

TEST_F(SongPropertiesTest, AnUntouchedLoopKeepsItsExactSteps) {
  // Not whole measures: shown as 2 .. 255, but left alone it must not become 32 .. 4080.
  song->info.loop_start = 35;
  song->info.loop_end = 4085;
  SongPropertiesModel model = Open({{id::kWait, "100"}});
  ASSERT_TRUE(model.Ok(host).close);
  EXPECT_EQ(song->info.loop_start, 35);
  EXPECT_EQ(song->info.loop_end, 4085);
  EXPECT_EQ(song->info.wait, 100);

  // A grid of more steps than the loop has: shown as 0 .. 0, yet OK is not refused.
  SetGrid(99, 99);
  SongPropertiesModel big = Open();
  EXPECT_EQ(big.Field(id::kLoopEnd), "0");
  ASSERT_TRUE(big.Ok(host).close);
  EXPECT_EQ(song->info.loop_end, 4085);

  // A step wider than the field reads, shown in steps.
  song->info.loop_end = 1234567;
  precise = true;
  SongPropertiesModel wide = Open();
  EXPECT_EQ(wide.Field(id::kLoopEnd), "1234567");
  ASSERT_TRUE(wide.Ok(host).close);
  EXPECT_EQ(song->info.loop_end, 1234567);

  // Typed over, or with another measure length, the fields count as measures again.
  precise = false;
  SetGrid(4, 4);
  SongPropertiesModel typed = Open({{id::kLoopEnd, "3"}});
  typed.SelectGridRow(3);
  ASSERT_TRUE(typed.Ok(host).close);
  EXPECT_EQ(song->info.loop_start, 24) << "2 measures of the new 12-step grid";
  EXPECT_EQ(song->info.loop_end, 36);
}

// Pressing OK without touching the loop must not move it. A 3/4 grid shows a loop of 3 .. 40
// as measures 0 .. 3; taking that literally would store 0 .. 36, which happens to every
// loop set in steps in an earlier run, since Precise starts off at each start.
TEST_F(SongPropertiesTest, OkWithTheLoopLeftAsShownKeepsTheStoredSteps) {
  SetGrid(3, 4);
  song->info.loop_start = 3;
  song->info.loop_end = 40;
  SongPropertiesModel model = Open({{id::kWait, "90"}});
  EXPECT_EQ(model.Field(id::kLoopStart), "0");
  EXPECT_EQ(model.Field(id::kLoopEnd), "3");
  ASSERT_TRUE(model.Ok(host).close);
  EXPECT_EQ(song->info.loop_start, 3);
  EXPECT_EQ(song->info.loop_end, 40);
  EXPECT_EQ(song->info.wait, 90);

  // Typed, even as the number shown, the field is whole measures of the grid.
  SongPropertiesModel typed = Open({{id::kLoopStart, "0"}, {id::kLoopEnd, "03"}});
  ASSERT_TRUE(typed.Ok(host).close);
  EXPECT_EQ(song->info.loop_start, 3) << "left as shown";
  EXPECT_EQ(song->info.loop_end, 36);
}

// A refused OK keeps the dialog open and changes nothing: no undo step, which would also drop
// the redo branch of what the user had undone, and no modified mark for a song that is as it
// was (the snapshot comes after the checks).
TEST_F(SongPropertiesTest, ARefusedOkTakesNoSnapshotAndKeepsTheRedoBranch) {
  ::zym::TakeSnapshot(*song);
  song->info.wait = 77;
  Undo(*song);
  ASSERT_EQ(song->history.can_redo, 1);
  Settle();
  SongPropertiesModel model = Open({{id::kWait, "0"}});
  ExpectRefused(model.Ok(host), {45, 24});
  EXPECT_EQ(song->history.can_redo, 1);
}

TEST_F(SongPropertiesTest, EachRefusalNamesItsMessageAndChangesNothing) {
  struct RefusalCase {
    Fields fields;
    int row;
    PropertiesNotice notice;
  };
  const std::vector<RefusalCase> cases = {
      {{{id::kWait, "0"}}, 1, {45, 24}},
      {{{id::kWait, "2001"}}, 1, {45, 24}},
      {{{id::kWait, "-1"}}, 1, {45, 24}},
      {{{id::kWait, "abc"}}, 1, {45, 24}},
      {{{id::kWait, "2000000"}}, 1, {45, 24}},  // six characters read: 200000
      {{{id::kCustomBeats, "0"}}, 0, {54, 13}},
      {{{id::kCustomBeats, "-5"}, {id::kCustomSteps, "0"}}, 0, {54, 13}},
      {{{id::kCustomSteps, "0"}}, 0, {47, 9}},
      {{{id::kCustomSteps, "x"}}, 0, {47, 9}},
      {{{id::kLoopStart, "2"}, {id::kLoopEnd, "2"}}, 1, {51, 17}},
      {{{id::kLoopStart, "3"}, {id::kLoopEnd, "1"}}, 1, {51, 17}},
      {{{id::kLoopEnd, "65536"}}, 1, {51, 17}},  // 0 in 16 bits
      // The first failure in the dialog's order is the one shown.
      {{{id::kWait, "0"}, {id::kCustomBeats, "0"}, {id::kLoopEnd, "0"}}, 0, {45, 24}},
      {{{id::kCustomSteps, "0"}, {id::kLoopEnd, "0"}}, 0, {47, 9}},
      {{{id::kLoopEnd, "0"}, {id::kFreqFields[0], "5"}}, 1, {51, 17}},
  };
  Settle();
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.notice.text << " " << c.fields.begin()->second);
    SongPropertiesModel model = Open(c.fields);
    model.SelectGridRow(c.row);
    ExpectRefused(model.Ok(host), c.notice);
    EXPECT_EQ(model.Field(c.fields.begin()->first), c.fields.begin()->second) << "the input stays";
  }
}

TEST_F(SongPropertiesTest, OutOfRangeFrequenciesAreNoticedAndStored) {
  SongPropertiesModel model = Open({{id::kFreqFields[0], "50"},
                                    {id::kFreqFields[1], "100"},
                                    {id::kFreqFields[2], "1900"},
                                    {id::kFreqFields[3], "1901"},
                                    {id::kFreqFields[4], "70000"},
                                    {id::kFreqFields[5], "-1"},
                                    {id::kFreqFields[6], ""}});
  const SongPropertiesOk result = model.Ok(host);
  EXPECT_TRUE(result.close) << "only a notice: the commit goes on";
  EXPECT_EQ(result.notices, std::vector<PropertiesNotice>(5, PropertiesNotice{44, 30}));
  const std::vector<int> stored = {50, 100, 1900, 1901, 70000 - 65536, 65535, 0, 1000};
  for (int t = 0; t < kMelodyTracks; ++t) EXPECT_EQ(song->Track(t).freq, stored[t]) << t;
  for (int t = kMelodyTracks; t < kTrackCount; ++t) EXPECT_EQ(song->Track(t).freq, 1000) << t;
}

TEST_F(SongPropertiesTest, OkWritesTheDialogsBitsRebuildsTheMelodyVoicesAndIsOneUndoStep) {
  for (int p : {0, 20, 40}) test::AppendEvent(*song, 3, p, 50, 4);
  test::AppendEvent(*song, 9, 8, 30, 1);
  song->Track(4).instrument = 61;
  song->Track(9).pipi = 1;  // a drum track's flag is not the dialog's
  Settle();
  const auto events3 = test::Events(*song, 3);

  // A refused press first: it leaves no undo step behind.
  SongPropertiesModel model = Open({{id::kWait, "0"}});
  EXPECT_FALSE(model.Ok(host).close);
  EXPECT_EQ(host.snapshots, 0);
  EXPECT_FALSE(song->history.can_undo);

  model.SetField(id::kWait, "90");
  model.SetField(id::kLoopStart, "1");
  model.SetField(id::kLoopEnd, "4");
  model.SetField(id::kFreqFields[1], "1200");
  model.SelectGridRow(3);
  model.SetPipi(2, true);
  model.SetPipi(6, true);
  const SongPropertiesOk result = model.Ok(host);
  ASSERT_TRUE(result.close);
  EXPECT_TRUE(result.notices.empty());
  EXPECT_EQ(host.snapshots, 1);
  EXPECT_EQ(host.redraws, 1);

  const SongInfo& info = song->info;
  EXPECT_EQ(info.wait, 90);
  EXPECT_EQ(info.beats_per_measure, 3);
  EXPECT_EQ(info.steps_per_beat, 4);
  EXPECT_EQ(info.loop_start, 12);
  EXPECT_EQ(info.loop_end, 48);
  EXPECT_EQ(song->Track(1).freq, 1200);
  for (int t = 0; t < kTrackCount; ++t) {
    EXPECT_EQ(song->Track(t).instrument, before.tracks[static_cast<size_t>(t)].instrument) << t;
    EXPECT_EQ(song->Track(t).pipi, t == 2 || t == 6 || t == 9 ? 1 : 0) << t;
  }
  EXPECT_EQ(test::Events(*song, 3), events3) << "the pools are not touched";
  EXPECT_EQ(test::Events(*song, 9).size(), 1u);

  // The view learns the new grid and extent, the track bar the wait, and exactly the eight
  // melody voices are rebuilt with their instruments and new pipi flags.
  const std::vector<std::string> calls = {
      "extent " + std::to_string(12 * 256),
      "grid 3 4",
      "wait 90",
      "melody 0 0 0",
      "melody 1 11 0",
      "melody 2 22 1",
      "melody 3 33 0",
      "melody 4 61 0",
      "melody 5 55 0",
      "melody 6 66 1",
      "melody 7 77 0",
  };
  EXPECT_EQ(listener.calls, calls);

  // One undo step brings the whole header back.
  EXPECT_EQ(Undo(*song), 2) << "the step reaches the start of the history";
  EXPECT_EQ(song->info, before);
  EXPECT_FALSE(song->history.can_undo);
}

TEST_F(SongPropertiesTest, AnUnchangedOkStillCommits) {
  Settle();
  SongPropertiesModel model = Open();
  const SongPropertiesOk result = model.Ok(host);
  EXPECT_TRUE(result.close);
  EXPECT_EQ(song->info, before);
  EXPECT_EQ(host.snapshots, 1);
}

TEST_F(SongPropertiesTest, ABpmTypedAndConfirmedIsTheTempoUnlessTheWaitWasTypedToo) {
  struct Case {
    std::string wait, bpm;
    int wait_after;
  };
  // The song opens with wait 128 and 4 steps a beat: BPM 117.
  const std::vector<Case> cases = {
      {"", "120", 125},     // exact
      {"", "140", 107},     // 140.19 is nearer than 138.89 (108)
      {"", "150", 100},     // exact
      {"", "117", 128},     // the BPM as opened: the wait stays
      {"", "0", 128},       // no BPM to take
      {"", "", 128},        // likewise
      {"200", "140", 200},  // the Wait typed as well wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wait + " / " + c.bpm);
    song->info.wait = 128;
    SetGrid(4, 4);
    SongPropertiesModel model = Open();
    if (!c.wait.empty()) model.SetField(id::kWait, c.wait);
    model.SetField(id::kBpm, c.bpm);
    EXPECT_TRUE(model.Ok(host).close);
    EXPECT_EQ(song->info.wait, c.wait_after);
  }
  // A BPM too slow for any wait is refused as the wait would be.
  song->info.wait = 128;
  Settle();
  host.snapshots = host.redraws = 0;
  SongPropertiesModel slow = Open({{id::kBpm, "5"}});
  ExpectRefused(slow.Ok(host), {45, 24});
}

TEST_F(SongPropertiesTest, CancelLeavesSongAndVoicesUntouched) {
  Settle();
  {
    SongPropertiesModel model = Open(
        {{id::kWait, "300"}, {id::kBpm, "90"}, {id::kLoopEnd, "7"}, {id::kFreqFields[0], "40"}});
    model.SelectGridRow(0);
    model.SetField(id::kCustomBeats, "7");
    model.SetPipi(0, true);
    EXPECT_EQ(model.WaitFromBpm(), PropertiesNotice{});
    EXPECT_EQ(model.BpmFromWait(), PropertiesNotice{});
    model.SelectGridRow(5);
  }  // closed without OK
  EXPECT_EQ(song->info, before);
  EXPECT_TRUE(listener.calls.empty()) << "no voice rebuilt, nothing shown";
  EXPECT_EQ(host.snapshots, 0);
  EXPECT_FALSE(song->history.can_undo);
}

}  // namespace
}  // namespace zym::song_properties_test
