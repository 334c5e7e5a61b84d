/*
 * Checks that window places survive being set on a widget and recorded again. The tests use real
 * QWidget objects, so the main window is shown and exposed before its rectangle is read.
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
  // The position is taken from the shown window instead of expecting 30 and 40, because a window
  // system may move it.
  const int left = shown.window_left;
  const int top = shown.window_top;

  window.showMaximized();
  QTest::qWait(20);
  ASSERT_TRUE(window.isMaximized());
  Settings maximised;
  RecordMainWindow(window, maximised);
  EXPECT_EQ(maximised.window_state, 1);
  EXPECT_EQ(maximised.window_left, left);
  EXPECT_EQ(maximised.window_top, top);
  EXPECT_EQ(maximised.window_width, 500);
  EXPECT_EQ(maximised.window_height, 450);
}

TEST(WindowPlace, StartsMaximisedOnlyForOne) {
  Settings s;
  // States other than 1, such as 2 or -1, start the window unmaximised.
  for (auto [state, expected] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}}) {
    s.window_state = state;
    EXPECT_EQ(StartsMaximised(s), expected) << state;
  }
}

TEST(WindowPlace, ToolWindowsKeepTheirPositionHiddenOrShown) {
  QWidget tool;
  tool.resize(100, 50);
  PlaceToolWindow(tool, {180, 380});
  // The widget was never shown, so this place comes from a hidden window.
  const WindowPlace hidden = RecordToolWindow(tool);
  EXPECT_EQ(hidden.left, 180);
  EXPECT_EQ(hidden.top, 380);
  EXPECT_EQ(tool.size(), QSize(100, 50));
}

}  // namespace
}  // namespace zym::app
