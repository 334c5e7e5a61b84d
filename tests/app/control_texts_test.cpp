/*
 * Checks the words the program uses for its controls, keys, score and piano keys, and when the
 * hint for a new song appears. The tool window tests read whole lists from ToolWindowTexts, and
 * the score tests fill a ScoreState by hand and compare the full sentence. The hint tests call
 * Update in sequence on one FirstHint, whose answer depends on the earlier calls, so their order
 * matters.
 */
#include "app/features/control_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/commands/command_ids.h"
#include "app/features/first_hint.h"
#include "core/note_lists.h"
#include "core/song_data.h"
#include "ui/edit_toolbar_ids.h"
#include "ui/player_bar_ids.h"
#include "ui/track_bar_ids.h"

namespace zym::app {
namespace {

// Searches the window's texts by control id. An id without a text comes back as "(missing)", so
// the caller's comparison fails with readable values instead of dereferencing the end of the list.
ControlText Find(ToolWindowKind window, int id) {
  const auto texts = ToolWindowTexts(window);
  const auto it =
      std::find_if(texts.begin(), texts.end(), [id](const ControlText& t) { return t.id == id; });
  return it == texts.end() ? ControlText{id, "(missing)", "(missing)"} : *it;
}

TEST(ControlTextsTest, TooltipsSayWhatAControlDoesAndItsKeys) {
  struct Case {
    ToolWindowKind window;
    int id;
    const char* name;
    const char* tooltip;
  };
  // A tooltip is the name followed by the keys in brackets, or the name alone when the control has
  // no key, as with the step back button. Array indexes count from 0 while the names count from 1:
  // mute box 2 is track 3. Later tracks go by letters, so index 9 is W and index 15 is I.
  const Case cases[] = {
      {ToolWindowKind::kPlayerBar, ui::kPlayerPlay, "Play", "Play (F5, keypad 0, Alt+Right)"},
      {ToolWindowKind::kPlayerBar, ui::kPlayerStop, "Stop", "Stop (F5, keypad 0)"},
      {ToolWindowKind::kPlayerBar, ui::kPlayerStart, "Stop and go to the start of the song",
       "Stop and go to the start of the song (Alt+Left, Ctrl+Left)"},
      {ToolWindowKind::kPlayerBar, ui::kPlayerStepBack, "Move the view one step left",
       "Move the view one step left"},
      {ToolWindowKind::kTrackBar, ui::kTrackZoomIn, "Zoom in", "Zoom in (F7)"},
      {ToolWindowKind::kTrackBar, ui::kTrackZoomOut, "Zoom out", "Zoom out (F8)"},
      {ToolWindowKind::kTrackBar, ui::kTrackMuteBoxes[2], "Mute track 3", "Mute track 3 (Shift+3)"},
      {ToolWindowKind::kTrackBar, ui::kTrackMuteBoxes[15], "Mute track I",
       "Mute track I (Shift+I)"},
      {ToolWindowKind::kTrackBar, ui::kTrackEditButtons[9], "Edit track W", "Edit track W (W)"},
      {ToolWindowKind::kTrackBar, ui::kTrackInstruments, "Instruments", "Instruments (F1)"},
      {ToolWindowKind::kTrackBar, ui::kTrackSongProperties, "Song properties",
       "Song properties (F2)"},
      {ToolWindowKind::kEditToolbar, ui::kEditCurrentTrackButtons[1],
       "Select 2 measures of the current track",
       "Select 2 measures of the current track (keypad 2)"},
      {ToolWindowKind::kEditToolbar, ui::kEditCurrentTrackButtons[0],
       "Select 1 measure of the current track", "Select 1 measure of the current track (keypad 1)"},
      {ToolWindowKind::kEditToolbar, ui::kEditAllTracksButtons[5],
       "Select 16 measures of all tracks", "Select 16 measures of all tracks (Ctrl+keypad 6)"},
      {ToolWindowKind::kEditToolbar, ui::kEditDuplicateButtons[3],
       "Duplicate the selection at the left edge, 4 copies",
       "Duplicate the selection at the left edge, 4 copies (keypad +)"},
      {ToolWindowKind::kEditToolbar, ui::kEditDelete, "Delete the notes of the selection",
       "Delete the notes of the selection (Delete)"},
      {ToolWindowKind::kEditToolbar, ui::kEditInsert, "Insert empty time in place of the selection",
       "Insert empty time in place of the selection (Insert)"},
      {ToolWindowKind::kEditToolbar, ui::kEditHide, "Hide the edit toolbar",
       "Hide the edit toolbar (F9)"},
      // Display fields are named; they have nothing to do, so no tooltip.
      {ToolWindowKind::kPlayerBar, ui::kPlayerMeasureField, "Measure played", ""},
      {ToolWindowKind::kTrackBar, ui::kTrackWaitField, "Wait, milliseconds a step", ""},
  };
  for (const Case& c : cases) {
    // Adds the control's name to a failure message, as both checks below serve all the rows.
    SCOPED_TRACE(c.name);
    const ControlText text = Find(c.window, c.id);
    EXPECT_EQ(text.name, c.name);
    EXPECT_EQ(text.tooltip, c.tooltip);
  }
}

TEST(ControlTextsTest, EveryControlOfAWindowHasOneDistinctName) {
  struct Case {
    ToolWindowKind window;
    size_t controls;
  };
  // Player: 7 buttons and 2 fields; track bar: 16 edit buttons, 16 boxes, 8 more buttons and
  // 2 fields; edit toolbar: 12 measure buttons, 4 duplicates, 4 more buttons and 2 lines.
  const Case cases[] = {{ToolWindowKind::kPlayerBar, 9},
                        {ToolWindowKind::kTrackBar, 42},
                        {ToolWindowKind::kEditToolbar, 22}};
  for (const Case& c : cases) {
    const auto texts = ToolWindowTexts(c.window);
    // The loop below sees only the texts that exist; this count is what notices a control left
    // without one, and it has to grow with the window.
    EXPECT_EQ(texts.size(), c.controls);
    for (size_t i = 0; i < texts.size(); ++i) {
      EXPECT_FALSE(texts[i].name.empty()) << texts[i].id;
      // Starting at i + 1 compares each pair once and never a text with itself.
      for (size_t j = i + 1; j < texts.size(); ++j) {
        EXPECT_NE(texts[i].id, texts[j].id);
        EXPECT_NE(texts[i].name, texts[j].name);
      }
    }
  }
}

TEST(ControlTextsTest, KeysReadAsPeopleSayThem) {
  EXPECT_EQ(KeyForPeople("Num+7"), "keypad 7");
  EXPECT_EQ(KeyForPeople("Ctrl+Num+1"), "Ctrl+keypad 1");
  // Only the first plus belongs to the "Num+" prefix; the second is the key itself and must
  // survive.
  EXPECT_EQ(KeyForPeople("Num++"), "keypad +");
  EXPECT_EQ(KeyForPeople("Del"), "Delete");
  EXPECT_EQ(KeyForPeople("Ctrl+Shift+S"), "Ctrl+Shift+S");
  EXPECT_EQ(KeysOf(cmd::kZoomIn), "F7");     // a menu item by its own number
  EXPECT_EQ(KeysOf(cmd::kZoomInKey), "F7");  // and by its key's
  EXPECT_EQ(KeysOf(cmd::kImportMidi), "");   // Import MIDI has no key
}

TEST(ControlTextsTest, TheScoreIsToldByTrackViewZoomAndPlayback) {
  ScoreState state;
  state.track = 10;
  state.left_step = 40;
  state.measure_steps = 16;
  state.note_width = 8;
  // Step 40 in measures of 16 is measure 2 with 8 steps left over, both counted from 0. Track
  // index 10 is told as E.
  EXPECT_EQ(DescribeScore(state), "Track E, view at measure 2 step 8, zoom 8 pixels a step");
  state.playing = true;
  state.played_measure = 5;
  EXPECT_EQ(DescribeScore(state),
            "Track E, view at measure 2 step 8, zoom 8 pixels a step, playing measure 5");
  state.measure_steps = 0;  // a damaged grid divides by nothing
  state.playing = false;
  // A measure length of 0 is taken as 1, so step 40 becomes measure 40 with nothing left over.
  // played_measure is still 5 but goes untold, because playing is off.
  EXPECT_EQ(DescribeScore(state), "Track E, view at measure 40 step 0, zoom 8 pixels a step");

  EXPECT_EQ(TrackAnnouncement(0), "Track 1");
  EXPECT_EQ(TrackAnnouncement(15), "Track I");
  // Keys count 12 to an octave, and the octave told is key / 12 + 1: 45 is 3 * 12 + 9, giving A4,
  // 36 starts the same octave as C4, and 35 is the last key of the one below, B3.
  EXPECT_EQ(PianoKeyAnnouncement(45, 0), "A4 on track 1");
  EXPECT_EQ(PianoKeyAnnouncement(36, 2), "C4 on track 3");
  EXPECT_EQ(PianoKeyAnnouncement(35, 8), "B3 on track Q");
}

// Gives each test a reset song and a hint that has seen no calls yet. The members are initialized
// before the constructor's body runs, so song is already allocated when ResetSong uses it,
// although it is declared further down.
class FirstHintTest : public ::testing::Test {
 protected:
  FirstHintTest() { ResetSong(*song); }
  std::unique_ptr<SongData> song = std::make_unique<SongData>();
  FirstHint hint;
};

TEST_F(FirstHintTest, AFreshUntitledSongShowsItUntilItsFirstNote) {
  // Update returns whether the hint's visibility changed, not whether it is visible; Shown tells
  // that. The same arguments a second time therefore return false while the hint stays up.
  EXPECT_TRUE(hint.Update(*song, /*untitled=*/true, /*modified=*/false));
  EXPECT_TRUE(hint.Shown());
  EXPECT_FALSE(hint.Update(*song, true, false));  // no change, no news

  // A negative result means that no note was put, and the rest of the test would then prove
  // nothing.
  ASSERT_GE(PutNote(*song, 0, 40), 0);
  EXPECT_TRUE(hint.Update(*song, true, true));
  EXPECT_FALSE(hint.Shown());

  // Taking the note back does not bring the hint back: the user knows how by now.
  ResetSong(*song);
  // The song is as empty here as in the last call of this test; the modified flag alone tells an
  // emptied song from a new one.
  EXPECT_FALSE(hint.Update(*song, true, true));
  EXPECT_FALSE(hint.Shown());

  // New: a fresh song again.
  EXPECT_TRUE(hint.Update(*song, true, false));
  EXPECT_TRUE(hint.Shown());
}

TEST_F(FirstHintTest, ASongWithANameOrWithNotesShowsNone) {
  // The hint starts hidden, so staying hidden is no change and Update returns false.
  EXPECT_FALSE(hint.Update(*song, /*untitled=*/false, false));  // an empty song opened
  EXPECT_FALSE(hint.Shown());
  ASSERT_GE(PutNote(*song, 16, 30), 0);
  EXPECT_FALSE(hint.Update(*song, true, false));  // an untitled song recovered with notes
  EXPECT_FALSE(hint.Shown());
}

TEST_F(FirstHintTest, TheHintNamesTheKeysOfTheCommandTable) {
  // The whole sentence is compared, so a change to its wording or to one of the keys it names must
  // be made here as well.
  EXPECT_EQ(FirstHint::Text(),
            "New song: click the score to put a note. F5 plays, F1 instruments, Ctrl+Alt+H help.");
}

}  // namespace
}  // namespace zym::app
