// "Edit While Playing": which commands and gestures change the song during playback with the
// preference on, which stay refused, and that every change reaches the sequencer.
#include <QMenu>
#include <QTest>
#include <functional>

#include "app/commands/command_ids.h"
#include "core/edit_history.h"
#include "editor_fixture.h"

namespace zym::app::test {
namespace {

// Runs a real editor through playback with the EditWhilePlaying setting on or off and checks which
// changes get into the song. StartEditing writes the settings file and then starts the editor on
// the demo song; the tests start playback with PlayerCommand(1002) and stop it with 1003. Changes
// come in as score clicks built by Cell and Click, or as dispatched commands. Refused changes are
// judged by comparing events or song.info with a copy taken earlier, and accepted ones also by
// SequencerHasTheSong.
class EditWhilePlayingEditor : public EditorTest {
 protected:
  void StartEditing(bool on = true) {
    // The settings must be on disk before Start, which builds the editor with this file's path.
    WriteSettings(on ? "[WINDOW]\nEditWhilePlaying=1\n" : "[WINDOW]\nEditWhilePlaying=0\n");
    Start(DemoSongPath());
  }
  // The middle of a step's cell on a key's row, in score coordinates.
  QPoint Cell(int32_t step, int key) const {
    // Half a cell is added both ways so the point lies inside the cell and not on its border; a
    // note_width of 4 adds 2. The point depends on the current view, so it names another step once
    // the view has scrolled.
    const ScoreView& v = editor->View();
    return {static_cast<int>(v.XAtStep(step)) + v.note_width / 2,
            static_cast<int>(v.YAtKey(key)) + ROW_HEIGHT / 2};
  }
  void Click(QPoint at) {
    // Press and release at one point make a complete click. The test that needs the button held
    // calls the two halves itself.
    editor->ScoreMousePress(Qt::LeftButton, at, kMouseLeft, false);
    editor->ScoreMouseRelease(Qt::LeftButton, at);
  }
  // Whether the sequencer has every change: a further publication finds nothing new.
  bool SequencerHasTheSong() { return !editor->Engine().PublishSongIfChanged(editor->Song()); }
};

TEST_F(EditWhilePlayingEditor, PreferenceIsAMenuItemStoredInWindowOffByDefault) {
  // No settings file is written first, so the unchecked item below is the built-in default.
  Start(DemoSongPath());
  QAction* item = editor->Menu().ItemAction(cmd::kEditWhilePlaying);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "  Edit &While Playing");
  EXPECT_FALSE(item->isChecked());
  editor->Dispatch(cmd::kEditWhilePlaying);
  EXPECT_TRUE(item->isChecked());
  editor->RequestExit();
  EXPECT_NE(ReadText(SettingsFile()).find("EditWhilePlaying=1"), std::string::npos);
}

TEST_F(EditWhilePlayingEditor, OffTheClickDuringPlaybackChangesNothing) {
  StartEditing(false);
  const auto before = zym::test::Events(editor->Song(), 0);
  editor->PlayerCommand(1002);
  ASSERT_TRUE(editor->Playing());
  EXPECT_FALSE(editor->Engine().PlaysCopies());
  // A gesture and a menu command are both tried, since each reaches the song by its own way in.
  Click(Cell(editor->View().left_step + 3, 50));
  Edit();
  EXPECT_EQ(zym::test::Events(editor->Song(), 0), before);
  EXPECT_EQ(Title(), "demo.zym - Zymbala 3");
  editor->PlayerCommand(1003);
}

TEST_F(EditWhilePlayingEditor, OnEditsUndoAndClicksReachTheSequencer) {
  StartEditing();
  const auto before = zym::test::Events(editor->Song(), 0);
  editor->PlayerCommand(1002);
  ASSERT_TRUE(editor->Playing());
  EXPECT_TRUE(editor->Engine().PlaysCopies());
  EXPECT_TRUE(editor->Menu().TopMenus()[1]->menuAction()->isEnabled()) << "Edit stays open";

  Edit();  // Transpose up, from the Operations menu
  EXPECT_NE(zym::test::Events(editor->Song(), 0), before);
  // This is checked after each change, because the check itself publishes whatever was still
  // pending and a single check at the end could not tell which change was left behind.
  EXPECT_TRUE(SequencerHasTheSong());
  editor->Dispatch(cmd::kUndoKey);  // Ctrl+Z
  EXPECT_EQ(zym::test::Events(editor->Song(), 0), before);
  EXPECT_TRUE(SequencerHasTheSong());

  // Counting from left_step keeps the clicked cell inside the visible part of the score.
  const int32_t step = editor->View().left_step + 3;
  Click(Cell(step, 50));
  EXPECT_NE(EventAt(editor->Song(), 0, step), kNone);
  EXPECT_EQ(Title(), "demo.zym* - Zymbala 3");
  EXPECT_TRUE(SequencerHasTheSong());
  EXPECT_TRUE(editor->Playing());
  editor->PlayerCommand(1003);
}

TEST_F(EditWhilePlayingEditor, OnTheFilesSongDialogsAndVoiceRebuildsStayRefused) {
  StartEditing();
  SongData& song = editor->Song();
  editor->PlayerCommand(1002);
  const auto before = zym::test::Events(song, 0);
  const SongInfo info = song.info;
  // The scripted dialogs and messages would record anything shown, so the empty lists below mean
  // that these commands stop before asking anything. The stretch is here because it changes
  // song.info.wait.
  for (int command : {cmd::kNew, cmd::kSongPropertiesKey, cmd::kInstrumentsKey,
                      cmd::kDefaultPanVolumeKey, cmd::kSwapTracksDialog, range_cmd::kStretchTwice})
    editor->Dispatch(command);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(zym::test::Events(song, 0), before);
  EXPECT_EQ(song.info, info);
  editor->PlayerCommand(1003);
}

// One rule for a step of the history that would rebuild voices or change the tempo: refused
// while playing, both ways, and taken once stopped; a step over notes only is taken while
// playing.
TEST_F(EditWhilePlayingEditor, HistoryStepsThatRebuildVoicesOrChangeTheTempoWaitForTheStop) {
  struct Case {
    const char* name;
    std::function<void(SongData&)> change;
  };
  const Case cases[] = {
      {"instrument", [](SongData& s) { ++s.Track(0).instrument; }},
      {"drum instrument", [](SongData& s) { ++s.Track(kMelodyTracks).instrument; }},
      {"pipi", [](SongData& s) { s.Track(1).pipi ^= 1; }},
      {"tempo", [](SongData& s) { s.info.wait += 10; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The old editor must go first: assigning a new one in Start would build it while the old one
    // is still alive.
    editor.reset();
    StartEditing();
    SongData& song = editor->Song();
    // The snapshot comes before the direct change, so undo has the earlier state to return to. For
    // the tempo case, a wait of W becomes W + 10 and undo brings back W.
    TakeSnapshot(song);
    c.change(song);
    const SongInfo changed = song.info;
    editor->PlayerCommand(1002);
    editor->Dispatch(cmd::kUndoKey);  // Ctrl+Z
    EXPECT_EQ(song.info, changed) << "undo refused while playing";
    editor->PlayerCommand(1003);
    editor->Dispatch(cmd::kUndoKey);
    // This state, taken while stopped, is what the refused redo must leave in place after playback
    // starts again.
    const SongInfo undone = song.info;
    EXPECT_NE(undone, changed) << "taken once stopped";
    editor->PlayerCommand(1002);
    editor->Dispatch(cmd::kRedo);
    EXPECT_EQ(song.info, undone) << "redo refused while playing";
    editor->PlayerCommand(1003);
    editor->Dispatch(cmd::kRedo);
    EXPECT_EQ(song.info, changed) << "taken once stopped";
  }
}

TEST_F(EditWhilePlayingEditor, HistoryStepOverNotesIsTakenBothWaysWhilePlaying) {
  StartEditing();
  SongData& song = editor->Song();
  const auto before = zym::test::Events(song, 0);
  editor->PlayerCommand(1002);
  Edit();  // Transpose up
  const auto edited = zym::test::Events(song, 0);
  // Without a real difference here, the undo and redo comparisons below would hold even if neither
  // command did anything.
  ASSERT_NE(edited, before);
  editor->Dispatch(cmd::kUndoKey);
  EXPECT_EQ(zym::test::Events(song, 0), before);
  editor->Dispatch(cmd::kRedo);
  EXPECT_EQ(zym::test::Events(song, 0), edited);
  EXPECT_TRUE(SequencerHasTheSong());
  editor->PlayerCommand(1003);
}

// The view follows the play position, except while a button is held over the score.
TEST_F(EditWhilePlayingEditor, FollowingPausesWhileAButtonIsHeld) {
  // StartEditing is not used here because it would overwrite these settings and start the editor
  // with SoundOutput::kNone.
  WriteSettings("[WINDOW]\nEditWhilePlaying=1\nSmoothScroll=1\n");
  StartWithSilentSink();
  editor->PlayerCommand(1002);
  ASSERT_TRUE(editor->Playing());
  const QPoint at = Cell(editor->View().left_step + 2, 50);
  editor->ScoreMousePress(Qt::LeftButton, at, kMouseLeft, false);
  const int32_t held_at = editor->View().left_step;
  // Waits until the heard step has moved on by the given count, such as from 5 to 9 for 4 steps,
  // and polls playback by hand in between. It gives up after 300 rounds of 10 ms, about 3 seconds,
  // so a stalled sink cannot hang the test.
  const auto wait_steps = [&](int32_t steps) {
    const int32_t from = editor->Engine().HeardStep();
    for (int i = 0; i < 300 && editor->Engine().HeardStep() < from + steps; ++i) {
      QTest::qWait(10);
      editor->PollPlayback();
    }
  };
  wait_steps(4);
  EXPECT_EQ(editor->View().left_step, held_at);
  editor->ScoreMouseRelease(Qt::LeftButton, at);
  wait_steps(2);
  EXPECT_NE(editor->View().left_step, held_at);
  editor->PlayerCommand(1003);
  // The click was aimed at left_step + 2 before the view moved on, so the note is looked up from
  // held_at and not from the current view.
  EXPECT_NE(EventAt(editor->Song(), 0, held_at + 2), kNone) << "the click placed its note";
}

}  // namespace
}  // namespace zym::app::test
