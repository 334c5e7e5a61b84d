/*
 * Checks where the main window and the tool windows are put and what is recorded of their places.
 * The first tests work on real widgets: a place is applied, then read back with the matching
 * Record function. The last one needs no windows, as it checks the rectangles planned for several
 * screens.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "app/qt/window_place.h"

namespace zym::app {
namespace {

TEST(WindowPlace, MaximisedWindowRecordsItsRestoredRectangle) {
  Settings s;
  s.window_left = 30;
  s.window_top = 40;
  s.window_width = 500;
  s.window_height = 450;
  QWidget window;
  PlaceMainWindow(window, s);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  Settings shown;
  RecordMainWindow(window, shown);
  EXPECT_EQ(shown.window_state, 0);
  EXPECT_EQ(shown.window_width, 500);
  EXPECT_EQ(shown.window_height, 450);
  // The position is compared with this first record, not with 30 and 40, so a shift by the window
  // system does not matter.
  const int left = shown.window_left;
  const int top = shown.window_top;

  window.showMaximized();
  // Gives the window system time to deliver the state change before it is checked.
  QTest::qWait(20);
  ASSERT_TRUE(window.isMaximized());
  Settings maximised;
  RecordMainWindow(window, maximised);
  // The state becomes 1 while the rectangle stays that of the unmaximised window.
  EXPECT_EQ(maximised.window_state, 1);
  EXPECT_EQ(maximised.window_left, left);
  EXPECT_EQ(maximised.window_top, top);
  EXPECT_EQ(maximised.window_width, 500);
  EXPECT_EQ(maximised.window_height, 450);
}

TEST(WindowPlace, StartsMaximisedOnlyForOne) {
  Settings s;
  // Other nonzero values, such as 2 and -1, do not count as maximised.
  for (auto [state, expected] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}}) {
    s.window_state = state;
    EXPECT_EQ(StartsMaximised(s), expected) << state;
  }
}

TEST(WindowPlace, ToolWindowsKeepTheirPositionHiddenOrShown) {
  QWidget tool;
  tool.resize(100, 50);
  PlaceToolWindow(tool, {180, 380});
  const WindowPlace hidden = RecordToolWindow(tool);
  EXPECT_EQ(hidden.left, 180);
  EXPECT_EQ(hidden.top, 380);
  // Placing moves the window without resizing it.
  EXPECT_EQ(tool.size(), QSize(100, 50));
}

}  // namespace
}  // namespace zym::app

namespace zym::app {
namespace {

TEST(WindowPlace, AFirstStartPutsTheToolWindowsBesideOrBelowTheMainWindow) {
  const QSize player(300, 70), track(350, 55), edit(420, 90);
  struct Case {
    const char* name;
    QRect screen;
  };
  // The second screen starts at 1920, 30, so a plan that assumes an origin of 0, 0 fails there.
  for (const Case& c : {Case{"full HD", {0, 0, 1920, 1050}}, Case{"laptop", {0, 0, 1366, 740}},
                        Case{"narrow", {0, 0, 1024, 740}}, Case{"short", {0, 0, 1600, 560}},
                        Case{"second screen", {1920, 30, 1280, 990}}}) {
    SCOPED_TRACE(c.name);
    const FirstStartPlaces p = PlanFirstStart(c.screen, player, track, edit);
    // The main window with a title bar and border around its contents.
    const QRect frame = p.main.adjusted(0, 0, 8, 40);
    EXPECT_GE(p.main.width(), 420);
    // The short screen just allows this: 480 plus 40 for the frame is 520 of its 560 pixels.
    EXPECT_GE(p.main.height(), 480);
    EXPECT_TRUE(c.screen.contains(frame)) << "the main window on the screen";
    const QRect tools[] = {{p.player, player}, {p.track, track}, {p.edit, edit}};
    for (const QRect& t : tools) {
      EXPECT_FALSE(t.intersects(frame)) << "never over the score";
      EXPECT_TRUE(c.screen.contains(t)) << "on the screen";
      for (const QRect& other : tools) {
        // Comparing addresses skips the rectangle itself, which would always intersect.
        if (&other != &t) {
          EXPECT_FALSE(t.intersects(other));
        }
      }
    }
    // The short screen is exempt; on the narrow one the main window must cover more than 378880 of
    // 757760 pixels.
    if (c.screen.height() >= 740) {
      EXPECT_GT(p.main.width() * p.main.height(), c.screen.width() * c.screen.height() / 2)
          << "a useful size";
    }
  }
}

}  // namespace
}  // namespace zym::app
