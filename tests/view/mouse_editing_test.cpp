// Mouse editing driven through press, move and release sequences on a 640 x 480 score.
#include "view/mouse_editing.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "render_fixture.h"

namespace zym::test {
namespace {

using Calls = std::vector<std::string>;
constexpr int32_t kH = 480;  // the score's height; it is 640 wide
const std::string kRepaintNotes = "repaint 64 0 576 480";

// Records what the editing asks of the editor; snapshots go to the song's real history.
class FakeHost : public MouseEditingHost {
 public:
  FakeHost(SongData& song, Selection& selection, ScoreRenderer& renderer)
      : song_(song), selection_(selection), renderer_(renderer) {}

  PointerState pointer;
  bool playing = false;
  Calls calls;

  bool IsPlaying() const override { return playing; }
  PointerState ReadPointer() const override { return pointer; }
  void TakeSnapshot() override {
    calls.push_back("snapshot");
    zym::TakeSnapshot(song_);
  }
  void CancelSnapshot() override {
    calls.push_back("cancel");
    zym::CancelSnapshot(song_);
  }
  void SelectTrack(int track) override {
    calls.push_back("track " + std::to_string(track));
    song_.current_track = static_cast<int8_t>(track);
  }
  // As the preference setter does: the selection and the score read the flag.
  void ToggleAlwaysCurrent() override {
    calls.push_back("always-current");
    selection_.prefs.always_current_track = !selection_.prefs.always_current_track;
    renderer_.prefs.always_select_current = selection_.prefs.always_current_track;
  }
  void Invalidate(int32_t x, int32_t y, int32_t w, int32_t h) override {
    calls.push_back("repaint " + std::to_string(x) + " " + std::to_string(y) + " " +
                    std::to_string(w) + " " + std::to_string(h));
  }
  void ShowModeIndicators() override { calls.push_back("indicators"); }

 private:
  SongData& song_;
  Selection& selection_;
  ScoreRenderer& renderer_;
};

// Failures name a table's case rather than dumping its bytes.
template <typename Case>
requires requires(const Case& c) {
  std::string(c.name);
}
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// (pos, key, length) of each event of a track.
using Short = std::tuple<int, int, int>;
std::vector<Short> Notes(const SongData& song, int track) {
  std::vector<Short> out;
  for (const auto& [pos, key, length, volume, pan] : Events(song, track))
    out.emplace_back(pos, key, length);
  return out;
}

class MouseEditingTest : public RenderTest {
 protected:
  RecordingListener song_calls;
  FakeHost host{*song, selection, renderer};
  MouseEditing mouse{*song, view, renderer, selection, host};

  void SetUp() override {
    RenderTest::SetUp();
    song->listener = &song_calls;
    Draw(16);
  }
  void Zoom(int32_t width) {
    view.note_width = width;
    renderer.DrawScore();
  }

  // Pointer positions: the middle of a step's column, and rows that give a key, pan or volume.
  int32_t X(int32_t step) const {
    return 64 + (step - view.left_step) * view.note_width + view.note_width / 2;
  }
  int32_t YKey(int key) const { return (95 - key - view.row_offset) * 12 + 6; }
  static int32_t YPan(int pan) { return kH - 94 - 5 * pan; }
  static int32_t YVolume(int volume) { return kH - (volume + 80) / 4; }  // multiples of 4
  static constexpr int32_t kYSelection = kH - 8;

  void Point(int32_t x, int32_t y, PointerState keys = {}) {
    keys.x = x;
    keys.y = y;
    host.pointer = keys;
  }
  void Left(int32_t x, int32_t y, uint32_t flags = 0, PointerState keys = {}) {
    Point(x, y, keys);
    mouse.LeftPress(kMouseLeft | flags);
  }
  void Right(int32_t x, int32_t y, PointerState keys = {}) {
    Point(x, y, keys);
    mouse.RightPress(kMouseRight);
  }
  void Move(int32_t x, int32_t y, uint32_t flags = kMouseLeft) {
    Point(x, y);
    mouse.PointerMove(flags);
  }
  int CountCalls(const std::string& call) const {
    return static_cast<int>(std::count(host.calls.begin(), host.calls.end(), call));
  }
};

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

// --- Right presses ---

struct RightCase {
  const char* name;
  int32_t step;  // the pointer's x is that step's column, or `x` when set
  int32_t y;
  Calls want_calls;
  std::vector<Short> want_track0;
  int want_current;
  int32_t x = -1;
};

class MouseRightPress : public MouseEditingTest, public ::testing::WithParamInterface<RightCase> {
 protected:
  // Track 0: notes at 4 and 30; track 3: one note; a selection.
  void SetUp() override {
    MouseEditingTest::SetUp();
    AppendEvent(*song, 0, 4, 60, 2);
    AppendEvent(*song, 0, 30, 60, 1);
    AppendEvent(*song, 3, 10, 62, 4);
    BeginSelection(selection, *song, 64, 0, TrackScope::kOneTrack);
    EndSelectionDrag(selection);
  }
};

const std::vector<Short> kTrack0 = {{4, 60, 2}, {30, 60, 1}};
const std::vector<Short> kTrack0Without4 = {{30, 60, 1}};

TEST_P(MouseRightPress, RemovesSelectsOrKeepsItsSnapshot) {
  const RightCase& c = GetParam();
  Right(c.x >= 0 ? c.x : X(c.step), c.y);
  EXPECT_EQ(host.calls, c.want_calls);
  EXPECT_EQ(Notes(*song, 0), c.want_track0);
  EXPECT_EQ(song->current_track, c.want_current);
  EXPECT_EQ(Notes(*song, 3), (std::vector<Short>{{10, 62, 4}}));
}

// The middle of the rows of keys 60 and 62 (the view shows key 62 at the top).
const int32_t kYKey60 = (95 - 60 - 33) * 12 + 6;
const int32_t kYKey62 = (95 - 62 - 33) * 12 + 6;

INSTANTIATE_TEST_SUITE_P(
    Mouse, MouseRightPress,
    ::testing::Values(
        RightCase{"RemovesOwnNote", 4, kYKey60, {"snapshot", kRepaintNotes}, kTrack0Without4, 0},
        RightCase{"PicksAnotherMelodyTracksNote",
                  11,
                  kYKey62,
                  {"snapshot", "cancel", "track 3", kRepaintNotes},
                  kTrack0,
                  3},
        // Inside its own note but not at its start: the track stays.
        RightCase{"TailOfOwnNote", 5, kYKey60, {"snapshot", "cancel", kRepaintNotes}, kTrack0, 0},
        RightCase{
            "EmptyCellCancels", 20, kYKey60, {"snapshot", "cancel", kRepaintNotes}, kTrack0, 0},
        RightCase{
            "PanBandRemovesTheNote", 4, 480 - 120, {"snapshot", kRepaintNotes}, kTrack0Without4, 0},
        // A later event makes the removal report success although nothing went.
        RightCase{
            "PanBandBeforeALaterEvent", 20, 480 - 120, {"snapshot", kRepaintNotes}, kTrack0, 0},
        RightCase{"PanBandAfterTheLastEvent",
                  31,
                  480 - 120,
                  {"snapshot", "cancel", kRepaintNotes},
                  kTrack0,
                  0},
        RightCase{
            "VolumeBandOnlyStartsASweep", 4, 480 - 45, {"snapshot", kRepaintNotes}, kTrack0, 0},
        RightCase{"SelectionBandClears",
                  4,
                  480 - 8,
                  {"snapshot", kRepaintNotes, "indicators"},
                  kTrack0,
                  0},
        RightCase{"KeyColumn", 0, kYKey60, {"snapshot"}, kTrack0, 0, 10},
        RightCase{"BetweenTheBands", 4, 480 - 86, {"snapshot"}, kTrack0, 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(MouseEditingTest, RightPressIgnoresTheOtherGroupsNotes) {
  AppendEvent(*song, 9, 16, 50, 4);
  Right(X(17), YKey(50));
  EXPECT_EQ(host.calls, (Calls{"snapshot", "cancel", kRepaintNotes}));
  EXPECT_EQ(song->current_track, 0);
  EXPECT_EQ(Notes(*song, 9), (std::vector<Short>{{16, 50, 4}}));
}

TEST_F(MouseEditingTest, RightSelectionPressClearsTheSelection) {
  BeginSelection(selection, *song, 64, 2, TrackScope::kOneTrack);
  Right(X(4), kYSelection);
  EXPECT_FALSE(selection.Active());
  EXPECT_FALSE(selection.Dragging());
}

// --- Selection presses ---

struct UnitCase {
  const char* name;
  bool alt;
  bool menu_key;
  uint32_t flags;
  int32_t want_first;
  int32_t want_last;
  bool want_all;
};

class MouseSelectionUnit : public MouseEditingTest,
                           public ::testing::WithParamInterface<UnitCase> {};

// 4 steps per beat, 16 per measure; the press is at step 21.
TEST_P(MouseSelectionUnit, PressSelectsInTheUnitOfTheKeysHeld) {
  const UnitCase& c = GetParam();
  PointerState keys;
  keys.alt = c.alt;
  keys.menu_key = c.menu_key;
  Left(X(21), kYSelection, c.flags, keys);
  EXPECT_EQ(selection.track, 0);
  EXPECT_EQ(selection.first_step, c.want_first);
  EXPECT_EQ(selection.last_step, c.want_last);
  EXPECT_EQ(selection.all_tracks, c.want_all);
  EXPECT_EQ(host.calls, (Calls{kRepaintNotes, "indicators"}));
  EXPECT_EQ(mouse.LastCellStep(), X(21));
  EXPECT_EQ(mouse.LastCellValue(), kYSelection);
}

INSTANTIATE_TEST_SUITE_P(
    Mouse, MouseSelectionUnit,
    ::testing::Values(UnitCase{"Steps", false, false, 0, 21, 21, false},
                      UnitCase{"AltBeats", true, false, 0, 20, 23, false},
                      UnitCase{"MenuKeyMeasures", false, true, 0, 16, 31, false},
                      UnitCase{"AltBeforeMenuKey", true, true, 0, 20, 23, false},
                      UnitCase{"CtrlAllTracks", false, false, kMouseCtrl, 21, 21, true},
                      // Shift with no selection begins one.
                      UnitCase{"ShiftWithoutSelection", false, false, kMouseShift, 21, 21, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(MouseEditingTest, SelectionDragFollowsTheButton) {
  PointerState alt;
  alt.alt = true;
  Left(X(5), kYSelection, 0, alt);
  Move(X(1), YKey(60));  // anywhere: the drag owns the move
  EXPECT_EQ(std::pair(selection.first_step, selection.last_step), std::pair(0, 7));
  Move(X(10), YPan(3));
  EXPECT_EQ(std::pair(selection.first_step, selection.last_step), std::pair(4, 11));
  EXPECT_TRUE(Events(*song, 0).empty());
  mouse.LeftRelease();
  EXPECT_FALSE(selection.Dragging());
  Move(X(14), kYSelection);
  EXPECT_EQ(selection.last_step, 11);
}

TEST_F(MouseEditingTest, ShiftPressMovesTheNearerEnd) {
  Left(X(8), kYSelection);
  Move(X(12), kYSelection);
  mouse.LeftRelease();
  Left(X(3), kYSelection, kMouseShift);
  EXPECT_EQ(std::pair(selection.first_step, selection.last_step), std::pair(3, 12));
  Left(X(20), kYSelection, kMouseShift);
  EXPECT_EQ(std::pair(selection.first_step, selection.last_step), std::pair(3, 20));
  EXPECT_FALSE(selection.Dragging());
}

struct TabCase {
  const char* name;
  int32_t x;
  int32_t y;
};

class MouseTabPress : public MouseEditingTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(MouseTabPress, LeftPressActsOnTheSelectionRow) {
  const TabCase& c = GetParam();
  PointerState tab;
  tab.tab = true;
  Left(c.x, c.y, 0, tab);
  EXPECT_EQ(selection.track, 0);
  EXPECT_EQ(selection.first_step, view.StepAtX(c.x));
  EXPECT_EQ(selection.last_step, view.StepAtX(c.x));
  EXPECT_TRUE(Events(*song, 0).empty());
  EXPECT_EQ(CountCalls("snapshot"), 0);
}

INSTANTIATE_TEST_SUITE_P(Mouse, MouseTabPress,
                         ::testing::Values(TabCase{"NoteArea", 64 + 7 * 16, 30},
                                           TabCase{"PanBand", 64 + 9 * 16, 480 - 120},
                                           TabCase{"VolumeBand", 64 + 2 * 16, 480 - 45},
                                           TabCase{"SelectionRowItself", 64 + 5 * 16, 480 - 4}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(MouseEditingTest, TabRightPressClearsTheSelectionAndLeavesTheNote) {
  AppendEvent(*song, 0, 7, 60, 1);
  Left(X(2), kYSelection);
  mouse.LeftRelease();
  PointerState tab;
  tab.tab = true;
  Right(X(7), YKey(60), tab);
  EXPECT_FALSE(selection.Active());
  EXPECT_EQ(Notes(*song, 0), (std::vector<Short>{{7, 60, 1}}));
}

TEST_F(MouseEditingTest, MiddlePressSelectsTheNoteUnderThePointer) {
  AppendEvent(*song, 3, 10, 62, 4);
  Point(X(12), YKey(62));
  mouse.MiddlePress(kMouseCtrl);
  EXPECT_EQ(selection.track, 3);
  EXPECT_EQ(std::pair(selection.first_step, selection.last_step), std::pair(10, 13));
  EXPECT_TRUE(selection.all_tracks);
  EXPECT_EQ(song->current_track, 0);

  Point(X(12), YPan(4));  // not the note area
  mouse.MiddlePress(0);
  EXPECT_EQ(selection.track, 3);
}

// --- The key column ---

TEST_F(MouseEditingTest, KeyColumnPreviewsKeysButNotTheRowsBelowKey0) {
  Left(10, YKey(60));
  EXPECT_EQ(song_calls.calls, (Calls{"preview 0 60 1000 320"}));
  view.row_offset = 70;  // key 0 is the row at y = 300
  Left(10, 306);
  Left(10, 318);
  EXPECT_EQ(song_calls.calls, (Calls{"preview 0 60 1000 320", "preview 0 0 1000 320"}));
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(mouse.LastCellStep(), kUnsetPosition);
}

TEST_F(MouseEditingTest, NotePressBelowKey0IsIgnored) {
  view.row_offset = 70;
  Left(X(3), 318);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_TRUE(Events(*song, 0).empty());
  EXPECT_EQ(mouse.LastCellStep(), kUnsetPosition);
}

struct LabelCase {
  const char* name;
  int32_t y;
  std::string want_repaint;
  int32_t lit_y;  // where the lit label is drawn, and from which row of "NOTE"
  int32_t lit_from;
  int32_t lit_rows;
};

class MouseLaneLabel : public MouseEditingTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(MouseLaneLabel, PressTogglesTheLabel) {
  const LabelCase& c = GetParam();
  Left(20, c.y);
  EXPECT_EQ(host.calls.back(), c.want_repaint);
  EXPECT_TRUE(Shows(0, c.lit_y, kNoteSlot, 0, c.lit_from, 64, c.lit_rows));
  Left(20, c.y);
  EXPECT_TRUE(Shows(0, kH - 160, kPanSlot, 0, 0, 64, 160));
  EXPECT_FALSE(renderer.pan_label_lit || renderer.volume_label_lit ||
               renderer.prefs.always_select_current);
  EXPECT_EQ(mouse.LastCellStep(), kUnsetPosition);
}

INSTANTIATE_TEST_SUITE_P(
    Mouse, MouseLaneLabel,
    ::testing::Values(LabelCase{"Pan", kH - 120, "repaint 0 320 64 72", kH - 160, 224, 72},
                      LabelCase{"Volume", kH - 50, "repaint 0 392 64 72", kH - 88, 296, 72},
                      // "Select" turns on Always Select Current Track and reads "Current".
                      LabelCase{"Select", kH - 3, "repaint 0 464 64 16", kH - 16, 208, 16}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(MouseEditingTest, SelectLabelGoesThroughThePreference) {
  Left(20, kH - 10);
  EXPECT_EQ(host.calls, (Calls{"always-current", "repaint 0 464 64 16"}));
  EXPECT_TRUE(selection.prefs.always_current_track);
}

// --- Refusals and failures ---

struct IgnoredCase {
  const char* name;
  std::function<void(MouseEditing&)> act;
  int32_t x;
  int32_t y;
  bool playing;
};

class MouseIgnored : public MouseEditingTest, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(MouseIgnored, ChangesNothing) {
  const IgnoredCase& c = GetParam();
  AppendEvent(*song, 0, 4, 60, 2);
  AppendEvent(*song, 3, 10, 62, 4);
  BeginSelection(selection, *song, 64, 0, TrackScope::kOneTrack);
  EndSelectionDrag(selection);
  host.playing = c.playing;
  Point(c.x, c.y);
  c.act(mouse);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_TRUE(song_calls.calls.empty());
  EXPECT_EQ(Notes(*song, 0), (std::vector<Short>{{4, 60, 2}}));
  EXPECT_EQ(selection.track, 0);
  EXPECT_EQ(std::pair(selection.first_step, selection.last_step), std::pair(0, 0));
  EXPECT_EQ(mouse.LastCellStep(), kUnsetPosition);
  EXPECT_EQ(mouse.VolumeAnchorStep(), kUnsetPosition);
  EXPECT_EQ(song->current_track, 0);
}

void LeftPress(MouseEditing& m) {
  m.LeftPress(kMouseLeft);
}
void RightPress(MouseEditing& m) {
  m.RightPress(kMouseRight);
}
void MiddlePress(MouseEditing& m) {
  m.MiddlePress(0);
}
void LeftDrag(MouseEditing& m) {
  m.PointerMove(kMouseLeft);
}
void RightDrag(MouseEditing& m) {
  m.PointerMove(kMouseRight);
}

INSTANTIATE_TEST_SUITE_P(
    Mouse, MouseIgnored,
    ::testing::Values(
        IgnoredCase{"PlayingLeftNote", LeftPress, 64 + 8 * 16, 30, true},
        IgnoredCase{"PlayingLeftPan", LeftPress, 64 + 8 * 16, 480 - 120, true},
        IgnoredCase{"PlayingLeftSelection", LeftPress, 64 + 8 * 16, 480 - 8, true},
        IgnoredCase{"PlayingLeftKey", LeftPress, 10, 30, true},
        IgnoredCase{"PlayingRightNote", RightPress, 64 + 4 * 16, 30, true},
        IgnoredCase{"PlayingRightOtherTrack", RightPress, 64 + 11 * 16, 6, true},
        IgnoredCase{"PlayingMiddle", MiddlePress, 64 + 11 * 16, 6, true},
        IgnoredCase{"PlayingRightSelection", RightPress, 64 + 4 * 16, 480 - 8, true},
        IgnoredCase{"PlayingMove", LeftDrag, 64 + 4 * 16, 480 - 120, true},
        // The keyboard's stand-ins for a press can come with the pointer off the window.
        IgnoredCase{"LeftRightOfTheWindow", LeftPress, 640 + 20, 30, false},
        IgnoredCase{"LeftLeftOfTheWindow", LeftPress, -5, 30, false},
        IgnoredCase{"RightRightOfTheWindow", RightPress, 640 + 20, 30, false},
        IgnoredCase{"RightBelowTheWindow", RightPress, 64 + 4 * 16, 480 + 5, false},
        IgnoredCase{"MiddleInThePanBand", MiddlePress, 64 + 4 * 16, 480 - 120, false},
        IgnoredCase{"MoveWithoutAGesture", LeftDrag, 64 + 4 * 16, 480 - 45, false},
        IgnoredCase{"RightMoveWithoutASweep", RightDrag, 64 + 4 * 16, 480 - 45, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(MouseEditingTest, ReleasesRunDuringPlayback) {
  AppendEvent(*song, 0, 6, 62, 3);
  Left(X(4), YKey(60));
  Move(X(9), YKey(60));
  host.playing = true;
  Move(X(12), YKey(60));
  EXPECT_EQ(Notes(*song, 0).at(0), Short(4, 60, 6));
  mouse.LeftRelease();
  EXPECT_EQ(Notes(*song, 0), (std::vector<Short>{{4, 60, 2}, {6, 62, 3}}));
  EXPECT_EQ(mouse.DragStart(), kUnsetPosition);
  host.calls.clear();
  mouse.RightRelease();
  EXPECT_EQ(host.calls, (Calls{"indicators", kRepaintNotes}));
}

TEST_F(MouseEditingTest, AFullPoolCancelsOnlyTheNotesSnapshot) {
  for (int i = 0; i < NOTES_PER_TRACK; ++i) AppendEvent(*song, 0, 1000 + i, NO_CHANGE, 1, 100);
  Left(X(5), YKey(60));
  EXPECT_EQ(host.calls, (Calls{"snapshot", "cancel", kRepaintNotes}));
  EXPECT_EQ(song->history.can_undo, 0);
  for (int32_t y : {YPan(3), YVolume(100)}) {
    host.calls.clear();
    Left(X(5), y);
    mouse.LeftRelease();
    EXPECT_EQ(host.calls, (Calls{"snapshot", kRepaintNotes})) << y;
  }
  EXPECT_EQ(CountEvents(*song, 0), NOTES_PER_TRACK);
}

}  // namespace
}  // namespace zym::test
