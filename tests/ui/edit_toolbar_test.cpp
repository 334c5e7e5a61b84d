// The edit toolbar's controls, found by their ids: clicks report ids, a right click on the
// window is reported, a close request is the hide button, the editor's texts show, and the
// layout holds.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <iterator>
#include <utility>
#include <vector>

#include "ui/edit_toolbar.h"

namespace zym::ui {
namespace {

// Drives a real toolbar through mouse events and its own accessors, and compares what comes back
// with what was sent. The fixture gives each test a fresh bar whose two callbacks append the
// reported id to a vector or raise a counter. AllButtons is the expected table of ids and texts:
// one test clicks through it, the layout test walks it from left to right. The tests that need
// real event delivery or a close request show the bar first; the others work on the unshown
// widget.
class EditToolbarTest : public ::testing::Test {
 protected:
  std::vector<int> buttons;
  int right_clicks = 0;
  // Declared after the vector and the counter because both callbacks write to them through `this`:
  // members are built in this order and destroyed in reverse, so the targets outlive the bar.
  EditToolbar bar{nullptr, [this](int id) { buttons.push_back(id); }, [this] { ++right_clicks; }};
};

// Every button with its text, in the order they stand from left to right.
std::vector<std::pair<int, QString>> AllButtons() {
  std::vector<std::pair<int, QString>> all;
  // Six texts serve both measure groups, so the ids alone tell a Current Track button from an All
  // Tracks one. kEditMeasureButtonCount must not exceed the six entries.
  const char* measures[] = {"+1", "+2", "+3", "+4", "+8", "+16"};
  for (int i = 0; i < kEditMeasureButtonCount; ++i)
    all.emplace_back(kEditCurrentTrackButtons[i], measures[i]);
  for (int i = 0; i < kEditMeasureButtonCount; ++i)
    all.emplace_back(kEditAllTracksButtons[i], measures[i]);
  // The text counts from one: index 0 is "x1".
  for (int i = 0; i < kEditDuplicateCount; ++i)
    all.emplace_back(kEditDuplicateButtons[i], QString("x%1").arg(i + 1));
  all.emplace_back(1075, "Insert");
  all.emplace_back(1072, "Del");
  all.emplace_back(1076, "Delete and Close");
  // This button has no text, so the click test expects an empty string for it.
  all.emplace_back(1073, "");
  return all;
}

TEST_F(EditToolbarTest, EveryButtonShowsItsTextAndReportsItsIdOnAClick) {
  EXPECT_EQ(bar.objectName(), "COPYBD");
  std::vector<int> ids;
  for (const auto& [id, text] : AllButtons()) {
    QPushButton* b = bar.Button(id);
    ASSERT_NE(b, nullptr) << id;
    EXPECT_EQ(b->text(), text) << id;
    QTest::mouseClick(b, Qt::LeftButton);
    ids.push_back(id);
  }
  // Comparing whole lists also catches a button that reports twice, or a report under another
  // button's id.
  EXPECT_EQ(buttons, ids);
  EXPECT_EQ(right_clicks, 0);
  // A button on the bar that is missing from AllButtons would escape the loop; the count catches
  // it.
  EXPECT_EQ(bar.findChildren<QPushButton*>().size(), static_cast<qsizetype>(ids.size()));
}

TEST_F(EditToolbarTest, ARightClickOnTheWindowIsReportedButNotOnAButton) {
  bar.move(100, 100);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  // The native window exists once the bar is shown. Events sent to it let Qt find the widget under
  // the point, as with a real mouse; sent to the bar itself they would skip the children.
  QWindow* window = bar.windowHandle();
  // geometry() is in the parent's coordinates, so for a direct child of the bar its centre is
  // already a point in the window.
  auto centre = [&](QWidget* w) { return w->geometry().center(); };
  const std::pair<const char*, QPoint> on_the_window[] = {
      {"body", QPoint(bar.width() - 4, bar.height() - 2)},
      {"message line", centre(bar.Field(kEditMessageLine))},
      {"InfoLine", centre(bar.Field(kEditInfoLine))},
      {"indicator", centre(bar.Indicator(kEditIndicatorGrid))},
      {"label", QPoint(4, centre(bar.Button(1053)).y())},
  };
  for (const auto& [where, point] : on_the_window) {
    // Counting from the value before each click pins a failure to one place, even after an earlier
    // place has failed.
    const int before = right_clicks;
    QTest::mouseClick(window, Qt::RightButton, {}, point);
    EXPECT_EQ(right_clicks, before + 1) << where;
  }
  QTest::mouseClick(window, Qt::RightButton, {}, centre(bar.Button(1068)));
  QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(bar.width() - 4, bar.height() - 2));
  // The five places above gave five reports, so the right click on button 1068 and the left click
  // on the body must add none.
  EXPECT_EQ(right_clicks, 5) << "neither a button nor the left button";
  EXPECT_TRUE(buttons.empty());
}

TEST_F(EditToolbarTest, ACloseRequestIsReportedAsTheHideButton) {
  bar.show();
  // close() returns false when the widget refuses the close event. The bar passes the request on
  // as an id and stays up until its owner hides it.
  EXPECT_FALSE(bar.close());
  EXPECT_EQ(buttons, (std::vector<int>{kEditHide}));
  EXPECT_TRUE(bar.isVisible()) << "the editor hides it";
}

TEST_F(EditToolbarTest, TheEditorsTextsShow) {
  EXPECT_EQ(bar.MessageLineText(), "");
  EXPECT_EQ(bar.InfoLineText(), "");
  for (int id : {kEditIndicatorCurrent, kEditIndicatorGrid, kEditIndicatorDrag})
    EXPECT_EQ(bar.Indicator(id)->text(), "") << id;

  bar.ShowMessageLine("Track 1 from measure 2-4 Copied 2 times to measure 2-4 of track 1.");
  bar.ShowInfoLine("Zoom 1/2");
  // The empty middle text shows that each indicator takes its own argument and that an empty one
  // stays blank.
  bar.ShowIndicators("Current", "", "Drag");
  EXPECT_EQ(bar.Field(kEditMessageLine)->text(),
            "Track 1 from measure 2-4 Copied 2 times to measure 2-4 of track 1.");
  EXPECT_EQ(bar.MessageLineText(), bar.Field(kEditMessageLine)->text());
  EXPECT_EQ(bar.InfoLineText(), "Zoom 1/2");
  EXPECT_EQ(bar.Field(kEditInfoLine)->text(), "Zoom 1/2");
  EXPECT_EQ(bar.Indicator(kEditIndicatorCurrent)->text(), "Current");
  EXPECT_EQ(bar.Indicator(kEditIndicatorGrid)->text(), "");
  EXPECT_EQ(bar.Indicator(kEditIndicatorDrag)->text(), "Drag");
  EXPECT_TRUE(bar.Field(kEditMessageLine)->isReadOnly());
  EXPECT_TRUE(bar.Field(kEditInfoLine)->isReadOnly());
  // A text too long for the line shows its beginning, where the selection is described.
  bar.ShowMessageLine(QString(300, QChar('a')) + "end");
  // QLineEdit::setText leaves the cursor at the end, here after 303 characters, and the view
  // follows the cursor. Position 0 brings the beginning back into sight.
  EXPECT_EQ(bar.Field(kEditMessageLine)->cursorPosition(), 0);

  std::vector<QString> labels;
  // Labels with an object name are passed over, which leaves the three group captions.
  for (const QLabel* l : bar.findChildren<QLabel*>())
    if (l->objectName().isEmpty()) labels.push_back(l->text());
  EXPECT_EQ(labels, (std::vector<QString>{"Current Track", "All Tracks", "Duplicate"}));
}

TEST_F(EditToolbarTest, NoControlTakesTheKeyboard) {
  for (QWidget* w : bar.findChildren<QWidget*>())
    EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << w->objectName().toStdString();
}

TEST_F(EditToolbarTest, TheControlsFitTheWindowWithoutOverlapping) {
  // Both directions use 1.75 pixels per unit: 540 x 1.75 = 945 and 28 x 1.75 = 49.
  EXPECT_EQ(bar.size(), QSize(945, 49)) << "540 x 28 dialog units";
  const QList<QWidget*> controls = bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  // Three captions, twenty buttons, two text fields and three indicators.
  EXPECT_EQ(controls.size(), 3 + 20 + 2 + 3);
  for (qsizetype i = 0; i < controls.size(); ++i) {
    const QRect a = controls[i]->geometry();
    EXPECT_TRUE(bar.rect().contains(a)) << controls[i]->objectName().toStdString();
    EXPECT_FALSE(a.isEmpty()) << controls[i]->objectName().toStdString();
    // Starting at i + 1 compares each pair once and never a control with itself.
    for (qsizetype j = i + 1; j < controls.size(); ++j)
      EXPECT_FALSE(a.intersects(controls[j]->geometry()))
          << controls[i]->objectName().toStdString() << " and "
          << controls[j]->objectName().toStdString();
  }
  // The buttons stand left to right in their groups' order, each group after its label.
  int last_right = -1;
  for (const auto& [id, text] : AllButtons()) {
    const QRect r = bar.Button(id)->geometry();
    // QRect::right() is the last column inside the rectangle, so buttons that touch without a gap
    // still pass.
    EXPECT_GT(r.left(), last_right) << id;
    last_right = r.right();
  }
  for (const QLabel* l : bar.findChildren<QLabel*>()) {
    if (!l->objectName().isEmpty()) continue;
    const QWidget* first = l->text() == "Current Track" ? bar.Button(1053)
                           : l->text() == "All Tracks"  ? bar.Button(1061)
                                                        : bar.Button(1067);
    EXPECT_LT(l->geometry().right(), first->geometry().left()) << l->text().toStdString();
    // Bounds the gap: with a caption ending at column 80, its first button must start between 81
    // and 89.
    EXPECT_GT(l->geometry().right() + 10, first->geometry().left()) << "beside its group";
  }
  const QRect hide = bar.Button(kEditHide)->geometry();
  EXPECT_LT(hide.height(), bar.Button(1072)->height()) << "the small button";
  EXPECT_LT(hide.width(), bar.Button(1053)->width());
  // The message line and the InfoLine share the lower row with the indicators.
  const QRect message = bar.Field(kEditMessageLine)->geometry();
  EXPECT_GE(message.top(), bar.Button(1053)->geometry().bottom());
  EXPECT_GT(message.width(), bar.Field(kEditInfoLine)->width());
}

}  // namespace
}  // namespace zym::ui
