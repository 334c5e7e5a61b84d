// Writing from the computer keyboard with Step Input, the step cursor on the score and in the
// score's description, the keyboard's routing (an open menu, the layout), F10, the current
// track shown pressed, and the note under the pointer on the status line.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "app/commands/command_ids.h"
#include "app/features/control_texts.h"
#include "app/features/keyboard_piano.h"
#include "app/features/step_input.h"
#include "app/qt/qt_midi_input.h"
#include "editor_fixture.h"
#include "ui/track_bar_ids.h"

namespace zym::app::test {
namespace {

class StepInputTest : public EditorTest {
 protected:
  QWidget* Score() { return editor->Window().Score(); }
  QAction* StepAction() { return editor->MidiKeyboard().StepInputAction(); }
  // (pos, key, length, volume) of the current track's events.
  std::vector<std::tuple<int, int, int, int>> Notes() const {
    std::vector<std::tuple<int, int, int, int>> out;
    for (const auto& [pos, key, length, volume, pan] :
         zym::test::Events(editor->Song(), editor->Song().current_track))
      out.emplace_back(pos, key, length, volume);
    return out;
  }
  // The pixel of the cursor's column in the back surface, halfway down the note area.
  uint32_t CursorPixel(int32_t step) const {
    const ScoreView& v = editor->View();
    const Surface& back = editor->Renderer().DrawnBackSurface();
    return back.Row(v.NoteAreaBottom() / 2)[v.XAtStep(step)];
  }
};

TEST_F(StepInputTest, PianoKeysWriteAtTheCursorAndEachNoteIsOneUndoStep) {
  StartShown();
  QTest::keyClick(Score(), Qt::Key_Z);
  EXPECT_TRUE(Notes().empty()) << "with Step Input off the piano only plays";
  EXPECT_NE(CursorPixel(0), kStepCursorColour) << "no cursor drawn while off";

  StepAction()->setChecked(true);
  EXPECT_EQ(CursorPixel(0), kStepCursorColour) << "the cursor at the view's left edge";
  editor->Song().edit.drawn_length = 2;
  const int volume = editor->Song().default_volume[0];
  for (Qt::Key k : {Qt::Key_Z, Qt::Key_X, Qt::Key_C}) QTest::keyClick(Score(), k);
  using N = std::tuple<int, int, int, int>;
  EXPECT_EQ(Notes(), (std::vector<N>{{0, 33, 2, volume}, {2, 35, 2, volume}, {4, 36, 2, volume}}));
  EXPECT_EQ(editor->Steps().Cursor(), 6);
  EXPECT_EQ(CursorPixel(6), kStepCursorColour);
  EXPECT_NE(CursorPixel(0), kStepCursorColour);

  // Tab shifts the written key as it shifts the sound.
  QTest::keyPress(Score(), Qt::Key_Tab);
  QTest::keyClick(Score(), Qt::Key_Z);
  QTest::keyRelease(Score(), Qt::Key_Tab);
  EXPECT_EQ(std::get<1>(Notes().back()), 45);

  for (size_t left : {3u, 2u, 1u, 0u}) {
    editor->Dispatch(cmd::kUndo);
    EXPECT_EQ(Notes().size(), left);
  }
}

TEST_F(StepInputTest, StepKeysMoveTheCursorAndRemoveTheNoteUnderIt) {
  StartShown();
  StepAction()->setChecked(true);
  editor->Song().edit.drawn_length = 3;
  QTest::keyClick(Score(), Qt::Key_B);  // E: key 40 at steps 0 .. 2
  ASSERT_EQ(editor->Steps().Cursor(), 3);
  QTest::keyClick(Score(), Qt::Key_Minus);
  EXPECT_EQ(editor->Steps().Cursor(), 2);
  EXPECT_NE(Score()->accessibleDescription().indexOf("step 2: E4, length 3, from step 0"), -1)
      << Score()->accessibleDescription().toStdString();
  QTest::keyClick(Score(), Qt::Key_Minus);
  QTest::keyClick(Score(), Qt::Key_Minus);
  QTest::keyClick(Score(), Qt::Key_Minus);
  EXPECT_EQ(editor->Steps().Cursor(), 0) << "not before step 0";
  EXPECT_NE(Score()->accessibleDescription().indexOf("step 0: E4, length 3"), -1);
  QTest::keyClick(Score(), Qt::Key_Equal);
  EXPECT_EQ(editor->Steps().Cursor(), 1);
  QTest::keyClick(Score(), Qt::Key_Backslash);
  EXPECT_TRUE(Notes().empty()) << "the note sounding at the cursor goes";
  EXPECT_NE(Score()->accessibleDescription().indexOf("step 1: no note"), -1);
  editor->Dispatch(cmd::kUndo);
  EXPECT_EQ(Notes().size(), 1u) << "one undo step brings it back";

  // The arrows keep scrolling, and a scroll brings the cursor to the view's left edge.
  QTest::keyClick(Score(), Qt::Key_Right);
  EXPECT_GT(editor->View().left_step, 0);
  EXPECT_EQ(editor->Steps().Cursor(), editor->View().left_step);

  // The tooltip names the keys.
  const QString tip = StepAction()->toolTip();
  for (const char* key : {"minus", "equals", "backslash"})
    EXPECT_TRUE(tip.contains(key)) << tip.toStdString();
}

TEST_F(StepInputTest, ADigitWithAnyMenuOpenGoesToTheMenu) {
  StartShown();
  QMenu* help = editor->Menu().TopMenus().back();
  ASSERT_EQ(help->title(), "&Help");
  // Opened from the menu bar, as a user opens it: a key the menu has no item for goes on to
  // the menu bar.
  editor->Window().menuBar()->setActiveAction(help->menuAction());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
  QTest::keyClick(help, Qt::Key_3);
  EXPECT_EQ(editor->Song().current_track, 0) << "the Help menu has no 3, and it is no track key";
  help->close();
  QTest::keyClick(Score(), Qt::Key_3);
  EXPECT_EQ(editor->Song().current_track, 2) << "without a menu it is";
}

TEST_F(StepInputTest, PianoKeysGoByTheirPlaceOnly) {
  Start();
  // A German layout: the letter Z lies where a US keyboard has Y (X11 key code 29).
  const QKeyEvent german_z(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, 29, 0, 0, "z");
  editor->ScoreKey(german_z);
  EXPECT_FALSE(editor->Piano().IsLit(33)) << "the letter Z in Y's place is no piano key";
  const QKeyEvent german_y(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, 52, 0, 0, "y");
  editor->ScoreKey(german_y);
  EXPECT_TRUE(editor->Piano().IsLit(33)) << "the key in Z's place plays key 33";
}

TEST_F(StepInputTest, F10OpensTheMenuBar) {
  StartShown();
  QTest::keyClick(Score(), Qt::Key_F10);
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->title(), "&File");
  menu->close();
}

TEST_F(StepInputTest, TheCurrentTracksButtonShowsPressed) {
  StartShown();
  auto button = [&](int t) { return editor->TrackBar().Button(ui::kTrackEditButtons[t]); };
  EXPECT_TRUE(button(0)->isCheckable());
  EXPECT_TRUE(button(0)->isChecked());
  QTest::keyClick(Score(), Qt::Key_W);
  for (int t = 0; t < kTrackCount; ++t) EXPECT_EQ(button(t)->isChecked(), t == 9) << t;
  QTest::mouseClick(button(9), Qt::LeftButton);
  EXPECT_TRUE(button(9)->isChecked()) << "a click on the current track keeps it pressed";
}

TEST_F(StepInputTest, TheStatusLineNamesTheNoteAndPlaceUnderThePointer) {
  StartShown();
  const ScoreView& v = editor->View();
  // Key 45 (A4) at step 22: measure 1, beat 2, step 3 in a 4 x 4 grid.
  const QPoint at(static_cast<int>(v.XAtStep(22)) + 2, static_cast<int>(v.YAtKey(45)) + 3);
  editor->ScoreMouseMove(at, 0, false);
  EXPECT_EQ(editor->Window().PointerPlace().toStdString(), "A4, measure 1 beat 2 step 3");
  editor->ScoreMouseMove(QPoint(10, 10), 0, false);
  EXPECT_EQ(editor->Window().PointerPlace(), "") << "the key column is no place of a note";
  editor->ScoreMouseMove(at, 0, false);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Score(), &leave);
  EXPECT_EQ(editor->Window().PointerPlace(), "") << "nor is a pointer gone elsewhere";
}

TEST(KeyNames, FollowTheUsualConvention) {
  EXPECT_EQ(KeyName(45), "A4");
  EXPECT_EQ(KeyName(36), "C4");
  EXPECT_EQ(KeyName(35), "B3");
  EXPECT_EQ(KeyName(0), "C1");
  EXPECT_EQ(KeyName(95), "B8");
  EXPECT_EQ(PointerPlace(40, 0, 4, 4), "E4, measure 0 beat 1 step 1");
  EXPECT_EQ(PointerPlace(40, 49, 3, 4), "E4, measure 4 beat 1 step 2");
}

}  // namespace
}  // namespace zym::app::test
