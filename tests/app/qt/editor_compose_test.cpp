// Composing in the real window: mouse events on the score, the track bar's controls, the
// keyboard piano's keys, and which keys an open menu keeps.
#include <QCheckBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "app/features/keyboard_piano.h"
#include "app/features/track_bar_model.h"
#include "core/message_table.h"
#include "editor_fixture.h"

namespace zym::app::test {
namespace {

class ComposeTest : public EditorTest {
 protected:
  QWidget* Score() { return editor->Window().Score(); }
  // The middle of a step's cell on a key's row.
  QPoint Cell(int32_t step, int key) const {
    const ScoreView& v = editor->View();
    return {static_cast<int>(v.XAtStep(step)) + v.note_width / 2,
            static_cast<int>(v.YAtKey(key)) + ROW_HEIGHT / 2};
  }
  QPoint VolumeAt(int32_t step, int volume) const {
    const ScoreView& v = editor->View();
    return {static_cast<int>(v.XAtStep(step)) + v.note_width / 2,
            v.client_height - (volume + 80) / 4};
  }
  QPoint SelectionRow(int32_t step) const {
    const ScoreView& v = editor->View();
    return {static_cast<int>(v.XAtStep(step)) + v.note_width / 2, v.client_height - 8};
  }
  struct Ev {
    int pos, key, length, volume;
  };
  std::vector<Ev> Events(int track) const {
    std::vector<Ev> out;
    for (const auto& [pos, key, length, volume, pan] : zym::test::Events(editor->Song(), track))
      out.push_back({pos, key, length, volume});
    return out;
  }
};

TEST_F(ComposeTest, MouseEventsPlaceDrawRemoveAndStroke) {
  StartShown();
  QTest::mouseClick(Score(), Qt::LeftButton, {}, Cell(0, 60));
  ASSERT_EQ(Events(0).size(), 1u);
  EXPECT_EQ(Events(0)[0].key, 60);
  EXPECT_EQ(Events(0)[0].volume, editor->Song().default_volume[0]);
  EXPECT_EQ(Title(), "Untitled* - Zymbala 3");
  EXPECT_TRUE(Enabled(cmd::kUndo)) << "the click can be undone";

  // A drag three steps to the right draws a note of four.
  QTest::mousePress(Score(), Qt::LeftButton, {}, Cell(4, 62));
  QTest::mouseMove(Score(), Cell(7, 62));
  QTest::mouseRelease(Score(), Qt::LeftButton, {}, Cell(7, 62));
  ASSERT_EQ(Events(0).size(), 2u);
  EXPECT_EQ(Events(0)[1].pos, 4);
  EXPECT_EQ(Events(0)[1].length, 4);

  QTest::mouseClick(Score(), Qt::RightButton, {}, Cell(0, 60));
  ASSERT_EQ(Events(0).size(), 1u);
  EXPECT_EQ(Events(0)[0].pos, 4);

  // A stroke in the volume band leaves a point on every step it crossed.
  QTest::mousePress(Score(), Qt::LeftButton, {}, VolumeAt(8, 100));
  QTest::mouseMove(Score(), VolumeAt(12, 200));
  QTest::mouseRelease(Score(), Qt::LeftButton, {}, VolumeAt(12, 200));
  std::vector<int> volumes;
  for (const auto& e : Events(0))
    if (e.pos >= 8) volumes.push_back(e.volume);
  EXPECT_EQ(volumes, (std::vector<int>{100, 125, 150, 175, 200}));

  // Undo goes back one gesture at a time.
  editor->Dispatch(cmd::kUndo);
  EXPECT_EQ(Events(0).size(), 1u);
}

TEST_F(ComposeTest, SelectionRowPressesSelectWithCtrlForAllTracks) {
  StartShown();
  QTest::mousePress(Score(), Qt::LeftButton, Qt::ControlModifier, SelectionRow(3));
  QTest::mouseMove(Score(), SelectionRow(9));
  QTest::mouseRelease(Score(), Qt::LeftButton, Qt::ControlModifier, SelectionRow(9));
  const Selection& sel = editor->CurrentSelection();
  EXPECT_TRUE(sel.Active());
  EXPECT_TRUE(sel.all_tracks);
  EXPECT_EQ(sel.first_step, 3);
  EXPECT_EQ(sel.last_step, 9);
  QTest::mouseClick(Score(), Qt::RightButton, {}, SelectionRow(5));
  EXPECT_FALSE(editor->CurrentSelection().Active());
}

TEST_F(ComposeTest, PlaybackRefusesPressesAndEndsADragFirst) {
  StartShown();
  // A note drawn longer than the note after it, with Play pressed before the release: the
  // drag ends before the sequencer reads the lists, and the release changes nothing later.
  QTest::mouseClick(Score(), Qt::LeftButton, {}, Cell(3, 50));
  QTest::mousePress(Score(), Qt::LeftButton, {}, Cell(0, 50));
  QTest::mouseMove(Score(), Cell(5, 50));
  ASSERT_EQ(Events(0)[0].length, 6);
  editor->PlayerCommand(ui::kPlayerPlay);
  ASSERT_TRUE(editor->Playing());
  EXPECT_EQ(Events(0)[0].length, 3) << "the overlap was repaired before playback";
  QTest::mouseRelease(Score(), Qt::LeftButton, {}, Cell(5, 50));
  QTest::mouseClick(Score(), Qt::LeftButton, {}, Cell(8, 50));
  EXPECT_EQ(Events(0).size(), 2u);
  editor->PlayerCommand(ui::kPlayerStop);
}

TEST_F(ComposeTest, TrackBarChoosesMutesAndSolos) {
  Start();
  ui::TrackBar& bar = editor->TrackBar();
  QTest::mouseClick(bar.Button(ui::kTrackEditButtons[3]), Qt::LeftButton);
  EXPECT_EQ(editor->Song().current_track, 3);
  EXPECT_EQ(bar.TrackNameText(), "4");

  QTest::mouseClick(bar.Button(ui::kTrackSolo), Qt::LeftButton);
  for (int t = 0; t < kTrackCount; ++t) {
    EXPECT_EQ(editor->Song().muted[t].load(), t == 3 ? 0 : 1) << t;
    EXPECT_EQ(bar.MuteBox(t)->isChecked(), t != 3) << t;
  }
  QTest::mouseClick(bar.Button(ui::kTrackSolo), Qt::LeftButton);
  for (int t = 0; t < kTrackCount; ++t) EXPECT_EQ(editor->Song().muted[t].load(), 0) << t;

  // A mute key clicks the box: the box and the flag agree.
  editor->Dispatch(kFirstMuteCommand + 9);
  EXPECT_TRUE(bar.MuteBox(9)->isChecked());
  EXPECT_EQ(editor->Song().muted[9].load(), 1);
  QTest::mouseClick(bar.MuteBox(9), Qt::LeftButton);
  EXPECT_EQ(editor->Song().muted[9].load(), 0);

  // The drum group button mutes the drums, and a track key still chooses during playback.
  QTest::mouseClick(bar.Button(ui::kTrackMuteDrums), Qt::LeftButton);
  for (int t = 0; t < kTrackCount; ++t) EXPECT_EQ(editor->Song().muted[t].load(), t >= 8) << t;
  editor->PlayerCommand(ui::kPlayerPlay);
  editor->Dispatch(kFirstTrackCommand + 12);
  EXPECT_EQ(editor->Song().current_track, 12);
  EXPECT_EQ(bar.TrackNameText(), "T");
  editor->PlayerCommand(ui::kPlayerStop);
  // "Tr" and "Wait" open their dialogs, but not while the song plays.
  editor->PlayerCommand(ui::kPlayerPlay);
  QTest::mouseClick(bar.Button(ui::kTrackInstruments), Qt::LeftButton);
  editor->PlayerCommand(ui::kPlayerStop);
  EXPECT_TRUE(dialogs.shown.empty());
  QTest::mouseClick(bar.Button(ui::kTrackInstruments), Qt::LeftButton);
  QTest::mouseClick(bar.Button(ui::kTrackSongProperties), Qt::LeftButton);
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"DLGWAVE", "DLGSETTING"}));
}

TEST_F(ComposeTest, PianoKeysSoundByPlaceAndLightTheKeyColumn) {
  StartShown();
  ASSERT_EQ(QApplication::focusWidget(), Score());
  QTest::keyPress(Score(), Qt::Key_Z);
  EXPECT_TRUE(editor->Piano().IsLit(33));
  EXPECT_EQ(editor->Renderer().lit_keys[33], 1);
  QTest::keyRelease(Score(), Qt::Key_Z);
  EXPECT_FALSE(editor->Piano().IsLit(33));

  QTest::keyPress(Score(), Qt::Key_Tab);
  EXPECT_TRUE(editor->Piano().OctaveUp()) << "Tab is the octave key, not a focus move";
  EXPECT_EQ(QApplication::focusWidget(), Score());
  QTest::keyPress(Score(), Qt::Key_X);
  EXPECT_TRUE(editor->Piano().IsLit(47));
  QTest::keyRelease(Score(), Qt::Key_X);
  QTest::keyRelease(Score(), Qt::Key_Tab);
  EXPECT_FALSE(editor->Piano().OctaveUp());

  // On a layout that puts Y where a US keyboard has Z, that key is still the piano's A: the
  // score claims it before the track key Y can (the window system's events carry the key's
  // place; a test's synthetic press would not, so the press goes to the editor directly).
  QKeyEvent override_y(QEvent::ShortcutOverride, Qt::Key_Y, Qt::NoModifier, 52, 0, 0, "y");
  QApplication::sendEvent(Score(), &override_y);
  EXPECT_TRUE(override_y.isAccepted());
  const QKeyEvent press_y(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, 52, 0, 0, "y");
  editor->ScoreKey(press_y);
  EXPECT_TRUE(editor->Piano().IsLit(33));
  EXPECT_EQ(editor->Song().current_track, 0);
  QKeyEvent ctrl_y(QEvent::ShortcutOverride, Qt::Key_Y, Qt::ControlModifier, 52, 0, 0, "y");
  QApplication::sendEvent(Score(), &ctrl_y);
  EXPECT_FALSE(ctrl_y.isAccepted()) << "with Ctrl it stays a shortcut";
}

TEST_F(ComposeTest, KeypadDigitsAreNotTheDigitRow) {
  StartShown();
  QTest::keyClick(Score(), Qt::Key_2, Qt::KeypadModifier);
  EXPECT_EQ(editor->Song().current_track, 0) << "keypad 2 is no track key";
  ASSERT_TRUE(editor->CurrentSelection().Active()) << "it selects two measures";
  EXPECT_EQ(editor->CurrentSelection().last_step, 31);
  QTest::keyClick(Score(), Qt::Key_2);
  EXPECT_EQ(editor->Song().current_track, 1);
  QTest::keyClick(Score(), Qt::Key_0, Qt::KeypadModifier);
  EXPECT_TRUE(editor->Playing()) << "keypad 0 plays";
  QTest::keyClick(Score(), Qt::Key_0, Qt::KeypadModifier);
  EXPECT_FALSE(editor->Playing());
}

TEST_F(ComposeTest, AnOpenMenuKeepsItsLettersAndDigits) {
  StartShown();
  // Without a menu open, Q is the track key.
  QTest::keyClick(Score(), Qt::Key_Q);
  EXPECT_EQ(editor->Song().current_track, 8);

  editor->Recent().Add(DemoSongPath());
  editor->Menu().ShowRecent(editor->Recent());
  QMenu* file = editor->Menu().TopMenus().front();
  file->popup(editor->Window().mapToGlobal(QPoint(0, 0)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
  QTest::keyClick(file, Qt::Key_1);
  EXPECT_EQ(Title(), "demo.zym - Zymbala 3") << "the digit opens the recent entry";
  EXPECT_EQ(editor->Song().current_track, 0) << "not the track key 1 (the load resets it)";

  file->popup(editor->Window().mapToGlobal(QPoint(0, 0)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
  QTest::keyClick(file, Qt::Key_Q);
  EXPECT_TRUE(editor->Exited()) << "Q in the File menu is Quit";
  EXPECT_EQ(editor->Song().current_track, 0);
}

TEST_F(ComposeTest, AnInactiveItemShowsItsHelpUnderThePointer) {
  Start({}, true);
  QMenu* volume = nullptr;
  for (QMenu* m : editor->Menu().TopMenus())
    if (m->title() == "Note Volume (&1)") volume = m;
  ASSERT_NE(volume, nullptr);
  volume->popup(editor->Window().mapToGlobal(QPoint(100, 0)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(volume));
  QAction* header = volume->findChild<QAction*>("40190");
  QAction* curve = volume->findChild<QAction*>("40193");
  ASSERT_NE(header, nullptr);
  ASSERT_NE(curve, nullptr);
  ASSERT_FALSE(header->isEnabled());
  QTest::mouseMove(volume, volume->actionGeometry(curve).center());
  EXPECT_EQ(editor->InfoLineText(), "");
  QTest::mouseMove(volume, volume->actionGeometry(header).center());
  EXPECT_EQ(editor->InfoLineText().toStdString(), std::string(MessageText(86)));
  EXPECT_TRUE(editor->EditToolbar().isVisible()) << "the InfoLine is the toolbar's while it shows";
  volume->close();
}

TEST_F(ComposeTest, SongsAreKnownByTheirAbsolutePath) {
  const std::filesystem::path relative =
      std::filesystem::relative(DemoSongPath(), std::filesystem::current_path());
  ASSERT_TRUE(relative.is_relative());
  Start(relative.string());
  const std::string absolute = std::filesystem::weakly_canonical(DemoSongPath()).string();
  EXPECT_EQ(editor->State().current_file_name, absolute);
  editor->Dispatch(cmd::kSave);  // Save: the recent list gets the saved path
  EXPECT_EQ(editor->Recent().Entry(0), absolute);
  files.answers.push_back(std::nullopt);
  editor->Dispatch(cmd::kSaveAs);
  ASSERT_FALSE(files.offered.empty());
  EXPECT_EQ(files.offered.back(), absolute) << "the save dialog opens in the song's folder";
}

TEST_F(ComposeTest, AMaximisedStartKeepsItsRestoredPlace) {
  WriteSettings("[WINDOW]\nleft=30\ntop=40\nright=500\nbottom=450\nWindowState=1\n");
  for (int run = 0; run < 2; ++run) {
    Start({}, true);
    ASSERT_TRUE(editor->Window().isMaximized());
    ASSERT_TRUE(editor->RequestExit());
    editor.reset();
    const IniFile ini = IniFile::Parse(ReadText(SettingsFile()));
    EXPECT_EQ(ini.GetInt("WINDOW", "left", 0), 30) << "run " << run;
    EXPECT_EQ(ini.GetInt("WINDOW", "top", 0), 40) << "run " << run;
    EXPECT_EQ(ini.GetInt("WINDOW", "WindowState", 0), 1);
  }
}

// The score's own keys move the view as its scroll bars do; other keys are not the score's.
TEST_F(ComposeTest, PageAndArrowKeysScrollTheScore) {
  Start();
  struct Case {
    Qt::Key key;
    int32_t step_change, row_change;
  };
  const Case cases[] = {{Qt::Key_PageDown, 0, 12}, {Qt::Key_PageUp, 0, -12}, {Qt::Key_Down, 0, 1},
                        {Qt::Key_Up, 0, -1},       {Qt::Key_Right, 1, 0},    {Qt::Key_Left, -1, 0}};
  ScoreView& view = editor->View();
  view.row_limit = 64;  // the rows of a taller window than the hidden one
  view.row_offset = 30;
  view.SetLeftStep(64);
  for (const Case& c : cases) {
    const ViewPosition before = view.GetViewPosition();
    const QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
    EXPECT_TRUE(editor->ScoreKey(press)) << c.key;
    EXPECT_EQ(view.left_step - before.left_step, c.step_change) << c.key;
    EXPECT_EQ(view.row_offset - before.row_offset, c.row_change) << c.key;
  }
  const QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
  EXPECT_FALSE(editor->ScoreKey(home));
}

}  // namespace
}  // namespace zym::app::test
