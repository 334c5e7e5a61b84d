// The edit toolbar's model: measure selections from the left edge, duplicate, delete, insert
// and remove time with their messages, one undo step per change, and the copies and shifts
// that do not fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "edit_toolbar_fixture.h"

namespace zym::app::toolbar_test {
namespace {

// Clicks the editing buttons on songs with a few known notes and compares the tracks, the message
// line and the snapshot count afterwards. A measure button turns view.left_step into a selection
// and puts its description in the toolbar's buffer; a later edit works on that selection and shows
// the description with its result appended. A duplicate reads left_step again as its destination,
// which is why tests move the edge between the two clicks. ClickButton returns 1 when the work was
// done and 0 when it was refused or did not fit.
TEST_F(EditToolbarModelTest, MeasureButtonsSelectFromTheMeasureAtTheLeftEdge) {
  struct Case {
    int id;
    int32_t left_step;
    int current;
    uint8_t beats;  // per measure, 4 steps a beat
    int32_t first, last;
    bool all_tracks;
    int count;
    const char* line;
  };
  // The left edge is rounded down to its measure. With 4 beats a measure has 16 steps, so edge 40
  // lies in measure 2 and two measures cover steps 32 to 63, shown as 2-4. With 3 beats it has 12
  // steps: edge 100 lies in measure 8, and 16 measures run from 96 to 287. Track names are not all
  // numbers: index 7 shows as 8, but 9 as W and 15 as I.
  const Case cases[] = {
      {1056, 40, 0, 4, 32, 63, false, 2, "Track 1 from measure 2-4"},
      {1053, 15, 9, 4, 0, 15, false, 1, "Track W from measure 0-1"},
      {1057, 16, 7, 4, 16, 63, false, 3, "Track 8 from measure 1-4"},
      {1058, 40, 0, 4, 32, 95, false, 4, "Track 1 from measure 2-6"},
      {1059, 47, 1, 4, 32, 159, false, 8, "Track 2 from measure 2-10"},
      {1060, 0, 15, 4, 0, 255, false, 16, "Track I from measure 0-16"},
      {1061, 40, 3, 4, 32, 47, true, 1, "All tracks from measure 2-3"},
      {1064, 40, 3, 4, 32, 95, true, 4, "All tracks from measure 2-6"},
      {1066, 100, 15, 3, 96, 287, true, 16, "All tracks from measure 8-24"},
  };
  FillEveryTrack({0, 33, 70});
  const AllEvents before = Snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    song->info.beats_per_measure = c.beats;
    song->current_track = static_cast<int8_t>(c.current);
    view.left_step = c.left_step;
    host.calls.clear();
    EXPECT_EQ(toolbar.ClickButton(c.id), 1);
    EXPECT_EQ(selection.track, c.current);
    EXPECT_EQ(selection.first_step, c.first);
    EXPECT_EQ(selection.last_step, c.last);
    EXPECT_EQ(selection.all_tracks, c.all_tracks);
    EXPECT_EQ(selection.last_measure_count, c.count);
    EXPECT_EQ(host.line, c.line);
    EXPECT_EQ(toolbar.MessageBuffer(), c.line);
    // The order matters too: the description is out before the redraw, and the focus goes back to
    // the main window last.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"line", "redraw", "indicators", "focus"}));
  }
  EXPECT_EQ(host.snapshots, 0) << "a selection is no change of the song";
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(EditToolbarModelTest, PlusTwoAtStepFortyThenTimesTwoCopiesTwiceToTheLeftEdge) {
  // The note at 36 reaches into the first copy and the copied note from 60 into the second;
  // both are shortened. The note at 60 itself lies in the cleared destination.
  AppendEvent(*song, 0, 32, 50, 4);
  AppendEvent(*song, 0, 36, 52, 8);
  AppendEvent(*song, 0, 60, 54, 8);
  AppendEvent(*song, 0, 120, 56, 2);
  view.left_step = 40;
  toolbar.ClickButton(1056);
  EXPECT_EQ(selection.first_step, 32);
  EXPECT_EQ(selection.last_step, 63);

  // The source is 32 steps long, so the copies fill 40 to 71 and 72 to 103, and the note at 120 is
  // out of reach. The source has to be read before the destination is cleared and notes are
  // shortened, since the two overlap: the note from 60 still arrives at 68 and 100, and the copy
  // at 44 has length 8 although its original at 36 is cut to 4.
  EXPECT_EQ(toolbar.ClickButton(1068), 1);
  EXPECT_EQ(Track(0), (std::vector<Event>{{32, 50, 4, 200, 6},
                                          {36, 52, 4, 200, 6},
                                          {40, 50, 4, 200, 6},
                                          {44, 52, 8, 200, 6},
                                          {68, 54, 4, 200, 6},
                                          {72, 50, 4, 200, 6},
                                          {76, 52, 8, 200, 6},
                                          {100, 54, 8, 200, 6},
                                          {120, 56, 2, 200, 6}}));
  EXPECT_EQ(host.line, "Track 1 from measure 2-4 Copied 2 times to measure 2-4 of track 1.");
  // Both copies share one snapshot, so a single undo takes them back together.
  EXPECT_EQ(host.snapshots, 1);

  // The buffer kept the description alone: the next result replaces the last one.
  toolbar.ClickButton(1067);
  EXPECT_EQ(host.line, "Track 1 from measure 2-4 Copied 1 times to measure 2-4 of track 1.");
  EXPECT_EQ(toolbar.MessageBuffer(), "Track 1 from measure 2-4");
}

TEST_F(EditToolbarModelTest, DuplicateAndDeleteWithoutASelectionAskForARange) {
  FillEveryTrack({0, 16, 40});
  const AllEvents before = Snapshot();
  view.left_step = 16;
  for (int id : {1067, 1070, 1072}) {
    SCOPED_TRACE(id);
    // The request for a range must replace this text, not be appended to it as a result would be.
    toolbar.SetMessageLine("earlier text");
    host.snapshots = 0;
    EXPECT_EQ(toolbar.ClickButton(id), 0);
    EXPECT_EQ(host.line, "You must specify a range.");
    EXPECT_EQ(toolbar.MessageBuffer(), "You must specify a range.");
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(host.snapshots, 1) << "the snapshot before the refusal stays";
  }
}

TEST_F(EditToolbarModelTest, InsertAndRemoveWithoutASelectionShiftOneStepAtTheLeftEdge) {
  struct Case {
    int id;
    bool always_current;
    int current;
    // First and last track that must move, both included; the other tracks keep 39, 40 and 50.
    TrackSpan shifted;
    std::vector<int32_t> shifted_positions;
    int result;
  };
  // Insert moves the notes from the edge on by one step: 40 to 41 and 50 to 51. Remove drops the
  // note at 40 and pulls 50 to 49. The note at 39 lies before the edge and stays. With
  // AlwaysCurrent on, only the current track's group of eight moves: track 10 gives 8 to 15, track
  // 3 gives 0 to 7.
  const Case cases[] = {
      {1075, false, 0, {0, 15}, {39, 41, 51}, 71}, {1075, true, 10, {8, 15}, {39, 41, 51}, 71},
      {1075, true, 3, {0, 7}, {39, 41, 51}, 71},   {1076, false, 5, {0, 15}, {39, 49}, 70},
      {1076, true, 12, {8, 15}, {39, 49}, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.id << " always " << c.always_current << " on " << c.current);
    // Song and selection start afresh each round, or the shifts would add up and a leftover range
    // would be used instead of the single step.
    ResetSong(*song);
    FillEveryTrack({39, 40, 50});
    ClearSelection(selection);
    SetAlwaysCurrent(c.always_current);
    song->current_track = static_cast<int8_t>(c.current);
    view.left_step = 40;
    EXPECT_EQ(toolbar.ClickButton(c.id), 1);
    for (int t = 0; t < kTrackCount; ++t) {
      const std::vector<int32_t> want =
          c.shifted.Contains(t) ? c.shifted_positions : std::vector<int32_t>{39, 40, 50};
      EXPECT_EQ(Positions(t), want) << "track " << t;
    }
    EXPECT_EQ(host.line, Msg(69) + Msg(c.result));
    EXPECT_EQ(toolbar.MessageBuffer(), Msg(69));
  }
}

TEST_F(EditToolbarModelTest, DeleteAndCloseOnOneTrackPullsTheLaterEventsForward) {
  for (int t = 0; t < kTrackCount; ++t) {
    // Ends at step 20, so it reaches four steps into the range that is about to be closed.
    AppendEvent(*song, t, 8, 40, 12);
    for (int pos : {24, 32, 40, 48}) AppendEvent(*song, t, pos, 40, 4);
  }
  const AllEvents before = Snapshot();
  song->current_track = 2;
  // A drag from step 16 to 31 takes 16 steps with both ends included. Closing it drops the note at
  // 24 and pulls 32, 40 and 48 to 16, 24 and 32.
  BeginSelection(selection, *song, 300, 16, TrackScope::kOneTrack);
  DragSelection(selection, *song, 31);
  EndSelectionDrag(selection);
  // A dragged range has a description of its own, without measures; the result is appended to it
  // just the same.
  EXPECT_EQ(host.line, "Track3'sThe selected range");

  EXPECT_EQ(toolbar.ClickButton(1076), 1);
  // The note at 8 now meets the one pulled to 16 and is shortened.
  EXPECT_EQ(
      Track(2),
      (std::vector<Event>{
          {8, 40, 8, 200, 6}, {16, 40, 4, 200, 6}, {24, 40, 4, 200, 6}, {32, 40, 4, 200, 6}}));
  for (int t = 0; t < kTrackCount; ++t) {
    if (t == 2) continue;
    EXPECT_EQ(Track(t), before[static_cast<size_t>(t)]) << t;
  }
  EXPECT_EQ(host.line, "Track3'sThe selected range Deleted and filled.");
}

TEST_F(EditToolbarModelTest, DelRemovesTheSelectedEventsAndKeepsTheTime) {
  // The selection will be steps 16 to 31 on track 4. The notes at 16 and 31 sit on its two ends
  // and both go; those at 10 and 32 lie just outside and keep their places, as does track 5.
  AppendEvent(*song, 4, 10, 30, 4);
  AppendEvent(*song, 4, 16, 31, 4);
  AppendEvent(*song, 4, 31, 32, 4);
  AppendEvent(*song, 4, 32, 33, 4);
  AppendEvent(*song, 5, 16, 34, 4);
  song->current_track = 4;
  view.left_step = 16;
  toolbar.ClickButton(1053);
  EXPECT_EQ(toolbar.ClickButton(1072), 1);
  EXPECT_EQ(Track(4), (std::vector<Event>{{10, 30, 4, 200, 6}, {32, 33, 4, 200, 6}}));
  EXPECT_EQ(Track(5), (std::vector<Event>{{16, 34, 4, 200, 6}}));
  EXPECT_EQ(host.line, "Track 5 from measure 1-2 Deleted.");
}

// An all-tracks selection covers every track, or only the current group with AlwaysCurrent.
TEST_F(EditToolbarModelTest, AnAllTracksSelectionCoversTheCurrentGroupWithAlwaysCurrent) {
  struct Case {
    int id;
    bool always_current;
    int current;
    TrackSpan changed;
  };
  const Case cases[] = {
      {1067, true, 9, {8, 15}},  {1067, true, 2, {0, 7}},    {1067, false, 9, {0, 15}},
      {1072, true, 14, {8, 15}}, {1072, false, 0, {0, 15}},  {1075, true, 8, {8, 15}},
      {1076, true, 1, {0, 7}},   {1076, false, 15, {0, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.id << " always " << c.always_current << " on " << c.current);
    ResetSong(*song);
    // Each track gets the same notes in and after the range, so any edit that covers a track shows
    // there: a duplicate at 32 clears the note at 40, and closing the range pulls it to 24.
    FillEveryTrack({16, 20, 40});
    const AllEvents before = Snapshot();
    SetAlwaysCurrent(c.always_current);
    song->current_track = static_cast<int8_t>(c.current);
    view.left_step = 16;
    toolbar.ClickButton(1061);  // steps 16 to 31 on all tracks
    view.left_step = 32;        // the duplicate goes here
    EXPECT_EQ(toolbar.ClickButton(c.id), 1);
    const AllEvents after = Snapshot();
    for (int t = 0; t < kTrackCount; ++t) {
      const size_t i = static_cast<size_t>(t);
      // Checked both ways: a track inside the span must have changed and one outside it must not.
      EXPECT_EQ(after[i] != before[i], c.changed.Contains(t)) << "track " << t;
    }
  }
}

TEST_F(EditToolbarModelTest, AnAllTracksDuplicateCopiesEachTrackIntoItselfAndSaysWhere) {
  for (int t = 0; t < kTrackCount; ++t)
    if (t != 12)
      for (int pos : {16, 20}) AppendEvent(*song, t, pos, 40, 1);
  // Lies in the first copy's destination and is cleared, so track 7 ends up with the same
  // positions as its neighbours.
  AppendEvent(*song, 7, 40, 60, 3);
  view.left_step = 16;
  toolbar.ClickButton(1061);
  // Three copies of 16 steps start at 40, 56 and 72, so the notes from 16 and 20 land on 40, 44,
  // 56, 60, 72 and 76.
  view.left_step = 40;
  EXPECT_EQ(toolbar.ClickButton(1069), 1);
  for (int t = 0; t < kTrackCount; ++t) {
    const std::vector<int32_t> want =
        t == 12 ? std::vector<int32_t>{} : std::vector<int32_t>{16, 20, 40, 44, 56, 60, 72, 76};
    EXPECT_EQ(Positions(t), want) << t;
  }
  // Track 12 had nothing to copy: that is no failure.
  EXPECT_EQ(host.line, "All tracks from measure 1-2 Copied 3 times in 2 measures-3 measures.");
}

TEST_F(EditToolbarModelTest, AOneTrackDuplicateGoesFromTheSelectedTrackIntoTheCurrentOne) {
  AppendEvent(*song, 2, 16, 50, 2);
  AppendEvent(*song, 2, 20, 51, 2);
  AppendEvent(*song, 5, 10, 52, 9);  // reaches into the copy and is shortened
  AppendEvent(*song, 5, 18, 53, 1);  // inside the destination: cleared
  AppendEvent(*song, 5, 40, 54, 1);
  song->current_track = 2;
  view.left_step = 16;
  toolbar.ClickButton(1053);
  const std::vector<Event> source = Track(2);
  song->current_track = 5;  // AlwaysCurrent is off: the selection stays on track 2
  // The copy moves back by two steps and covers 14 to 29 on track 5: 16 goes to 14 and 20 to 18.
  // The note at 10 would last until 19 and is cut to 4 steps; the one at 40 lies beyond the copy.
  view.left_step = 14;
  EXPECT_EQ(toolbar.ClickButton(1067), 1);
  EXPECT_EQ(
      Track(5),
      (std::vector<Event>{
          {10, 52, 4, 200, 6}, {14, 50, 2, 200, 6}, {18, 51, 2, 200, 6}, {40, 54, 1, 200, 6}}));
  EXPECT_EQ(Track(2), source);
  EXPECT_EQ(host.line, "Track 3 from measure 1-2 Copied 1 times to measure 0-1 of track 6.");
}

TEST_F(EditToolbarModelTest, EveryChangeIsOneUndoStep) {
  struct Case {
    int id;
    bool select;
  };
  // Only insert and remove appear without a selection, because the duplicates and the delete
  // refuse to work without a range.
  const Case cases[] = {{1067, true}, {1068, true}, {1069, true},  {1070, true}, {1072, true},
                        {1075, true}, {1076, true}, {1075, false}, {1076, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " select " << c.select);
    // Old undo steps are dropped, so the Undo below can only go back to this round's snapshot.
    ClearHistory(*song);
    ResetSong(*song);
    FillEveryTrack({16, 17, 30, 33, 50});
    ClearSelection(selection);
    view.left_step = 16;
    if (c.select) toolbar.ClickButton(1062);
    // One step past the start of the selection: a single copy placed at 16 would land on its own
    // source and change nothing.
    view.left_step = 17;
    const AllEvents before = Snapshot();
    host.snapshots = 0;
    host.calls.clear();
    EXPECT_EQ(toolbar.ClickButton(c.id), 1);
    EXPECT_EQ(host.snapshots, 1);
    EXPECT_EQ(host.calls.front(), "snapshot") << "taken before the change";
    EXPECT_NE(Snapshot(), before);
    EXPECT_EQ(Undo(*song), 2) << "one step back is the start";
    EXPECT_EQ(Snapshot(), before);
  }
}

// A copy or a shift that does not fit changes nothing (or only what the core's copy
// describes) and must not be reported as done: " Shifted back." would say the track moved.
// A shift names the tracks it left as they were.
TEST_F(EditToolbarModelTest, ACopyOrShiftThatDoesNotFitReportsNoResult) {
  struct Case {
    const char* name;
    int id;
    int32_t copy_at;  // left edge when the button is pressed
    const char* result;
  };
  const Case cases[] = {
      {"copy into a full pool", 1067, 5000, ""},
      {"copy past the last step a song can hold", 1070, INT32_MAX - 300, ""},
      {"insert into a full pool", 1075, 0, " Not shifted on track 4: no room for more notes."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSong(*song);
    // One note on each step until the track's pool is full, so a copy of the sixteen selected
    // notes finds no room.
    for (int32_t pos = 0; pos < NOTES_PER_TRACK; ++pos) AppendEvent(*song, 3, pos, 40, 1);
    song->current_track = 3;
    view.left_step = 0;
    toolbar.ClickButton(1053);
    view.left_step = c.copy_at;
    const AllEvents before = Snapshot();
    EXPECT_EQ(toolbar.ClickButton(c.id), 0);
    // On failure the line keeps the bare description for the copies; the insert adds which track
    // stayed put, counted from 1, so index 3 reads as track 4.
    EXPECT_EQ(host.line, std::string("Track 4 from measure 0-1") + c.result);
    EXPECT_EQ(Snapshot(), before);
  }
}

}  // namespace
}  // namespace zym::app::toolbar_test
