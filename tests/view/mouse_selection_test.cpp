// Mouse editing on a 640 x 480 score: right presses, selections, the key column and the lane
// labels, and the presses that must change nothing.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "mouse_editing_fixture.h"

namespace zym::test {
namespace {

// The table cases print by their names.
using ::zym::test::PrintTo;

// --- Right presses ---

struct RightCase {
  // One row of the right-press table: where the pointer goes, then the host calls in their order,
  // the notes left on track 0 and the current track afterwards.
  const char* name;
  int32_t step;  // the pointer's x is that step's column, or `x` when set
  int32_t y;
  Calls want_calls;
  std::vector<Short> want_track0;
  int want_current;
  int32_t x = -1;
};

// Runs the right-press table. The two notes on track 0 give a removal something to keep as well as
// something to delete, and track 3 holds a note that a press can pick.
class MouseRightPress : public MouseEditingTest, public ::testing::WithParamInterface<RightCase> {
 protected:
  // Track 0: notes at 4 and 30; track 3: one note; a selection.
  void SetUp() override {
    MouseEditingTest::SetUp();
    AppendEvent(*song, 0, 4, 60, 2);
    AppendEvent(*song, 0, 30, 60, 1);
    AppendEvent(*song, 3, 10, 62, 4);
    // The drag is ended at once, so the right presses meet a selection at rest and not one that is
    // still being dragged.
    BeginSelection(selection, *song, 64, 0, TrackScope::kOneTrack);
    EndSelectionDrag(selection);
  }
};

// Notes are written as step, key, length. The second list is what remains of track 0 once the note
// at step 4 has gone.
const std::vector<Short> kTrack0 = {{4, 60, 2}, {30, 60, 1}};
const std::vector<Short> kTrack0Without4 = {{30, 60, 1}};

// The table shows one order of calls: the snapshot is taken before the press is resolved, and
// "cancel" follows where the press ends up only picking a track or finding nothing to remove. A
// removal keeps its snapshot. So do the volume, selection, key column and between-bands cases,
// although track 0 keeps both its notes there.
TEST_P(MouseRightPress, RemovesSelectsOrKeepsItsSnapshot) {
  const RightCase& c = GetParam();
  // A case that leaves x at -1 points at its step's column. KeyColumn has to give x itself, since
  // the keys lie left of x = 64, where the columns of steps begin.
  Right(c.x >= 0 ? c.x : X(c.step), c.y);
  EXPECT_EQ(host.calls, c.want_calls);
  EXPECT_EQ(Notes(*song, 0), c.want_track0);
  EXPECT_EQ(song->current_track, c.want_current);
  // Track 3's note must survive every case, even the press that lands on it: picking changes the
  // current track and deletes nothing.
  EXPECT_EQ(Notes(*song, 3), (std::vector<Short>{{10, 62, 4}}));
}

// The middle of the rows of keys 60 and 62 (the view shows key 62 at the top).
const int32_t kYKey60 = (95 - 60 - 33) * 12 + 6;
// A key's row is 95 - key - 33, with 33 the first row in view; rows are 12 px high and 6 reaches
// the middle. Key 60 gives 2 * 12 + 6 = 30, key 62 gives 0 * 12 + 6 = 6.
const int32_t kYKey62 = (95 - 62 - 33) * 12 + 6;

// The steps are chosen against the notes of SetUp. Step 11 is inside track 3's note, which covers
// 10 to 13. Step 5 is the second and last step of the note at 4. Step 20 has the event at 30 after
// it, while step 31 has none. The distances from 480 are measured up from the bottom edge, where
// the lanes lie.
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

// Track 9 is not one of the eight melody tracks, so with track 0 current its note cannot be
// picked. Step 17 is inside that note, which covers 16 to 19, yet the press ends like one on an
// empty cell.
TEST_F(MouseEditingTest, RightPressIgnoresTheOtherGroupsNotes) {
  AppendEvent(*song, 9, 16, 50, 4);
  Right(X(17), YKey(50));
  EXPECT_EQ(host.calls, (Calls{"snapshot", "cancel", kRepaintNotes}));
  EXPECT_EQ(song->current_track, 0);
  EXPECT_EQ(Notes(*song, 9), (std::vector<Short>{{16, 50, 4}}));
}

TEST_F(MouseEditingTest, RightSelectionPressClearsTheSelection) {
  // The drag is left open here, unlike in MouseRightPress, so the press has to end the drag as
  // well as drop the selection.
  BeginSelection(selection, *song, 64, 2, TrackScope::kOneTrack);
  Right(X(4), kYSelection);
  EXPECT_FALSE(selection.Active());
  EXPECT_FALSE(selection.Dragging());
}

// --- Selection presses ---

struct UnitCase {
  // One way to hold the keys during a press. Alt and the menu key travel in the pointer state,
  // Ctrl and Shift in the mouse flags, so the two kinds are set apart.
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
  // The press at step 21 is rounded out to the unit's bounds: 21 / 4 = 5 gives the beat 20 to 23,
  // and 21 / 16 = 1 gives the measure 16 to 31. With no unit key held the range is the one step.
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
  // After a selection press the last cell holds the pointer's pixel position, not a step and a
  // value as the names suggest.
  EXPECT_EQ(mouse.LastCellStep(), X(21));
  EXPECT_EQ(mouse.LastCellValue(), kYSelection);
}

// AltBeforeMenuKey holds both unit keys and expects the beat, so Alt has precedence. Ctrl leaves
// the range alone and widens the selection to all tracks.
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

// The beat under the press stays in the range and the pointer's beat is added on either side. Alt
// at step 5 anchors 4 to 7; step 1 adds 0 to 3, giving 0 to 7; step 10 adds 8 to 11 and drops the
// earlier beat, giving 4 to 11.
TEST_F(MouseEditingTest, SelectionDragFollowsTheButton) {
  PointerState alt;
  alt.alt = true;
  Left(X(5), kYSelection, 0, alt);
  Move(X(1), YKey(60));  // anywhere: the drag owns the move
  EXPECT_EQ(std::pair(selection.first_step, selection.last_step), std::pair(0, 7));
  Move(X(10), YPan(3));
  EXPECT_EQ(std::pair(selection.first_step, selection.last_step), std::pair(4, 11));
  // The two moves crossed the note area and the pan lane; a drag that began in the selection row
  // must not write there.
  EXPECT_TRUE(Events(*song, 0).empty());
  mouse.LeftRelease();
  EXPECT_FALSE(selection.Dragging());
  // With the button up, a move over the row no longer extends the range, so its end stays at 11.
  Move(X(14), kYSelection);
  EXPECT_EQ(selection.last_step, 11);
}

// Starting from 8 to 12, Shift at 3 is 5 steps from the start and 9 from the end, so the start
// moves. Shift at 20 is then 17 from the start and 8 from the end, so the end moves.
TEST_F(MouseEditingTest, ShiftPressMovesTheNearerEnd) {
  Left(X(8), kYSelection);
  Move(X(12), kYSelection);
  mouse.LeftRelease();
  Left(X(3), kYSelection, kMouseShift);
  EXPECT_EQ(std::pair(selection.first_step, selection.last_step), std::pair(3, 12));
  Left(X(20), kYSelection, kMouseShift);
  EXPECT_EQ(std::pair(selection.first_step, selection.last_step), std::pair(3, 20));
  // No release comes after the Shift press, so this shows that such a press adjusts the range
  // without opening a drag.
  EXPECT_FALSE(selection.Dragging());
}

struct TabCase {
  const char* name;
  int32_t x;
  int32_t y;
};

class MouseTabPress : public MouseEditingTest, public ::testing::WithParamInterface<TabCase> {};

// While Tab is held, a left press selects the step under the pointer whatever band it is in. No
// event may appear and no snapshot may be taken, because the song itself does not change.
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

// The x values are the left edges of their columns, so 64 + 7 * 16 is already step 7 and not the
// end of step 6.
INSTANTIATE_TEST_SUITE_P(Mouse, MouseTabPress,
                         ::testing::Values(TabCase{"NoteArea", 64 + 7 * 16, 30},
                                           TabCase{"PanBand", 64 + 9 * 16, 480 - 120},
                                           TabCase{"VolumeBand", 64 + 2 * 16, 480 - 45},
                                           TabCase{"SelectionRowItself", 64 + 5 * 16, 480 - 4}),
                         [](const auto& test) { return std::string(test.param.name); });

// The pointer is on the start of the current track's own note, where a right press without Tab
// would remove it. Tab turns the same press into one that clears the selection.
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

// The pointer is at step 12, but the range becomes the whole note, 10 to 10 + 4 - 1 = 13. The
// selection goes to track 3 while the current track stays 0, unlike with a right press; Ctrl again
// means all tracks.
TEST_F(MouseEditingTest, MiddlePressSelectsTheNoteUnderThePointer) {
  AppendEvent(*song, 3, 10, 62, 4);
  Point(X(12), YKey(62));
  mouse.MiddlePress(kMouseCtrl);
  EXPECT_EQ(selection.track, 3);
  EXPECT_EQ(std::pair(selection.first_step, selection.last_step), std::pair(10, 13));
  EXPECT_TRUE(selection.all_tracks);
  EXPECT_EQ(song->current_track, 0);

  // This press has no note to find, and it must leave the earlier selection standing instead of
  // clearing it.
  Point(X(12), YPan(4));  // not the note area
  mouse.MiddlePress(0);
  EXPECT_EQ(selection.track, 3);
}

// --- The key column ---

TEST_F(MouseEditingTest, KeyColumnPreviewsKeysButNotTheRowsBelowKey0) {
  Left(10, YKey(60));
  EXPECT_EQ(song_calls.calls, (Calls{"preview 0 60 1000 320"}));
  // At offset 70, y = 318 is row 26, and 95 - 26 - 70 = -1, which is no key. That row is still
  // above the pan lane, so the bounds of the note area alone would not stop the press.
  view.row_offset = 70;  // key 0 is the row at y = 300
  Left(10, 306);
  Left(10, 318);
  EXPECT_EQ(song_calls.calls, (Calls{"preview 0 60 1000 320", "preview 0 0 1000 320"}));
  EXPECT_TRUE(host.calls.empty());
  // A press on the keys opens no drag over the cells, so there is no last cell to record.
  EXPECT_EQ(mouse.LastCellStep(), kUnsetPosition);
}

// The same row below key 0, now pressed at a step's column: it is refused before a snapshot is
// taken.
TEST_F(MouseEditingTest, NotePressBelowKey0IsIgnored) {
  view.row_offset = 70;
  Left(X(3), 318);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_TRUE(Events(*song, 0).empty());
  EXPECT_EQ(mouse.LastCellStep(), kUnsetPosition);
}

// One lane label: where it is pressed, the rectangle the host is asked to repaint as x, y, width
// and height, and the place of its lit picture.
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
  // The last call is compared, not the whole list, because the Select label also records
  // "always-current" before its repaint.
  EXPECT_EQ(host.calls.back(), c.want_repaint);
  EXPECT_TRUE(Shows(0, c.lit_y, kNoteSlot, 0, c.lit_from, 64, c.lit_rows));
  Left(20, c.y);
  // The second press must restore the plain picture over the full height of 160, so a neighbouring
  // label that was lit by mistake would show here too.
  EXPECT_TRUE(Shows(0, kH - 160, kPanSlot, 0, 0, 64, 160));
  EXPECT_FALSE(renderer.pan_label_lit || renderer.volume_label_lit ||
               renderer.prefs.always_select_current);
  EXPECT_EQ(mouse.LastCellStep(), kUnsetPosition);
}

// At height 480 the labels start at 480 - 160 = 320, 480 - 88 = 392 and 480 - 16 = 464. Their
// heights 72, 72 and 16 fill the 160 px column.
INSTANTIATE_TEST_SUITE_P(
    Mouse, MouseLaneLabel,
    ::testing::Values(LabelCase{"Pan", kH - 120, "repaint 0 320 64 72", kH - 160, 224, 72},
                      LabelCase{"Volume", kH - 50, "repaint 0 392 64 72", kH - 88, 296, 72},
                      // "Select" turns on Always Select Current Track and reads "Current".
                      LabelCase{"Select", kH - 3, "repaint 0 464 64 16", kH - 16, 208, 16}),
    [](const auto& test) { return std::string(test.param.name); });

// The host hears of the preference before the repaint is asked for, and the selection's own copy
// of the setting must follow, not just the renderer's.
TEST_F(MouseEditingTest, SelectLabelGoesThroughThePreference) {
  Left(20, kH - 10);
  EXPECT_EQ(host.calls, (Calls{"always-current", "repaint 0 464 64 16"}));
  EXPECT_TRUE(selection.prefs.always_current_track);
}

// --- Refusals and failures ---

struct IgnoredCase {
  // One press or move that must be refused. The action is a plain function, so that a single test
  // body can serve different buttons.
  const char* name;
  std::function<void(MouseEditing&)> act;
  int32_t x;
  int32_t y;
  bool playing;
};

class MouseIgnored : public MouseEditingTest, public ::testing::WithParamInterface<IgnoredCase> {};

// The song holds real targets, such as the note at step 4 for a right press and track 3's note for
// a middle press. A missing guard would therefore show as a lost note, a moved selection, a
// changed track, or a call to the host or the song.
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
// A move with a button flag set but no press before it, which is how a drag looks when its press
// was refused or landed elsewhere.
void LeftDrag(MouseEditing& m) {
  m.PointerMove(kMouseLeft);
}
void RightDrag(MouseEditing& m) {
  m.PointerMove(kMouseRight);
}

// While playing, presses in the lanes, the notes, the selection row and the key column are
// refused, and so is a key's preview. The other cases run with playback stopped, so it is the
// position or the absent gesture that must turn them away.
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

// Playback blocks moves but not releases; otherwise a drag begun before it could never be closed.
// The move to 9 makes the length 9 - 4 + 1 = 6, and the move to 12 is ignored. The release then
// cuts the note to 6 - 4 = 2 steps, up to the next note.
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
  // The filler events begin at step 1000, so a press at step 5 finds nothing to alter and needs a
  // new event, for which there is no room.
  for (int i = 0; i < NOTES_PER_TRACK; ++i) AppendEvent(*song, 0, 1000 + i, NO_CHANGE, 1, 100);
  Left(X(5), YKey(60));
  EXPECT_EQ(host.calls, (Calls{"snapshot", "cancel", kRepaintNotes}));
  // The cancelled snapshot must not leave an undo step behind for a note that was never added.
  EXPECT_EQ(song->history.can_undo, 0);
  for (int32_t y : {YPan(3), YVolume(100)}) {
    host.calls.clear();
    Left(X(5), y);
    // The release ends the stroke, so the next lane's press starts afresh with its own snapshot.
    mouse.LeftRelease();
    EXPECT_EQ(host.calls, (Calls{"snapshot", kRepaintNotes})) << y;
  }
  EXPECT_EQ(CountEvents(*song, 0), NOTES_PER_TRACK);
}

}  // namespace
}  // namespace zym::test
