// Mouse editing driven through press, move and release sequences on a 640 x 480 score: placing
// notes, drawing their lengths, pan and volume.
#include <map>
#include <utility>
#include <vector>

#include "mouse_editing_fixture.h"

namespace zym::test {
namespace {

// The table cases print by their names.
using ::zym::test::PrintTo;

// --- Placing notes ---

TEST_F(MouseEditingTest, PlacedNoteTakesItsTracksDefaultsAfterASnapshot) {
  song->current_track = 2;
  song->default_pan[2] = 3;
  song->default_volume[2] = 150;
  selection.anchor_x = selection.anchor_step = 40;

  Left(X(5), YKey(60));
  EXPECT_EQ(Events(*song, 2), (std::vector<Event>{{5, 60, 1, 150, 3}}));
  EXPECT_EQ(host.calls, (Calls{"snapshot", kRepaintNotes}));
  EXPECT_EQ(song_calls.calls, (Calls{"preview 2 60 1000 100"}));
  EXPECT_EQ(mouse.LastCellStep(), 5);
  EXPECT_EQ(mouse.LastCellValue(), 60);
  EXPECT_EQ(selection.anchor_x, Selection::kNoAnchor);
  // The snapshot holds the song as it was before the note.
  Undo(*song);
  EXPECT_TRUE(Events(*song, 2).empty());
}

struct HeadCase {
  const char* name;
  int32_t width;
  bool right;
  int32_t step;
  int key;
  std::vector<Short> want;
};

class MouseHeadRule : public MouseEditingTest, public ::testing::WithParamInterface<HeadCase> {};

// A note of key 60 from step 8 to 15; the press lies two or three steps into it.
TEST_P(MouseHeadRule, PressActsOnTheNoteWhoseHeadIsUnderThePointer) {
  const HeadCase& c = GetParam();
  song->edit.click_to_extend = true;
  AppendEvent(*song, 0, 8, 60, 8);
  Zoom(c.width);
  Point(X(c.step), YKey(c.key));
  if (c.right)
    mouse.RightPress(kMouseRight);
  else
    mouse.LeftPress(kMouseLeft);
  EXPECT_EQ(Notes(*song, 0), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Mouse, MouseHeadRule,
    ::testing::Values(
        HeadCase{"Width4Lengthens", 4, false, 10, 60, {{8, 60, 9}}},
        HeadCase{"Width16PlacesANewNote", 16, false, 10, 60, {{8, 60, 2}, {10, 60, 1}}},
        HeadCase{"Width8ReachesTwoSteps", 8, false, 10, 60, {{8, 60, 9}}},
        HeadCase{"Width8NotThreeSteps", 8, false, 11, 60, {{8, 60, 3}, {11, 60, 1}}},
        // The head is drawn on its own row only: another row gets a note of its own.
        HeadCase{"Width4OtherRowPlacesANote", 4, false, 10, 62, {{8, 60, 2}, {10, 62, 1}}},
        HeadCase{"Width4RightShortens", 4, true, 10, 60, {{8, 60, 7}}},
        HeadCase{"Width16RightMissesTheHead", 16, true, 10, 60, {{8, 60, 8}}}),
    [](const auto& test) { return std::string(test.param.name); });

// --- Drawing a note's length by dragging ---

struct DragCase {
  const char* name;
  int track;
  bool drag_mode;
  std::vector<std::pair<int32_t, int>> moves;  // (step, key) with the left button held
  int want_length;
  int want_drawn;
};

class MouseNoteDrag : public MouseEditingTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(MouseNoteDrag, GivesTheNoteTheDraggedLength) {
  const DragCase& c = GetParam();
  song->current_track = static_cast<int8_t>(c.track);
  mouse.prefs.drag_mode = c.drag_mode;
  Left(X(4), YKey(60));
  for (const auto& [step, key] : c.moves) Move(X(step), YKey(key));
  mouse.LeftRelease();
  EXPECT_EQ(Notes(*song, c.track), (std::vector<Short>{{4, 60, c.want_length}}));
  EXPECT_EQ(mouse.DrawnLength(), c.want_drawn);
  EXPECT_EQ(mouse.DragStart(), kUnsetPosition);
}

INSTANTIATE_TEST_SUITE_P(
    Mouse, MouseNoteDrag,
    ::testing::Values(DragCase{"StepByStep", 0, true, {{5, 60}, {6, 60}, {7, 60}}, 4, 4},
                      DragCase{"OneJump", 0, true, {{7, 60}}, 4, 4},
                      DragCase{"LeftPastTheStartStopsAtOne", 0, true, {{7, 60}, {2, 60}}, 1, 1},
                      DragCase{"BackToThePressedCell", 0, true, {{7, 60}, {4, 60}}, 1, 1},
                      DragCase{"RowChangeAloneKeepsTheLength", 0, true, {{7, 60}, {7, 57}}, 4, 4},
                      DragCase{"OtherRowsStillDrag", 0, true, {{7, 60}, {7, 57}, {9, 57}}, 6, 6},
                      DragCase{
                          "PastTheLongestLengthIsIgnored", 0, true, {{7, 60}, {258, 60}}, 4, 4},
                      DragCase{"LongestLength", 0, true, {{257, 60}}, 254, 254},
                      DragCase{"DrumTrackIsNotDragged", 8, true, {{7, 60}}, 1, 1},
                      DragCase{"DragModeOff", 0, false, {{7, 60}}, 1, 1}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(MouseEditingTest, DrawnLengthIsWhatALaterClickGivesAHead) {
  AppendEvent(*song, 0, 20, 62, 1);
  Left(X(4), YKey(60));
  EXPECT_EQ(mouse.DragStart(), 4);
  Move(X(7), YKey(60));
  EXPECT_EQ(host.calls.back(), "repaint 64 24 576 12");  // the note's row
  mouse.LeftRelease();
  ASSERT_EQ(mouse.DrawnLength(), 4);

  song->edit.click_to_extend = false;
  Left(X(20), YKey(62));
  EXPECT_EQ(Notes(*song, 0), (std::vector<Short>{{4, 60, 4}, {20, 62, 4}}));
}

TEST_F(MouseEditingTest, ReleaseEndsADrawnNoteAtTheNextNote) {
  AppendEvent(*song, 0, 6, 62, 3);
  Left(X(4), YKey(60));
  Move(X(9), YKey(60));
  EXPECT_EQ(Notes(*song, 0), (std::vector<Short>{{4, 60, 6}, {6, 62, 3}}));
  host.calls.clear();
  mouse.LeftRelease();
  EXPECT_EQ(Notes(*song, 0), (std::vector<Short>{{4, 60, 2}, {6, 62, 3}}));
  EXPECT_EQ(host.calls, (Calls{kRepaintNotes}));
  EXPECT_EQ(mouse.DrawnLength(), 6);
}

TEST_F(MouseEditingTest, AMoveWithTheButtonUpClosesAMissedRelease) {
  AppendEvent(*song, 0, 6, 62, 3);
  Left(X(4), YKey(60));
  Move(X(9), YKey(60));
  host.calls.clear();
  Move(X(12), YKey(60), 0);
  EXPECT_EQ(Notes(*song, 0), (std::vector<Short>{{4, 60, 2}, {6, 62, 3}}));
  EXPECT_EQ(mouse.DragStart(), kUnsetPosition);
  EXPECT_EQ(host.calls, (Calls{"repaint 64 24 576 12"}));
}

// At a narrow zoom a press on a long note's head lengthens that note; the drag then draws the
// same note's end under the pointer.
TEST_F(MouseEditingTest, DragFromAHeadDrawsThatNote) {
  song->edit.click_to_extend = true;
  AppendEvent(*song, 0, 8, 60, 8);
  Zoom(4);
  Left(X(10), YKey(60));
  EXPECT_EQ(mouse.DragStart(), 10);
  Move(X(20), YKey(60));
  EXPECT_EQ(Notes(*song, 0), (std::vector<Short>{{8, 60, 13}}));
  EXPECT_EQ(mouse.DrawnLength(), 13);
  Move(X(3), YKey(60));  // not left of the pressed step
  mouse.LeftRelease();
  EXPECT_EQ(Notes(*song, 0), (std::vector<Short>{{8, 60, 3}}));
}

TEST_F(MouseEditingTest, ATrackChangeDuringADragLeavesTheOtherTrackAlone) {
  AppendEvent(*song, 1, 4, 50, 2);
  Left(X(4), YKey(60));
  song->current_track = 1;
  Move(X(9), YKey(60));
  mouse.LeftRelease();
  EXPECT_EQ(Notes(*song, 1), (std::vector<Short>{{4, 50, 2}}));
  EXPECT_EQ(Notes(*song, 0), (std::vector<Short>{{4, 60, 1}}));
}

// --- Pan and volume ---

TEST_F(MouseEditingTest, PanPressesSnapshotOnlyOnANewCell) {
  Left(X(3), YPan(2));
  EXPECT_EQ(Events(*song, 0), (std::vector<Event>{{3, NO_CHANGE, 1, NO_CHANGE, 2}}));
  EXPECT_EQ(host.calls, (Calls{"snapshot", kRepaintNotes}));
  EXPECT_EQ(mouse.LastCellStep(), 3);
  EXPECT_EQ(mouse.LastCellValue(), 2);

  for (int pan : {2, 12, 0}) {
    host.calls.clear();
    Left(X(3), YPan(pan));
    mouse.LeftRelease();
    EXPECT_EQ(CountCalls("snapshot"), pan == 2 ? 0 : 1) << pan;
    EXPECT_EQ(std::get<4>(Events(*song, 0).at(0)), pan);
  }
}

TEST_F(MouseEditingTest, PanDragChangesOnlyEventsThatAreThere) {
  AppendEvent(*song, 0, 5, 60, 1, 200, 6);
  Left(X(3), YPan(2));
  host.calls.clear();
  Move(X(4), YPan(10));
  Move(X(5), YPan(10));
  EXPECT_EQ(Events(*song, 0),
            (std::vector<Event>{{3, NO_CHANGE, 1, NO_CHANGE, 2}, {5, 60, 1, 200, 10}}));
  EXPECT_EQ(CountCalls("snapshot"), 0);
  EXPECT_EQ(host.calls.back(), "repaint 64 321 576 72");
}

// A press that took no snapshot (a key, a gap, the selection row) does not become a pan edit.
TEST_F(MouseEditingTest, PanDragNeedsAnEditingPress) {
  AppendEvent(*song, 0, 5, 60, 1, 200, 6);
  for (const auto& [x, y] : {std::pair{10, YKey(60)}, std::pair{X(2), kH - 86}}) {
    Left(x, y);
    Move(X(5), YPan(10));
    mouse.LeftRelease();
  }
  EXPECT_EQ(Events(*song, 0), (std::vector<Event>{{5, 60, 1, 200, 6}}));
  EXPECT_EQ(CountCalls("snapshot"), 0);
}

struct LineCase {
  const char* name;
  std::pair<int32_t, int> press;               // (step, volume)
  std::vector<std::pair<int32_t, int>> moves;  // (step, volume)
  std::map<int, int> want;                     // step -> volume
};

class MouseVolumeLine : public MouseEditingTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(MouseVolumeLine, SetsAPointOnEveryStepCrossed) {
  const LineCase& c = GetParam();
  Left(X(c.press.first), YVolume(c.press.second));
  EXPECT_EQ(mouse.VolumeAnchorStep(), c.press.first);
  EXPECT_EQ(mouse.VolumeAnchorValue(), c.press.second);
  for (const auto& [step, volume] : c.moves) Move(X(step), YVolume(volume));
  EXPECT_EQ(mouse.VolumeAnchorStep(), c.moves.back().first);
  mouse.LeftRelease();

  std::map<int, int> got;
  for (const auto& [pos, key, length, volume, pan] : Events(*song, 0)) {
    EXPECT_EQ(key, NO_CHANGE);
    got[pos] = volume;
  }
  EXPECT_EQ(got, c.want);
  EXPECT_EQ(CountCalls("snapshot"), 1);  // the press's snapshot covers the stroke
  EXPECT_EQ(mouse.VolumeAnchorStep(), kUnsetPosition);
}

INSTANTIATE_TEST_SUITE_P(
    Mouse, MouseVolumeLine,
    ::testing::Values(
        LineCase{
            "Rising", {0, 100}, {{4, 200}}, {{0, 100}, {1, 125}, {2, 150}, {3, 175}, {4, 200}}},
        // The slope 4 / 3 is taken as 1.
        LineCase{
            "WholeNumberSlope", {0, 100}, {{3, 104}}, {{0, 100}, {1, 101}, {2, 102}, {3, 104}}},
        LineCase{
            "SlopeBeforeTheStep", {0, 100}, {{3, 108}}, {{0, 100}, {1, 102}, {2, 104}, {3, 108}}},
        LineCase{
            "Leftwards", {4, 200}, {{0, 100}}, {{0, 100}, {1, 125}, {2, 150}, {3, 175}, {4, 200}}},
        // Leftwards the line is measured from the pointer, so the pressed point moves too.
        LineCase{"LeftwardsWholeNumberSlope",
                 {3, 104},
                 {{0, 100}},
                 {{0, 100}, {1, 101}, {2, 102}, {3, 103}}},
        LineCase{"StrokeGoesOnFromItsLastPoint",
                 {0, 100},
                 {{2, 120}, {4, 100}},
                 {{0, 100}, {1, 110}, {2, 120}, {3, 110}, {4, 100}}},
        LineCase{"Falling", {0, 252}, {{2, 4}}, {{0, 252}, {1, 128}, {2, 4}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(MouseEditingTest, RightSweepRemovesEveryEventCrossed) {
  for (int pos = 5; pos <= 11; ++pos) {
    if (pos == 8)
      AppendEvent(*song, 0, pos, 60, 1);  // a note goes with its volume
    else
      AppendEvent(*song, 0, pos, NO_CHANGE, 1, 100, NO_CHANGE);
  }
  Right(X(10), YVolume(100));
  EXPECT_EQ(host.calls, (Calls{"snapshot", kRepaintNotes}));
  EXPECT_EQ(Events(*song, 0).size(), 7u);

  Move(X(6), YVolume(140), kMouseRight);
  EXPECT_EQ(Notes(*song, 0), (std::vector<Short>{{5, NO_CHANGE, 1}, {11, NO_CHANGE, 1}}));
  EXPECT_EQ(mouse.VolumeAnchorStep(), 6);
  EXPECT_EQ(mouse.VolumeAnchorValue(), 140);
  Move(X(3), YVolume(140), 0);  // the button is up: no sweep
  EXPECT_EQ(Events(*song, 0).size(), 2u);

  host.calls.clear();
  mouse.RightRelease();
  EXPECT_EQ(host.calls, (Calls{"indicators", kRepaintNotes}));
  EXPECT_EQ(mouse.VolumeAnchorStep(), kUnsetPosition);
  Move(X(5), YVolume(140), kMouseRight);
  EXPECT_EQ(Events(*song, 0).size(), 2u);
}

}  // namespace
}  // namespace zym::test
