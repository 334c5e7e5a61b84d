// The editor on a screen of more than one device pixel per logical pixel: the window's saved
// size and the score's clicks. The binary runs once per QT_SCALE_FACTOR (see CMakeLists.txt).
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <cstdlib>

#include "app/qt/window_place.h"
#include "editor_fixture.h"

namespace zym::app::test {
namespace {

class EditorHiDpiTest : public EditorTest {
 protected:
  void StartShown() {
    Start({}, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor->Window()));
    const char* env = std::getenv("QT_SCALE_FACTOR");
    ASSERT_DOUBLE_EQ(editor->Window().devicePixelRatioF(), env ? std::atof(env) : 1.0);
  }
  QWidget* Score() { return editor->Window().Score(); }
  qreal Ratio() const { return editor->Window().devicePixelRatioF(); }
  // A press or release on the score at the window's device pixel (dx, dy), as the screen
  // reports it: that pixel's corner in logical pixels.
  void Send(QEvent::Type type, int dx, int dy, Qt::MouseButton button, Qt::MouseButtons held) {
    const QPointF in_window(dx / Ratio(), dy / Ratio());
    const QPointF at = in_window - QPointF(Score()->mapTo(&editor->Window(), QPoint(0, 0)));
    QMouseEvent event(type, at, editor->Window().mapToGlobal(in_window), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(Score(), &event);
  }
  // The window's device pixels lying wholly inside a step's cell on a key's row: the first
  // and the last on each side.
  struct DeviceCell {
    int left, top, right, bottom;
  };
  DeviceCell CellPixels(int32_t step, int key) {
    const ScoreView& v = editor->View();
    const QPoint o = Score()->mapTo(&editor->Window(), QPoint(0, 0));
    const qreal x0 = o.x() + static_cast<qreal>(v.XAtStep(step));
    const qreal y0 = o.y() + static_cast<qreal>(v.YAtKey(key));
    const qreal r = Ratio();
    return {static_cast<int>(std::ceil(x0 * r - 1e-6)), static_cast<int>(std::ceil(y0 * r - 1e-6)),
            static_cast<int>(std::floor((x0 + v.note_width) * r + 1e-6)) - 1,
            static_cast<int>(std::floor((y0 + ROW_HEIGHT) * r + 1e-6)) - 1};
  }
  void Click(Qt::MouseButton button, int dx, int dy) {
    Send(QEvent::MouseButtonPress, dx, dy, button, button);
    Send(QEvent::MouseButtonRelease, dx, dy, button, Qt::NoButton);
  }
};

TEST_F(EditorHiDpiTest, WindowOpensAtItsSavedSizeInLogicalPixels) {
  WriteSettings("[WINDOW]\nleft=40\ntop=30\nright=700\nbottom=560\nWindowState=0\n");
  StartShown();
  EXPECT_EQ(editor->Window().size(), QSize(700, 560));
  Settings recorded;
  RecordMainWindow(editor->Window(), recorded);
  EXPECT_EQ(recorded.window_width, 700) << "saved back as it was read, not in device pixels";
  EXPECT_EQ(recorded.window_height, 560);
  EXPECT_EQ(recorded.window_left, 40);
  EXPECT_EQ(recorded.window_top, 30);
}

// Clicks at each corner of a cell, in device pixels, place the note in that cell; a drag from
// one cell's first pixel to another's last draws across exactly those steps.
TEST_F(EditorHiDpiTest, AClickAnywhereInACellEditsThatCell) {
  StartShown();
  const struct {
    int32_t step;
    int key;
  } cells[] = {{0, 60}, {3, 61}, {9, 59}};
  for (const auto& c : cells) {
    const DeviceCell d = CellPixels(c.step, c.key);
    ASSERT_LE(d.left, d.right);
    const int corners[4][2] = {
        {d.left, d.top}, {d.right, d.top}, {d.left, d.bottom}, {d.right, d.bottom}};
    for (const auto& [x, y] : corners) {
      Click(Qt::LeftButton, x, y);
      const auto events = zym::test::Events(editor->Song(), 0);
      ASSERT_EQ(events.size(), 1u)
          << "step " << c.step << " key " << c.key << " at " << x << "," << y;
      EXPECT_EQ(std::get<0>(events[0]), c.step) << x << "," << y;
      EXPECT_EQ(std::get<1>(events[0]), c.key) << x << "," << y;
      Click(Qt::RightButton, x, y);
      ASSERT_EQ(EventCount(0), 0) << "the right click at the same place removes it";
    }
  }

  const DeviceCell from = CellPixels(4, 62);
  const DeviceCell to = CellPixels(7, 62);
  Send(QEvent::MouseButtonPress, from.left, from.bottom, Qt::LeftButton, Qt::LeftButton);
  Send(QEvent::MouseMove, to.right, to.top, Qt::NoButton, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, to.right, to.top, Qt::LeftButton, Qt::NoButton);
  const auto events = zym::test::Events(editor->Song(), 0);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(std::get<0>(events[0]), 4);
  EXPECT_EQ(std::get<1>(events[0]), 62);
  EXPECT_EQ(std::get<2>(events[0]), 4) << "length";
}

}  // namespace
}  // namespace zym::app::test
