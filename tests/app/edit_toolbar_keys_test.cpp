// The edit toolbar's model beyond its edits: the refusals during playback, the right click,
// the indicators, the keys and the toolbar's visibility.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "edit_toolbar_fixture.h"

namespace zym::app::toolbar_test {
namespace {

// Checks what the toolbar model does around its edits by clicking button ids, sending command
// numbers through the dispatch and right-clicking, then reading what the recording host was asked
// for. A click refused during playback returns 0, yet still refreshes the indicators and hands the
// focus back. The host's call list grows with each step, so a test clears it just before the step
// it measures. Keys arrive by Press, which itself expects the dispatch to accept the command even
// when the model then refuses it.
TEST_F(EditToolbarModelTest, DuringPlaybackOnlyTheIndicatorsAndTheRightClickWork) {
  FillEveryTrack({0, 16, 40});
  view.left_step = 16;
  // Selects steps 16 to 31, so delete, duplicate and the shifts would have something to change if
  // playback did not stop them.
  toolbar.ClickButton(1053);
  const AllEvents before = Snapshot();
  const SelectionRange selected = GetSelection(selection);
  const std::string line = host.line;
  state.preferences[Index(Pref::AlwaysCurrent)] = 0;
  state.preferences[Index(Pref::GridMode)] = 1;
  state.preferences[Index(Pref::DragMode)] = 0;
  host.playing = true;
  host.snapshots = 0;
  std::vector<int> ids(std::begin(ui::kEditCurrentTrackButtons),
                       std::end(ui::kEditCurrentTrackButtons));
  ids.insert(ids.end(), std::begin(ui::kEditAllTracksButtons), std::end(ui::kEditAllTracksButtons));
  ids.insert(ids.end(), std::begin(ui::kEditDuplicateButtons), std::end(ui::kEditDuplicateButtons));
  for (int id : {1072, 1075, 1076, 1073}) ids.push_back(id);
  for (int id : ids) {
    SCOPED_TRACE(id);
    host.calls.clear();
    host.indicators.clear();
    EXPECT_EQ(toolbar.ClickButton(id), 0);
    // No line and no snapshot call: the refusal is silent and comes before the undo snapshot,
    // unlike a duplicate that is refused for want of a range.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"indicators", "focus"}));
    EXPECT_EQ(host.indicators, "|Grid|");
  }
  Press(cmd::kDeleteKey);  // Delete, also refused by the model itself
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(host.snapshots, 0);
  // The measure buttons were refused as well, so the selection made before playback is still
  // there.
  EXPECT_EQ(GetSelection(selection).first_step, selected.first_step);
  EXPECT_EQ(selection.track, selected.track);
  EXPECT_EQ(host.line, line);
  EXPECT_TRUE(host.shown);
  EXPECT_EQ(state.edit_toolbar_visible, 1);

  host.calls.clear();
  toolbar.RightClick();
  EXPECT_FALSE(selection.Active());
  EXPECT_EQ(host.line, "");
  EXPECT_EQ(toolbar.MessageBuffer(), "");
  EXPECT_EQ(host.calls.back(), "redraw");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(EditToolbarModelTest, ARightClickClearsTheLineTheBufferAndTheSelection) {
  view.left_step = 32;
  toolbar.ClickButton(1064);
  ASSERT_TRUE(selection.Active());
  // The right click has to end the drag as well as clear the range, so both Active() and
  // Dragging() are checked below.
  BeginSelection(selection, *song, 200, 40, TrackScope::kOneTrack);  // a drag under way
  host.calls.clear();
  toolbar.RightClick();
  EXPECT_FALSE(selection.Active());
  EXPECT_FALSE(selection.Dragging());
  EXPECT_EQ(host.line, "");
  EXPECT_EQ(toolbar.MessageBuffer(), "");
  EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "redraw"), host.calls.end());
  // With the selection gone, a duplicate asks for a range again.
  EXPECT_EQ(toolbar.ClickButton(1067), 0);
  EXPECT_EQ(host.line, "You must specify a range.");
}

TEST_F(EditToolbarModelTest, IndicatorsShowWhichPreferencesAreOn) {
  struct Case {
    int32_t always, grid, drag;
    const char* shown;
  };
  const Case cases[] = {
      {0, 0, 0, "||"},
      {1, 0, 0, "Current||"},
      {0, 1, 0, "|Grid|"},
      {0, 0, 1, "||Drag"},
      {1, 1, 1, "Current|Grid|Drag"},
      {-1, 0, -1, "Current||Drag"},  // a toggle of 2 stores -1, which is still on
  };
  for (const Case& c : cases) {
    state.preferences[Index(Pref::AlwaysCurrent)] = c.always;
    state.preferences[Index(Pref::GridMode)] = c.grid;
    state.preferences[Index(Pref::DragMode)] = c.drag;
    host.indicators.clear();
    toolbar.ShowModeIndicators();
    EXPECT_EQ(host.indicators, c.shown);
    // Cleared so that the text compared next can only come from the click.
    host.indicators.clear();
    toolbar.ClickButton(1053);  // every command of the window refreshes them
    EXPECT_EQ(host.indicators, c.shown);
  }
}

// Each key presses its button; the message line shows which one ran. The toolbar is hidden
// first: the keys work all the same.
TEST_F(EditToolbarModelTest, TheKeysPressTheirButtonsAlsoWhileTheToolbarIsHidden) {
  Press(cmd::kToggleEditToolbar);
  ASSERT_FALSE(host.shown);
  struct Case {
    int number;
    int count;        // a measure key: the count it selects, else 0
    bool all_tracks;  // with Ctrl
    const char* result;
  };
  const Case cases[] = {
      {40148, 1, false, "Track 1 from measure 0-1"},
      {40152, 2, false, "Track 1 from measure 0-2"},
      {40156, 3, false, "Track 1 from measure 0-3"},
      {40160, 4, false, "Track 1 from measure 0-4"},
      {40164, 8, false, "Track 1 from measure 0-8"},
      {40168, 16, false, "Track 1 from measure 0-16"},
      {40150, 1, true, "All tracks from measure 0-1"},
      {40154, 2, true, "All tracks from measure 0-2"},
      {40158, 3, true, "All tracks from measure 0-3"},
      {40162, 4, true, "All tracks from measure 0-4"},
      {40166, 8, true, "All tracks from measure 0-8"},
      {40170, 16, true, "All tracks from measure 0-16"},
      {40173, 0, false, "Track 1 from measure 0-1 Copied 1 times to measure 0-1 of track 1."},
      {40174, 0, false, "Track 1 from measure 0-1 Copied 2 times to measure 0-1 of track 1."},
      {40175, 0, false, "Track 1 from measure 0-1 Copied 3 times to measure 0-1 of track 1."},
      {40176, 0, false, "Track 1 from measure 0-1 Copied 4 times to measure 0-1 of track 1."},
      {40177, 0, false, "Track 1 from measure 0-1 Deleted."},
      {40180, 0, false, "Track 1 from measure 0-1 Shifted back."},
      {40179, 0, false, "Track 1 from measure 0-1 Deleted and filled."},
  };
  // One note inside measure 0-1 for the copies, the delete and the shifts to work on. The song is
  // not reset between rounds; only the text and the selection are checked.
  AppendEvent(*song, 0, 4, 40, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // A measure key has to make its own selection from nothing. The other keys need a range, so
    // button 1053 selects measure 0-1 first: 40174 then copies it twice to the left edge and
    // reports "Copied 2 times to measure 0-1".
    ClearSelection(selection);
    if (c.count == 0) toolbar.ClickButton(1053);
    Press(c.number);
    EXPECT_EQ(host.line, c.result);
    if (c.count > 0) {
      EXPECT_EQ(selection.last_measure_count, c.count);
      EXPECT_EQ(selection.all_tracks, c.all_tracks);
    }
  }
  // None of the keys brought the toolbar back.
  EXPECT_FALSE(host.shown);
}

TEST_F(EditToolbarModelTest, TheToggleAndTheHideButtonKeepTheFlagAndTheWindowInStep) {
  host.calls.clear();
  Press(cmd::kToggleEditToolbar);
  EXPECT_EQ(state.edit_toolbar_visible, 0);
  Press(cmd::kToggleEditToolbarKey);  // F9
  EXPECT_EQ(state.edit_toolbar_visible, 1);
  // One window call for each toggle, while the flag goes from 1 to 0 and back to 1.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"hide", "show"}));

  host.calls.clear();
  EXPECT_EQ(toolbar.ClickButton(1073), 1);
  EXPECT_EQ(state.edit_toolbar_visible, 0);
  // Hiding ends the click there: no indicators and no focus call follow, unlike a click on a
  // measure button.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"hide"}));
  // The toggle goes by the flag that the hide button cleared, so one press shows the toolbar
  // again.
  Press(cmd::kToggleEditToolbar);
  EXPECT_TRUE(host.shown);
  EXPECT_EQ(state.edit_toolbar_visible, 1);

  host.playing = true;  // the toggle is no button: it works during playback
  Press(cmd::kToggleEditToolbarKey);
  EXPECT_FALSE(host.shown);
  EXPECT_EQ(state.edit_toolbar_visible, 0);

  EXPECT_EQ(toolbar.ClickButton(1234), 0) << "no button of the toolbar";
}

}  // namespace
}  // namespace zym::app::toolbar_test
