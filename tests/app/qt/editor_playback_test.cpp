// The player bar, the play keys and the commands refused during playback.
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "app/commands/command_ids.h"
#include "editor_fixture.h"

namespace zym::app::test {
namespace {

// Play blocks what would change the song but leaves view and track commands working. The event
// comparison and the title without a star together show that the edit, New and Undo were refused.
TEST_F(EditorTest, PlayRefusesEditsButZoomsAndStops) {
  Start(DemoSongPath());
  // A copy taken before playing, so the comparison below is against the untouched song.
  const auto before = zym::test::Events(editor->Song(), 0);
  QTest::mouseClick(editor->PlayerBar().Button(1002), Qt::LeftButton);
  ASSERT_TRUE(editor->Playing());
  EXPECT_FALSE(editor->Menu().TopMenus()[0]->menuAction()->isEnabled());
  EXPECT_FALSE(editor->Window().acceptDrops());

  Edit();
  editor->Dispatch(cmd::kNew);
  editor->Dispatch(cmd::kUndoKey);  // Undo
  EXPECT_EQ(zym::test::Events(editor->Song(), 0), before);
  EXPECT_EQ(Title(), "demo.zym - Zymbala 3");
  editor->Dispatch(cmd::kZoomOutKey);  // F8 still zooms
  EXPECT_LT(editor->View().note_width, 16);
  // Track commands count from 0, so the offset 3 is the fourth track.
  editor->Dispatch(kFirstTrackCommand + 3);  // the track key "4" still chooses the track
  EXPECT_EQ(editor->Song().current_track, 3);

  // The Play command only starts, while TogglePlay flips the state on each call. That is why a
  // second Play leaves the song playing and the toggle after it stops it.
  editor->PlayerCommand(1002);  // Play while playing changes nothing
  EXPECT_TRUE(editor->Playing());
  editor->TogglePlay();  // F5
  EXPECT_FALSE(editor->Playing());
  EXPECT_TRUE(editor->Menu().TopMenus()[0]->menuAction()->isEnabled());
  EXPECT_TRUE(editor->Window().acceptDrops());
  editor->TogglePlay();
  EXPECT_TRUE(editor->Playing());
  editor->TogglePlay();
}

TEST_F(EditorTest, PlayStartsAtTheViewsLeftEdge) {
  Start(DemoSongPath());
  editor->View().SetLeftStep(64);
  editor->PlayerCommand(1002);
  EXPECT_EQ(editor->Engine().PlayPosition(), 64);
  editor->PlayerCommand(1003);
}

// Both the view and the numbers on the bar are moved away from 0 first; otherwise the zeros
// expected after the rewind would prove nothing.
TEST_F(EditorTest, StartStopsAndRewinds) {
  Start(DemoSongPath());
  editor->View().SetLeftStep(40);
  editor->PlayerCommand(1002);
  editor->ShowPlayerPosition(3, 5);
  editor->PlayerCommand(1017);
  EXPECT_FALSE(editor->Playing());
  EXPECT_EQ(editor->View().left_step, 0);
  EXPECT_EQ(editor->Engine().PlayPosition(), 0);
  EXPECT_EQ(editor->PlayerBar().MeasureText(), "0");
  EXPECT_EQ(editor->PlayerBar().StepText(), "0");
}

// The measure commands go to measure boundaries instead of adding a measure's length. With 16
// steps to a measure, the left edge goes 0, 1, 16, 15 and back to 0.
TEST_F(EditorTest, ViewMovesByStepAndMeasure) {
  Start(DemoSongPath());
  const int32_t measure = editor->View().MeasureSteps();
  // With one step to a measure, the step and measure commands could not be told apart.
  ASSERT_GT(measure, 1);
  editor->PlayerCommand(1216);
  EXPECT_EQ(editor->View().left_step, 1);
  EXPECT_EQ(editor->Engine().PlayPosition(), 1) << "while stopped the play position follows";
  editor->PlayerCommand(1044);
  EXPECT_EQ(editor->View().left_step, measure);
  editor->PlayerCommand(1215);
  EXPECT_EQ(editor->View().left_step, measure - 1);
  editor->PlayerCommand(1041);
  EXPECT_EQ(editor->View().left_step, 0);
  // During playback only the view moves.
  editor->PlayerCommand(1002);
  editor->PlayerCommand(1044);
  EXPECT_EQ(editor->View().left_step, measure);
  EXPECT_EQ(editor->Engine().PlayPosition(), 0);
  editor->PlayerCommand(1003);
}

// Unlike New, which playback refuses, a recent entry ends playback and loads its song. The first
// entry is the demo song itself, so the title stays the same and the event count shows that a song
// is loaded.
TEST_F(EditorTest, ARecentEntryDuringPlaybackStopsPlayingFirst) {
  Start(DemoSongPath());
  editor->PlayerCommand(1002);
  editor->Dispatch(kFirstRecentCommand);
  EXPECT_FALSE(editor->Playing());
  EXPECT_EQ(Title(), "demo.zym - Zymbala 3");
  EXPECT_GT(EventCount(0), 0);
}

TEST_F(EditorTest, MuteKeysToggleTheTrackFlag) {
  Start();
  editor->Dispatch(kFirstMuteCommand + 9);  // Shift+W
  // Counted from 0 like the command offset, so 9 is the tenth track.
  EXPECT_EQ(editor->Song().muted[9].load(), 1);
  editor->Dispatch(kFirstMuteCommand + 9);
  EXPECT_EQ(editor->Song().muted[9].load(), 0);
}

// Only releases are sent, without a press before them, so the track change has to hang on the
// release. The step wraps round: going back from track 0 gives 15.
TEST_F(EditorTest, ExtraMouseButtonsStepTheCurrentTrackRound) {
  Start();
  QWidget* score = editor->Window().Score();
  QTest::mouseRelease(score, Qt::ForwardButton);  // the second: the previous track
  EXPECT_EQ(editor->Song().current_track, 15) << "from the first track back to the last";
  QTest::mouseRelease(score, Qt::BackButton);  // the first: the next track
  EXPECT_EQ(editor->Song().current_track, 0);
  QTest::mouseRelease(score, Qt::BackButton);
  EXPECT_EQ(editor->Song().current_track, 1);
  editor->PlayerCommand(ui::kPlayerPlay);
  QTest::mouseRelease(score, Qt::BackButton);
  EXPECT_EQ(editor->Song().current_track, 2) << "as the track keys, also during playback";
  editor->PlayerCommand(ui::kPlayerStop);
}

TEST_F(EditorTest, TheBarIsDraggedByItsBody) {
  Start();
  ui::PlayerBar& bar = editor->PlayerBar();
  bar.move(100, 100);
  bar.show();
  const QPoint from(5, 5);
  QTest::mousePress(&bar, Qt::LeftButton, {}, from);
  // Built by hand so that it reports the left button as held during the move and carries a
  // matching global position. The offset of 30 and 20 takes the bar from 100, 100 to 130, 120.
  QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(30, 20)),
                   QPointF(bar.mapToGlobal(from + QPoint(30, 20))), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&bar, &move);
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, from + QPoint(30, 20));
  EXPECT_EQ(bar.pos(), QPoint(130, 120));
}

}  // namespace
}  // namespace zym::app::test

namespace zym::app::test {
namespace {

// An editor whose sound runs on the silent sink's own thread, as without a device: the thread
// sanitizer then sees the audio thread and the UI meet.
class SilentSinkEditor : public EditorTest {};

TEST_F(SilentSinkEditor, WithoutASoundDevicePlaybackRunsSilentlyAndSaysSoOnce) {
  StartWithSilentSink();
  ASSERT_FALSE(editor->HasSoundDevice());
  editor->PlayerCommand(1002);
  EXPECT_TRUE(editor->Playing());
  EXPECT_EQ(editor->Window().InfoLine(), "No sound device: playing silently.");
  // The silent sink still advances the song.
  for (int i = 0; i < 200 && editor->Engine().HeardStep() < 1; ++i) QTest::qWait(10);
  // The loop above waits at most 200 times 10 ms, about two seconds, and ends as soon as step 1
  // has been heard.
  EXPECT_GE(editor->Engine().HeardStep(), 1);
  editor->PlayerCommand(1003);
  // Emptied so that the check after the second Play can tell a repeated message from the one left
  // over.
  editor->Window().SetInfoLine({});
  editor->PlayerCommand(1002);
  EXPECT_TRUE(editor->Window().InfoLine().isEmpty());
  editor->PlayerCommand(1003);
}

// Each round changes state that the sound thread may be using at that moment. Over 20 rounds the
// mutes of tracks 0 to 3 are toggled twice, as the offset wraps at 16, and zooming out and in
// alternate.
TEST_F(SilentSinkEditor, TheUiKeepsWorkingWhileTheSoundThreadPlays) {
  StartWithSilentSink();
  editor->PlayerCommand(1002);
  ASSERT_TRUE(editor->Playing());
  // What a user does while the loop plays: mutes, track changes, zoom, stops and starts.
  for (int round = 0; round < 20; ++round) {
    editor->Dispatch(kFirstMuteCommand + round % 16);  // Shift+track: mute
    editor->Dispatch(kFirstTrackCommand + round % 8);  // a track key
    editor->Dispatch(round % 2 ? cmd::kZoomIn : cmd::kZoomOut);
    // True in rounds 4, 9, 14 and 19. Playback is started again each time, so the song is still
    // playing when the loop ends.
    if (round % 5 == 4) {
      editor->PlayerCommand(1003);  // Stop
      editor->Dispatch(cmd::kStopAllNotes);
      editor->PlayerCommand(1002);
    }
    // Lets the event loop run between rounds and gives the sound thread time to overlap with the
    // commands.
    QTest::qWait(5);
  }
  // Waits for progress with a limit of about two seconds, so a stalled sound thread fails the
  // check below instead of hanging the test.
  for (int i = 0; i < 200 && editor->Engine().HeardStep() < 1; ++i) QTest::qWait(10);
  EXPECT_GE(editor->Engine().HeardStep(), 1);
  editor->PlayerCommand(1003);
  EXPECT_FALSE(editor->Playing());
}

}  // namespace
}  // namespace zym::app::test
