// What a screen reader and a keyboard-only user meet: every control of the tool windows and
// dialogs named, the tool windows' buttons explained with their keys, the score telling its
// state, F6 through the windows, Tab through each dialog in the order of its layout, and the
// hint a new song shows until its first note.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "dialog_cases.h"
#include "editor_fixture.h"
#include "ui/edit_toolbar_ids.h"
#include "ui/player_bar_ids.h"
#include "ui/track_bar_ids.h"

namespace zym::app::test {
namespace {

QString AccessibleText(QWidget* w, QAccessible::Text which) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
  return iface ? iface->text(which) : QString();
}

// The controls a screen reader must be able to name: buttons, boxes, fields and lists.
bool NeedsName(QWidget* w) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
  if (!iface) return false;
  switch (iface->role()) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::ComboBox:
    case QAccessible::List:
    case QAccessible::Slider:
      return true;
    default:
      return false;
  }
}

// The object names (or classes) of `window`'s shown controls that have no accessible name.
std::vector<std::string> Unnamed(QWidget& window) {
  std::vector<std::string> unnamed;
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&window) || !NeedsName(w)) continue;
    if (AccessibleText(w, QAccessible::Name).trimmed().isEmpty())
      unnamed.push_back(w->objectName().isEmpty() ? w->metaObject()->className()
                                                  : w->objectName().toStdString());
  }
  return unnamed;
}

std::string Describe(QWidget* w) {
  if (!w) return "(none)";
  const QString name = AccessibleText(w, QAccessible::Name);
  return (w->objectName().isEmpty() ? std::string(w->metaObject()->className())
                                    : w->objectName().toStdString()) +
         " '" + name.toStdString() + "'";
}

class AccessibilityTest : public EditorTest {
 protected:
  // The window on screen and active with the keyboard on the score, as for a user.
  void ShowEditor(const std::string& song = {}) { StartShown(song); }
  // The middle of a step's cell on a key's row.
  QPoint Cell(int32_t step, int key) const {
    const ScoreView& v = editor->View();
    return {static_cast<int>(v.XAtStep(step)) + v.note_width / 2,
            static_cast<int>(v.YAtKey(key)) + ROW_HEIGHT / 2};
  }
  QWidget* Focused() const { return QApplication::focusWidget(); }
  // A tool window counts as active beside its owner (isActiveWindow): only the application's
  // active window tells where the keyboard is.
  static bool BecomesActive(QWidget* w) {
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
  }
  void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* target = Focused() ? Focused() : editor->Window().Score();
    QTest::keyClick(target, key, mods);
    QApplication::processEvents();
  }
};

TEST_F(AccessibilityTest, EveryToolWindowControlIsNamedAndItsButtonsSayTheirKeys) {
  Start();
  struct Case {
    QWidget* window;
    int id;
    const char* name;
    const char* tooltip;
  };
  const Case cases[] = {
      {&editor->PlayerBar(), ui::kPlayerPlay, "Play", "Play (F5, keypad 0, Alt+Right)"},
      {&editor->PlayerBar(), ui::kPlayerStepForward, "Move the view one step right",
       "Move the view one step right"},
      {&editor->TrackBar(), ui::kTrackZoomIn, "Zoom in", "Zoom in (F7)"},
      {&editor->TrackBar(), ui::kTrackMuteBoxes[2], "Mute track 3", "Mute track 3 (Shift+3)"},
      {&editor->TrackBar(), ui::kTrackEditButtons[8], "Edit track Q", "Edit track Q (Q)"},
      {&editor->EditToolbar(), ui::kEditCurrentTrackButtons[1],
       "Select 2 measures of the current track",
       "Select 2 measures of the current track (keypad 2)"},
      {&editor->EditToolbar(), ui::kEditDeleteAndClose,
       "Remove the time of the selection, closing the gap",
       "Remove the time of the selection, closing the gap (Backspace)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* control = c.window->findChild<QWidget*>(QString::number(c.id));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(AccessibleText(control, QAccessible::Name).toStdString(), c.name);
    EXPECT_EQ(control->toolTip().toStdString(), c.tooltip);
  }
  // Every picture button, box and field of the three windows has a name; so do the windows.
  for (QWidget* window :
       {static_cast<QWidget*>(&editor->PlayerBar()), static_cast<QWidget*>(&editor->TrackBar()),
        static_cast<QWidget*>(&editor->EditToolbar())}) {
    SCOPED_TRACE(window->objectName().toStdString());
    EXPECT_EQ(Unnamed(*window), std::vector<std::string>{});
    EXPECT_FALSE(AccessibleText(window, QAccessible::Name).isEmpty());
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
      EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();
  }
  EXPECT_EQ(Unnamed(editor->Window()), std::vector<std::string>{});
}

TEST_F(AccessibilityTest, TheScoreTellsTrackViewZoomAndThePlayedMeasure) {
  Start();
  ui::ScoreWidget* score = editor->Window().Score();
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(score);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::Canvas);
  EXPECT_EQ(iface->text(QAccessible::Name), "Score");
  EXPECT_EQ(iface->text(QAccessible::Description),
            "Track 1, view at measure 0 step 0, zoom 16 pixels a step");

  editor->Dispatch(kFirstTrackCommand + 2);  // key 3: track 3
  EXPECT_EQ(iface->text(QAccessible::Name), "Score, Track 3");
  editor->Dispatch(cmd::kZoomOut);
  editor->PlayerCommand(1044);  // the view to the next measure
  EXPECT_EQ(iface->text(QAccessible::Description),
            "Track 3, view at measure 1 step 0, zoom 14 pixels a step");

  editor->TogglePlay();
  ASSERT_TRUE(editor->Playing());
  editor->ShowPlayerPosition(4, 3);
  EXPECT_EQ(iface->text(QAccessible::Description),
            "Track 3, view at measure 1 step 0, zoom 14 pixels a step, playing measure 4");
  editor->TogglePlay();
  ASSERT_FALSE(editor->Playing());
  EXPECT_FALSE(iface->text(QAccessible::Description).contains("playing"))
      << iface->text(QAccessible::Description).toStdString();
}

TEST_F(AccessibilityTest, APianoKeyIsAnnouncedWithItsNoteAndTrack) {
  ShowEditor();
  ui::ScoreWidget* score = editor->Window().Score();
  score->setFocus();
  // Z, the piano's lowest key, by its letter (offscreen events carry no scan code).
  QTest::keyPress(score, Qt::Key_Z);
  const QString name = AccessibleText(score, QAccessible::Name);
  QTest::keyRelease(score, Qt::Key_Z);
  EXPECT_TRUE(name.startsWith("Score, ")) << name.toStdString();
  EXPECT_TRUE(name.endsWith(" on track 1")) << name.toStdString();
}

TEST_F(AccessibilityTest, ANewSongShowsTheHintUntilItsFirstNote) {
  ShowEditor();
  const std::string hint =
      "New song: click the score to put a note. F5 plays, F1 instruments, Ctrl+Alt+H help.";
  EXPECT_EQ(editor->Window().Hint().toStdString(), hint);
  EXPECT_TRUE(editor->Window().findChild<QLabel*>("FirstHint")->isVisible());

  QTest::mouseClick(editor->Window().Score(), Qt::LeftButton, {}, Cell(0, 60));
  QApplication::processEvents();
  ASSERT_EQ(EventCount(0), 1);
  EXPECT_EQ(editor->Window().Hint(), QString());
  EXPECT_FALSE(editor->Window().findChild<QLabel*>("FirstHint")->isVisible());

  // Taken back by a delete, the note leaves a changed song: the hint stays away.
  QTest::mouseClick(editor->Window().Score(), Qt::RightButton, {}, Cell(0, 60));
  QApplication::processEvents();
  EXPECT_EQ(EventCount(0), 0);
  EXPECT_EQ(editor->Window().Hint(), QString());

  editor->Dispatch(cmd::kNew);  // New (the unsaved change is let go: the box answers OK)
  QApplication::processEvents();
  EXPECT_EQ(editor->Window().Hint().toStdString(), hint);

  files.answers.push_back(DemoSongPath());  // a song with a name has none
  editor->Dispatch(cmd::kOpen);
  QApplication::processEvents();
  EXPECT_EQ(Title(), "demo.zym - Zymbala 3");
  EXPECT_EQ(editor->Window().Hint(), QString());
}

TEST_F(AccessibilityTest, F6GoesThroughTheToolWindowsAndBack) {
  ShowEditor();
  ui::ScoreWidget* score = editor->Window().Score();
  EXPECT_EQ(Focused(), score);

  Press(Qt::Key_F6);
  ASSERT_TRUE(BecomesActive(&editor->PlayerBar()));
  EXPECT_EQ(Focused(), editor->PlayerBar().Button(ui::kPlayerStart)) << Describe(Focused());
  // Tab follows the bar's layout, left to right.
  Press(Qt::Key_Tab);
  EXPECT_EQ(Focused(), editor->PlayerBar().Button(ui::kPlayerMeasureBack)) << Describe(Focused());

  Press(Qt::Key_F6);
  ASSERT_TRUE(BecomesActive(&editor->TrackBar()));
  EXPECT_EQ(Focused(), editor->TrackBar().Button(ui::kTrackEditButtons[0])) << Describe(Focused());
  // Tab goes along the row of edit buttons, then on to the row of mute boxes.
  Press(Qt::Key_Tab);
  EXPECT_EQ(Focused(), editor->TrackBar().Button(ui::kTrackEditButtons[1])) << Describe(Focused());
  for (int t = 1; t < 16; ++t) Press(Qt::Key_Tab);
  ASSERT_EQ(Focused(), editor->TrackBar().MuteBox(0)) << Describe(Focused());
  // Worked from the keyboard, a control keeps the keyboard in its window.
  Press(Qt::Key_Space);
  EXPECT_TRUE(editor->TrackBar().MuteBox(0)->isChecked());
  EXPECT_EQ(editor->Song().muted[0].load(), 1);
  EXPECT_EQ(Focused(), editor->TrackBar().MuteBox(0)) << Describe(Focused());
  // The main window's keys still work from there.
  Press(Qt::Key_3);
  EXPECT_EQ(editor->Song().current_track, 2);
  Press(Qt::Key_F8);  // zoom out
  EXPECT_EQ(editor->View().note_width, 14);
  EXPECT_EQ(Focused(), editor->TrackBar().MuteBox(0)) << Describe(Focused());

  Press(Qt::Key_F6);
  ASSERT_TRUE(BecomesActive(&editor->EditToolbar()));
  EXPECT_EQ(Focused(), editor->EditToolbar().Button(ui::kEditCurrentTrackButtons[0]))
      << Describe(Focused());

  Press(Qt::Key_F6);  // round to the main window
  ASSERT_TRUE(BecomesActive(&editor->Window()));
  EXPECT_EQ(Focused(), score);
  EXPECT_FALSE(editor->TrackBar().KeyboardMode());

  Press(Qt::Key_F6, Qt::ShiftModifier);  // backwards: the edit toolbar
  ASSERT_TRUE(BecomesActive(&editor->EditToolbar()));
  Press(Qt::Key_Escape);  // and straight back
  ASSERT_TRUE(BecomesActive(&editor->Window()));
  EXPECT_EQ(Focused(), score) << Describe(Focused());

  // Hidden, the edit toolbar is left out.
  editor->Dispatch(cmd::kToggleEditToolbarKey);
  Press(Qt::Key_F6, Qt::ShiftModifier);
  ASSERT_TRUE(BecomesActive(&editor->TrackBar()));
}

TEST_F(AccessibilityTest, AClickInAToolWindowReachedByF6GivesTheKeyboardBack) {
  ShowEditor();
  Press(Qt::Key_F6);
  Press(Qt::Key_F6);
  ASSERT_TRUE(BecomesActive(&editor->TrackBar()));
  QTest::mouseClick(editor->TrackBar().Button(ui::kTrackEditButtons[4]), Qt::LeftButton);
  EXPECT_EQ(editor->Song().current_track, 4);
  ASSERT_TRUE(BecomesActive(&editor->Window()));
  EXPECT_EQ(Focused(), editor->Window().Score()) << Describe(Focused());
  EXPECT_FALSE(editor->TrackBar().KeyboardMode());
  // Outside F6 the controls never take the keyboard.
  EXPECT_EQ(editor->TrackBar().Button(ui::kTrackEditButtons[4])->focusPolicy(), Qt::NoFocus);
}

// Each dialog: every control named, and Tab visits every control once, in the order of the
// layout: down a column, along a row, and on to the next group to the right or below.
class DialogAccessTest : public AccessibilityTest,
                         public ::testing::WithParamInterface<DialogCase> {};

std::vector<QWidget*> TabCycle(QWidget& dialog) {
  std::vector<QWidget*> order;
  QWidget* first = QApplication::focusWidget();
  if (!first) return order;
  QWidget* w = first;
  for (int i = 0; i < 300; ++i) {
    order.push_back(w);
    QTest::keyClick(w, Qt::Key_Tab);
    w = QApplication::focusWidget();
    if (!w || w == first || w->window() != &dialog) break;
  }
  return order;
}

// True when `b` comes after `a` reading the dialog: lower, or on the same row to the right,
// or in a group of its own that starts to the right of `a`'s group.
bool ReadsAfter(QWidget& dialog, QWidget* a, QWidget* b) {
  const QRect ra(a->mapTo(&dialog, QPoint(0, 0)), a->size());
  const QRect rb(b->mapTo(&dialog, QPoint(0, 0)), b->size());
  constexpr int kSlack = 4;
  if (rb.top() >= ra.bottom() - kSlack) return true;                             // below
  if (rb.top() <= ra.bottom() && rb.left() >= ra.right() - kSlack) return true;  // beside
  return false;
}

void Inspect(QDialog& dialog) {
  EXPECT_TRUE(QTest::qWaitFor([&dialog] { return QApplication::activeWindow() == &dialog; }));
  EXPECT_EQ(Unnamed(dialog), std::vector<std::string>{});
  const std::vector<QWidget*> order = TabCycle(dialog);
  // Every control that takes Tab is in the cycle.
  for (QWidget* w : dialog.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&dialog) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) ||
        w->focusProxy())
      continue;
    if (qobject_cast<QAbstractButton*>(w) && static_cast<QAbstractButton*>(w)->autoExclusive() &&
        !static_cast<QAbstractButton*>(w)->isChecked())
      continue;  // a radio group is one Tab stop, at its chosen button
    EXPECT_NE(std::find(order.begin(), order.end(), w), order.end())
        << "Tab never reaches " << Describe(w);
  }
  // The cycle starts where the dialog puts the keyboard, so it wraps round once.
  std::vector<std::string> backwards;
  for (size_t i = 0; i < order.size(); ++i) {
    QWidget* from = order[i];
    QWidget* to = order[(i + 1) % order.size()];
    if (!ReadsAfter(dialog, from, to))
      backwards.push_back(Describe(from) + " then " + Describe(to));
  }
  EXPECT_LE(backwards.size(), 1u) << ::testing::PrintToString(backwards);
}

TEST_P(DialogAccessTest, EveryControlIsNamedAndTabFollowsTheLayout) {
  real_dialogs = true;
  Start(DemoSongPath(), /*show=*/true);
  EXPECT_TRUE(InspectDialog(*editor, files, dir, GetParam(), Inspect)) << "no dialog came up";
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogAccessTest, AllDialogCases(), DialogCaseName);

}  // namespace
}  // namespace zym::app::test
