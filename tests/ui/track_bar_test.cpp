// The track bar's controls, found by their ids: clicks report ids and boxes, the editor's
// values show without reporting back, the pictures load, the layout holds, and the tool
// windows are dragged by their body.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "support/song_fixtures.h"
#include "ui/player_bar.h"
#include "ui/track_bar.h"
#include "view/bmp.h"
#include "view/picture_loader.h"

namespace zym::ui {
namespace {

using MuteBoxes = std::array<bool, kTrackCount>;

// The bar's callbacks capture this and append to the two vectors. These are declared before the
// bar so that they exist before it is built and are destroyed after it; keep that order.
class TrackBarTest : public ::testing::Test {
 protected:
  std::vector<int> buttons;
  std::vector<std::pair<int, bool>> boxes;
  TrackBar bar{nullptr, [this](int id) { buttons.push_back(id); },
               [this](int track, bool checked) { boxes.emplace_back(track, checked); }};
};

MuteBoxes States(const TrackBar& bar) {
  MuteBoxes states{};
  for (int t = 0; t < kTrackCount; ++t)
    states[static_cast<size_t>(t)] = bar.MuteBox(t)->isChecked();
  return states;
}

// The tests click in this order and expect the reports in the same order. The last two ids, 1083
// and 1084, start disabled, so a caller has to enable them first.
std::vector<int> AllButtonIds() {
  std::vector<int> ids(std::begin(kTrackEditButtons), std::end(kTrackEditButtons));
  for (int id : {1077, 1078, 1081, 1076, 1079, 1080, 1083, 1084}) ids.push_back(id);
  return ids;
}

TEST_F(TrackBarTest, EveryButtonReportsItsIdAndTheDialogButtonsOnlyWhenEnabled) {
  EXPECT_EQ(bar.objectName(), "TRACK");
  EXPECT_FALSE(bar.Button(1083)->isEnabled());
  EXPECT_FALSE(bar.Button(1084)->isEnabled());
  // Clicks on a disabled button must leave no report; the same two ids are clicked again below,
  // once enabled.
  QTest::mouseClick(bar.Button(1083), Qt::LeftButton);
  QTest::mouseClick(bar.Button(1084), Qt::LeftButton);
  EXPECT_TRUE(buttons.empty());

  bar.SetDialogButtonsEnabled(true);
  const std::vector<int> ids = AllButtonIds();
  for (int id : ids) {
    QPushButton* b = bar.Button(id);
    ASSERT_NE(b, nullptr) << id;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  EXPECT_EQ(buttons, ids);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(bar.Button(1083)->text(), "Tr");
  EXPECT_EQ(bar.Button(1084)->text(), "Wait");
}

TEST_F(TrackBarTest, AClickOnABoxReportsItsTrackAndState) {
  for (int t = 0; t < kTrackCount; ++t) {
    QCheckBox* box = bar.findChild<QCheckBox*>(QString::number(kTrackMuteBoxes[t]));
    // Ties the id table to the bar's own access by track: both must lead to the same widget. The
    // callback then reports the track index, not this id.
    ASSERT_EQ(box, bar.MuteBox(t)) << t;
    // Boxes start unticked, so the first click reports true and the second false.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(boxes.back(), std::make_pair(t, true)) << t;
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(boxes.back(), std::make_pair(t, false)) << t;
  }
  // One report for each click. Looking only at the last entry, as the loop does, would miss a
  // click that reported twice.
  EXPECT_EQ(boxes.size(), 2u * kTrackCount);
  EXPECT_TRUE(buttons.empty());
}

TEST_F(TrackBarTest, TheEditorsValuesShowWithoutReportingBack) {
  MuteBoxes ticked{};
  ticked[1] = ticked[8] = ticked[15] = true;
  bar.SetMuteBoxes(ticked);
  EXPECT_EQ(States(bar), ticked);
  ticked.fill(false);
  bar.SetMuteBoxes(ticked);
  EXPECT_EQ(States(bar), ticked);
  // The boxes were switched on and off again by code without one report. If such changes were
  // reported, the editor would get its own values back as if the user had clicked.
  EXPECT_TRUE(boxes.empty());

  EXPECT_EQ(bar.TrackNameText(), "1");
  bar.ShowTrackName('T');
  bar.ShowWait(250);
  EXPECT_EQ(bar.Field(1005)->text(), "T");
  EXPECT_EQ(bar.Field(1004)->text(), "250");
  EXPECT_TRUE(bar.Field(1005)->isReadOnly());
  EXPECT_TRUE(bar.Field(1004)->isReadOnly());
}

TEST_F(TrackBarTest, NoControlTakesTheKeyboard) {
  // Covers nested children and labels as well. A control that took the focus on a click would draw
  // later key presses away from the window that had it.
  for (QWidget* w : bar.findChildren<QWidget*>())
    EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << w->objectName().toStdString();
}

// Renders the icon at its shown size and samples one pixel in the middle of the third row; for a
// 14 by 21 picture that is (7, 2). Callers OR in 0xFF000000 so that the comparison is about colour
// and not alpha.
QRgb IconPixel(const QPushButton* b) {
  return b->icon().pixmap(b->iconSize()).toImage().pixel(b->iconSize().width() / 2, 2);
}

TEST_F(TrackBarTest, ButtonPicturesComeBuiltInOrFromTheTheme) {
  struct Picture {
    int id;
    const char* name;
    QSize size;
  };
  const Picture pictures[] = {
      {1014, "B_TRACK_1", {14, 21}},     {1021, "B_TRACK_8", {14, 21}},
      {1023, "B_TRACK_Q", {14, 21}},     {1030, "B_TRACK_I", {14, 21}},
      {1076, "B_SOLO", {31, 17}},        {1079, "B_LOUPE_PLUS", {24, 24}},
      {1080, "B_LOUPE_MINUS", {24, 24}},
  };
  for (const Picture& p : pictures) {
    const QPushButton* b = bar.Button(p.id);
    ASSERT_FALSE(b->icon().isNull()) << p.name;
    EXPECT_EQ(b->iconSize(), p.size) << p.name;
    // An empty theme path selects the built-in picture, loaded here at the same size so that the
    // sampled positions match.
    const LoadedPicture builtin = LoadButtonBitmap({}, p.name, p.size.width(), p.size.height());
    EXPECT_EQ(IconPixel(b) | 0xFF000000u, builtin.picture.At(p.size.width() / 2, 2)) << p.name;
  }
  for (int id : kTrackEditButtons) EXPECT_FALSE(bar.Button(id)->icon().isNull()) << id;
  // Two edit buttons show different pictures (their names on their colours).
  EXPECT_NE(bar.Button(1014)->icon().pixmap(14, 21).toImage(),
            bar.Button(1023)->icon().pixmap(14, 21).toImage());

  test::TempDir theme;
  // One solid colour, so the sampled pixel has a known value wherever it lies. Only this picture
  // is written to the theme folder.
  ASSERT_TRUE(WriteBmpFile(ThemePicturePath(theme.Path().string(), "B_SOLO"),
                           Surface(31, 17, Rgb(0x3060A0))));
  bar.LoadButtonPictures(theme.Path().string());
  EXPECT_EQ(IconPixel(bar.Button(1076)) | 0xFF000000u, Rgb(0x3060A0));
  // Loading with an empty path must bring the built-in pictures back, not leave the theme's in
  // place.
  bar.LoadButtonPictures({});
  EXPECT_NE(IconPixel(bar.Button(1076)) | 0xFF000000u, Rgb(0x3060A0));
}

// `inner`'s horizontal span lies within `outer`'s.
bool SpansWithin(const QRect& inner, const QRect& outer) {
  // QRect::right() is the last column inside the rectangle, left + width - 1, so spans with equal
  // edges count as within.
  return inner.left() >= outer.left() && inner.right() <= outer.right();
}

TEST_F(TrackBarTest, EachBoxSitsUnderItsEditButtonAndNothingOverlaps) {
  for (int t = 0; t < kTrackCount; ++t) {
    const QRect button = bar.Button(kTrackEditButtons[t])->geometry();
    const QRect box = bar.MuteBox(t)->geometry();
    // bottom() is the last row inside the button, so equality would mean one shared row; the
    // overlap check below rules that out.
    EXPECT_GE(box.top(), button.bottom()) << t;
    EXPECT_TRUE(SpansWithin(box, button)) << t;
  }
  const QRect melody = bar.Button(1077)->geometry();
  const QRect drums = bar.Button(1078)->geometry();
  const QRect all = bar.Button(1081)->geometry();
  for (int t = 0; t < kTrackCount; ++t) {
    const QRect box = bar.MuteBox(t)->geometry();
    // Tracks below kMelodyTracks belong over button 1077, the others over 1078, and all of them
    // over 1081.
    const QRect& group = t < kMelodyTracks ? melody : drums;
    EXPECT_TRUE(SpansWithin(box, group)) << t;
    EXPECT_TRUE(SpansWithin(box, all)) << t;
    EXPECT_GE(group.top(), box.bottom()) << t;
  }
  EXPECT_GE(all.top(), melody.bottom());
  EXPECT_LT(melody.height(), melody.width() / 8) << "a thin button";

  // Direct children only: a child nested in a control would always overlap its parent in the check
  // below.
  const QList<QWidget*> controls = bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  // Edit buttons, mute boxes, the three group buttons, solo, two zoom buttons, two dialog buttons,
  // two fields and two labels: 44 in all. A control added to the bar has to be counted here too.
  EXPECT_EQ(controls.size(), 16 + 16 + 3 + 1 + 2 + 2 + 2 + 2);
  for (qsizetype i = 0; i < controls.size(); ++i) {
    const QRect a = controls[i]->geometry();
    EXPECT_TRUE(bar.rect().contains(a)) << controls[i]->objectName().toStdString();
    // Starts after i, so each pair is compared once and no control with itself.
    for (qsizetype j = i + 1; j < controls.size(); ++j)
      EXPECT_FALSE(a.intersects(controls[j]->geometry()))
          << controls[i]->objectName().toStdString() << " and "
          << controls[j]->objectName().toStdString();
  }
  std::vector<QString> labels;
  for (const QLabel* l : bar.findChildren<QLabel*>()) labels.push_back(l->text());
  EXPECT_EQ(labels, (std::vector<QString>{"Edit", "Mute"}));
}

// Follows Qt's rules for mouse events: a move names no button of its own, and held lists those
// down after the event, so a release of the left button passes none. The global position is worked
// out from where the window is now, which matters because a drag moves it.
void SendMouse(QWidget& w, QEvent::Type type, QPoint local, Qt::MouseButtons held) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(local), QPointF(w.mapToGlobal(local)), button, held,
                    Qt::NoModifier);
  QApplication::sendEvent(&w, &event);
}

// Dragging by the body, and staying when asked to close, for both tool windows.
TEST(ToolWindow, IsDraggedByItsBodyAndStaysOpen) {
  TrackBar track(nullptr, {}, {});
  PlayerBar player(nullptr, {});
  // The type is spelled out because pointers to two different classes do not let the compiler
  // deduce one list type.
  for (QWidget* w : std::initializer_list<QWidget*>{&track, &player}) {
    SCOPED_TRACE(w->objectName().toStdString());
    w->move(200, 200);
    w->show();
    // Near the lower left corner. The next check makes sure no control lies there, since a control
    // would be the one to get a real press.
    const QPoint body(2, w->height() - 3);
    ASSERT_EQ(w->childAt(body), nullptr) << "the point is on the body";
    SendMouse(*w, QEvent::MouseButtonPress, body, Qt::LeftButton);
    SendMouse(*w, QEvent::MouseMove, body + QPoint(30, 12), Qt::LeftButton);
    // The window follows the pointer by the same distance: 200 + 30 = 230 and 200 + 12 = 212.
    EXPECT_EQ(w->pos(), QPoint(230, 212));
    SendMouse(*w, QEvent::MouseButtonRelease, body + QPoint(30, 12), Qt::NoButton);
    SendMouse(*w, QEvent::MouseMove, body + QPoint(60, 60), Qt::NoButton);
    EXPECT_EQ(w->pos(), QPoint(230, 212)) << "no drag without the button";
    // QWidget::close() returns false when the close event is ignored, which is how the window
    // refuses to go away.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
  }
}

}  // namespace
}  // namespace zym::ui
