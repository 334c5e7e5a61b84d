// The selection model: rounding, making, extending, dragging, clearing and reading.
#include <gtest/gtest.h>

#include "core/selection.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

using test::AppendEvent;
using test::NewSong;

// Keeps the callbacks in the order they arrive, so tests can check the sequence as well as the
// number. The starting text of the line tells a line never written from one set to empty, which is
// what clearing does.
struct RecordingSelectionListener : SelectionListener {
  std::vector<std::string> calls;
  std::string line = "(untouched)";
  void RedrawScore() override { calls.push_back("score"); }
  void RedrawSelectionRow() override { calls.push_back("row"); }
  void ShowModeIndicators() override { calls.push_back("indicators"); }
  void SetMessageLine(const std::string& text) override {
    calls.push_back("line");
    line = text;
  }
};

class SelectionTest : public ::testing::Test {
 protected:
  SelectionTest() { sel.listener = &out; }
  // Both ends are inclusive, so a selection of one step has equal values.
  std::pair<int, int> Steps() const { return {sel.first_step, sel.last_step}; }

  std::unique_ptr<SongData> song = NewSong();
  RecordingSelectionListener out;
  Selection sel;
};

TEST(SelectionRounding, BeatsAndMeasures) {
  SongInfo grid;  // 4 beats of 4 steps
  // The start rounds down and the end goes to the last step of the same beat: step 5 lies in 4..7.
  // A step already on a boundary, such as 4 or 7, stays put.
  EXPECT_EQ(BeatStart(grid, 5), 4);
  EXPECT_EQ(BeatEnd(grid, 5), 7);
  EXPECT_EQ(BeatStart(grid, 4), 4);
  EXPECT_EQ(BeatEnd(grid, 7), 7);
  EXPECT_EQ(MeasureStart(grid, 20), 16);
  EXPECT_EQ(MeasureEnd(grid, 20), 31);
  EXPECT_EQ(MeasureEnd(grid, 0), 15);
  grid.beats_per_measure = 255;
  grid.steps_per_beat = 255;  // a measure wider than 255 steps
  // A measure is 255 x 255 = 65025 steps here, so step 70000 falls in the second one, which ends
  // at 2 x 65025 - 1 = 130049. Neither the measure's width in 8 bits nor that end in 16 bits would
  // fit.
  EXPECT_EQ(MeasureStart(grid, 70000), 65025);
  EXPECT_EQ(MeasureEnd(grid, 70000), 130049);
}

TEST_F(SelectionTest, BeatUnitsPressAndDrag) {
  sel.unit = SelectionUnit::kBeats;
  BeginSelection(sel, *song, 300, 5, TrackScope::kOneTrack);
  EXPECT_EQ(Steps(), std::make_pair(4, 7));
  EXPECT_EQ(out.line, "(untouched)") << "the line waits for the release";
  // The pressed beat 4..7 is the anchor and stays selected whichever way the drag goes: dragging
  // to step 1 gives 0..7, and dragging to step 10 gives 4..11, letting go of the first beat again.
  DragSelection(sel, *song, 1);
  EXPECT_EQ(Steps(), std::make_pair(0, 7));
  DragSelection(sel, *song, 10);
  EXPECT_EQ(Steps(), std::make_pair(4, 11));
  // The press redraws the whole score and the indicators once; after that a drag step redraws just
  // the selection row.
  EXPECT_EQ(out.calls, (std::vector<std::string>{"score", "indicators", "row", "row"}));
}

TEST_F(SelectionTest, SnapPreferenceUsesBeatsWhateverTheUnit) {
  sel.prefs.snap_to_beat_grid = true;
  sel.unit = SelectionUnit::kMeasures;
  BeginSelection(sel, *song, 0, 5, TrackScope::kOneTrack);
  // The unit is measures, which would give 0..15; the preference wins and gives the beat.
  EXPECT_EQ(Steps(), std::make_pair(4, 7));
}

TEST_F(SelectionTest, MeasureUnitsAndOneStep) {
  sel.unit = SelectionUnit::kMeasures;
  BeginSelection(sel, *song, 0, 20, TrackScope::kOneTrack);
  EXPECT_EQ(Steps(), std::make_pair(16, 31));
  sel.unit = SelectionUnit::kSteps;
  song->current_track = 2;
  BeginSelection(sel, *song, 0, 9, TrackScope::kOneTrack);
  // Releasing writes the message line. Tests that check the text after a press therefore end the
  // drag first.
  EndSelectionDrag(sel);
  EXPECT_EQ(Steps(), std::make_pair(9, 9));
  EXPECT_EQ(sel.track, 2);
  EXPECT_FALSE(sel.all_tracks);
  EXPECT_FALSE(sel.Dragging());
  // The text counts tracks from 1, so track 2 appears as 3. The words run together in the expected
  // string, and the comparison is exact.
  EXPECT_EQ(out.line, "Track3'sThe selected range");
}

TEST_F(SelectionTest, ShiftPressMovesOneEndAndKeepsTheLine) {
  BeginSelection(sel, *song, 0, 10, TrackScope::kOneTrack);
  EndSelectionDrag(sel);
  out.line = "kept";
  ExtendSelection(sel, *song, 4);
  // Step 4 lies before the selection, so the first end moves and 10 stays. The next call lies
  // after it, so the last end moves and 4 stays.
  EXPECT_EQ(Steps(), std::make_pair(4, 10));
  ExtendSelection(sel, *song, 30);
  EXPECT_EQ(Steps(), std::make_pair(4, 30));
  EXPECT_EQ(out.line, "kept");
  EXPECT_FALSE(sel.Dragging());
  DragSelection(sel, *song, 50);
  EXPECT_EQ(Steps(), std::make_pair(4, 30)) << "no drag under way";
}

TEST_F(SelectionTest, AllTracksAndTheCurrentTrackGroup) {
  song->current_track = 9;
  BeginSelection(sel, *song, 0, 3, TrackScope::kAllTracks);
  EndSelectionDrag(sel);
  EXPECT_TRUE(sel.all_tracks);
  EXPECT_EQ(out.line, "The selected range of all tracks");
  TrackSpan all = SelectionTracks(sel, *song);
  EXPECT_EQ(all.first, 0);
  EXPECT_EQ(all.last, 15);
  // Track 9 is current, so the preference narrows all tracks to its group, 8..15. Without
  // all_tracks the span shrinks to that one track.
  sel.prefs.always_current_track = true;
  TrackSpan drums = SelectionTracks(sel, *song);
  EXPECT_EQ(drums.first, 8);
  EXPECT_EQ(drums.last, 15);
  sel.all_tracks = false;
  EXPECT_EQ(SelectionTracks(sel, *song).first, 9);
  EXPECT_EQ(SelectionTracks(sel, *song).last, 9);
}

TEST_F(SelectionTest, MeasureButtonsWriteTheirMessage) {
  SelectMeasures(sel, *song, 40, 4, TrackScope::kOneTrack);
  // Step 40 lies in measure 2, which starts at 32, and 4 measures of 16 steps end at 32 + 64 - 1 =
  // 95. The message names 2 + 4 = 6 as its end, one past the last selected measure.
  EXPECT_EQ(Steps(), std::make_pair(32, 95));
  EXPECT_EQ(sel.track, 0);
  EXPECT_EQ(sel.last_measure_count, 4);
  EXPECT_EQ(out.line, "Track 1 from measure 2-6");
  SelectMeasures(sel, *song, 0, 16, TrackScope::kAllTracks);
  EXPECT_EQ(Steps(), std::make_pair(0, 255));
  EXPECT_EQ(out.line, "All tracks from measure 0-16");
}

TEST_F(SelectionTest, SelectAllAndClear) {
  song->current_track = 10;
  SelectAll(sel, *song);
  EXPECT_EQ(Steps(), std::make_pair(0, 15984));
  EXPECT_EQ(sel.track, 10);
  // Drum tracks are shown by letter instead of number, and track 10 is E.
  EXPECT_EQ(out.line, "TrackE's from beginning to end");
  out.calls.clear();
  ClearSelection(sel);
  EXPECT_FALSE(sel.Active());
  EXPECT_EQ(out.line, "");
  EXPECT_EQ(out.calls, (std::vector<std::string>{"line", "score"}));
  SelectAll(sel, *song);
  out.calls.clear();
  // When the song has been replaced, clearing still empties the line but leaves out the score
  // redraw that an ordinary clear makes.
  ClearSelection(sel, ClearReason::kSongReplaced);
  EXPECT_EQ(out.calls, (std::vector<std::string>{"line"}));
}

TEST_F(SelectionTest, ClearingDuringADragEndsIt) {
  BeginSelection(sel, *song, 100, 8, TrackScope::kOneTrack);
  ClearSelection(sel);
  EXPECT_FALSE(sel.Dragging());
  // A release that arrives after the clear must neither bring the selection back nor write its
  // message.
  EndSelectionDrag(sel);
  EXPECT_FALSE(sel.Active());
  EXPECT_EQ(out.line, "");
}

TEST_F(SelectionTest, MiddleClickSelectsTheNoteUnderIt) {
  AppendEvent(*song, 5, 8, 40, 6);
  AppendEvent(*song, 0, 20, 30, 4);
  // The current track 0 has nothing at step 10, so the search goes on to the group and needs the
  // matching key 40. The note covers 8 to 8 + 6 - 1 = 13. The selection moves to track 5, but the
  // current track does not.
  SelectNoteSpan(sel, *song, 10, 40, TrackScope::kOneTrack);  // found in the group
  EXPECT_EQ(sel.track, 5);
  EXPECT_EQ(Steps(), std::make_pair(8, 13));
  EXPECT_EQ(out.line, "Track6'sThe selected range");
  EXPECT_EQ(song->current_track, 0);
  SelectNoteSpan(sel, *song, 21, 77, TrackScope::kAllTracks);  // any key on the current track
  EXPECT_EQ(sel.track, 0);
  EXPECT_EQ(Steps(), std::make_pair(20, 23));
  EXPECT_TRUE(sel.all_tracks);
  // No note lies at step 60, so the click also drops the selection made before it.
  SelectNoteSpan(sel, *song, 60, 40, TrackScope::kOneTrack);
  EXPECT_FALSE(sel.Active());
  EXPECT_EQ(out.line, "");
}

TEST_F(SelectionTest, FollowCurrentTrackOnlyWithThePreference) {
  BeginSelection(sel, *song, 0, 4, TrackScope::kOneTrack);
  FollowCurrentTrack(sel, 3);
  EXPECT_EQ(sel.track, 0);
  sel.prefs.always_current_track = true;
  FollowCurrentTrack(sel, 3);
  EXPECT_EQ(sel.track, 3);
  EXPECT_EQ(out.line, "Track4'sThe selected range");
  ClearSelection(sel);
  // Following a track must not create a selection where there is none.
  FollowCurrentTrack(sel, 5);
  EXPECT_FALSE(sel.Active());
}

TEST_F(SelectionTest, MeasureFieldsForTheRangeDialogs) {
  EXPECT_EQ(SelectionToMeasure(sel, *song, 1, 0), 0) << "no selection";
  sel.track = 0;
  sel.first_step = 37;
  sel.last_step = 70;
  // Field 1 is the measure of the first step, 37 / 16 = 2 rounded down. Field 2 is one past the
  // measure of the last step, 70 / 16 = 4, so 5.
  EXPECT_EQ(SelectionToMeasure(sel, *song, 1, 0), 2);
  EXPECT_EQ(SelectionToMeasure(sel, *song, 2, 0), 5);
  EXPECT_EQ(SelectionToMeasure(sel, *song, 3, 1), 4);
  EXPECT_EQ(SelectionToMeasure(sel, *song, 4, 1), 7);
  EXPECT_EQ(SelectionToMeasure(sel, *song, 5, 0), 0);
  // The range comes back in plain steps, without rounding to measures.
  const SelectionRange r = GetSelection(sel);
  EXPECT_EQ(r.first_step, 37);
  EXPECT_EQ(r.last_step, 70);
}

}  // namespace
}  // namespace zym
