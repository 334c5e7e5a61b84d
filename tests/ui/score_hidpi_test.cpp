// The score and the pictures on a screen of more than one device pixel per logical pixel. The
// binary runs once per QT_SCALE_FACTOR (see CMakeLists.txt); without one it checks 1 x.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/about_dialog.h"
#include "ui/player_bar.h"
#include "ui/score_widget.h"
#include "ui/surface_image.h"

namespace zym::ui {
namespace {

// The ratio the run asked for: 1 unless QT_SCALE_FACTOR is set.
qreal AskedRatio() {
  const char* env = std::getenv("QT_SCALE_FACTOR");
  return env ? std::atof(env) : 1.0;
}

TEST(HiDpiRatio, TheApplicationRunsAtTheAskedRatio) {
  EXPECT_DOUBLE_EQ(qApp->devicePixelRatio(), AskedRatio())
      << "the test would not check what it claims";
}

TEST(PictureScale, RoundsToTheNearestWholeFactorHalvesUp) {
  const struct {
    qreal ratio;
    int scale;
  } cases[] = {{1.0, 1},  {1.25, 1}, {1.4999999, 2}, {1.5, 2}, {1.75, 2}, {2.0, 2},
               {2.25, 2}, {2.5, 3},  {3.0, 3},       {0.5, 1}, {0.0, 1},  {std::nan(""), 1}};
  for (const auto& c : cases) EXPECT_EQ(PictureScale(c.ratio), c.scale) << c.ratio;
}

// A surface whose every pixel differs from its neighbours, so a blend or a shifted block shows.
Surface Checker(int w, int h) {
  Surface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      s.pixels[static_cast<size_t>(y * w + x)] =
          Rgb(static_cast<uint32_t>(x * 7) << 16 | static_cast<uint32_t>(y * 5) << 8 |
              static_cast<uint32_t>((x + y) % 2 * 255));
  return s;
}

// Every source pixel of `source` is an exact `scale` x `scale` block of `image`.
void ExpectBlocks(const QImage& image, const Surface& source, int scale) {
  ASSERT_EQ(image.width(), source.width * scale);
  ASSERT_EQ(image.height(), source.height * scale);
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  int wrong = 0;
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x)
      if (rgb.pixel(x, y) !=
          source.pixels[static_cast<size_t>((y / scale) * source.width + x / scale)])
        ++wrong;
  EXPECT_EQ(wrong, 0) << "device pixels not from their block's source pixel, at " << scale;
}

TEST(ScaledSurfacePixmap, MakesEachPixelAnExactBlockAtTheScale) {
  const Surface source = Checker(9, 5);
  for (int scale : {1, 2, 3}) {
    const QPixmap pixmap = ScaledSurfacePixmap(source, scale);
    EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), scale);
    EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(9, 5)) << scale;
    ExpectBlocks(pixmap.toImage(), source, scale);
  }
  EXPECT_TRUE(ScaledSurfacePixmap(Surface(), 2).isNull());
}

TEST(CrispIcon, GivesExactBlocksForAScreenItWasNotMadeOn) {
  const Surface source = Checker(9, 5);
  // Made on a 1 x screen, then painted on a 2 x or 3 x one after the window moved.
  const QIcon icon = CrispIcon(source);
  for (int scale : {1, 2, 3}) {
    const QPixmap pixmap = icon.pixmap(QSize(9, 5), scale);
    EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), scale);
    ExpectBlocks(pixmap.toImage(), source, scale);
  }
  EXPECT_TRUE(CrispIcon(Surface()).isNull());
}

// The picture an icon gives for its button at the pictures' scale is made of exact blocks:
// the source is the icon's own 1 x copy.
void ExpectCrispButton(const QPushButton& button) {
  const int scale = PictureScale(button.devicePixelRatioF());
  EXPECT_EQ(scale, PictureScale(AskedRatio()));
  const QSize size = button.iconSize();
  const QPixmap big = button.icon().pixmap(size, scale);
  ASSERT_FALSE(big.isNull()) << button.objectName().toStdString();
  EXPECT_DOUBLE_EQ(big.devicePixelRatio(), scale) << button.objectName().toStdString();
  const QImage image = big.toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(image.size(), size * scale) << button.objectName().toStdString();
  // Each block is one colour, and the blocks' colours are the 1 x picture.
  Surface source(size.width(), size.height());
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      source.pixels[static_cast<size_t>(y * size.width() + x)] = image.pixel(x * scale, y * scale);
  ExpectBlocks(image, source, scale);
}

TEST(ToolWindowPictures, AreCrispAtTheScreensRatio) {
  PlayerBar player(nullptr, [](int) {});
  int pictures = 0;
  for (QPushButton* b : player.findChildren<QPushButton*>()) {
    if (b->icon().isNull()) continue;
    ++pictures;
    ExpectCrispButton(*b);
  }
  EXPECT_GT(pictures, 0) << "the player bar has built-in pictures";
  AboutDialog about(nullptr, nullptr);
  auto* icon = about.findChild<QPushButton*>(QString::number(kAboutIconId));
  ASSERT_NE(icon, nullptr);
  ASSERT_FALSE(icon->icon().isNull());
  ExpectCrispButton(*icon);
}

class RecordingInput : public ScoreInput {
 public:
  void ScoreResized(int32_t, int32_t) override {}
  void ScoreWheel(int16_t, uint16_t) override {}
  bool ScoreKey(const QKeyEvent&) override { return false; }
  void ScoreMousePress(Qt::MouseButton, QPoint at, uint32_t, bool) override {
    presses.push_back(at);
  }
  void ScoreMouseMove(QPoint at, uint32_t, bool) override { moves.push_back(at); }
  void ScoreMouseRelease(Qt::MouseButton, QPoint at) override { releases.push_back(at); }
  std::vector<QPoint> presses, moves, releases;
};

// A score that is one fixed picture.
class FixedPicture : public ScorePicture {
 public:
  explicit FixedPicture(const Surface& back) : back_(back) {}
  void DrawScoreOnto(Surface& target, Rect /*area*/) override {
    Blit(target, 0, 0, back_, back_.Bounds());
  }
  const Surface& DrawnBackSurface() override { return back_; }

 private:
  const Surface& back_;
};

// The score as the screen shows it: the back surface drawn at the ratio, in a window where
// the score starts at logical (left, top), as below a menu bar.
class ScoreOnScreen : public ::testing::TestWithParam<QPoint> {
 protected:
  static constexpr int kW = 23;
  static constexpr int kH = 11;
  ScoreOnScreen() : back_(Checker(kW, kH)), picture_(back_), widget_(picture_, input_, &window_) {
    const QPoint origin = GetParam();
    window_.resize(origin.x() + kW, origin.y() + kH);
    widget_.setGeometry(origin.x(), origin.y(), kW, kH);
    window_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
    shown_ = window_.grab().toImage().convertToFormat(QImage::Format_RGB32);
    left_ = static_cast<int>(std::ceil(origin.x() * Ratio() - 1e-6));
    top_ = static_cast<int>(std::ceil(origin.y() * Ratio() - 1e-6));
  }
  qreal Ratio() const { return widget_.devicePixelRatioF(); }
  // The back pixel whose colour the window shows at device pixel (dx, dy) of the score (from
  // its first device pixel wholly inside it), or (-1, -1).
  QPoint ShownCell(int dx, int dy) const {
    const uint32_t c = shown_.pixel(left_ + dx, top_ + dy);
    for (size_t i = 0; i < back_.pixels.size(); ++i)
      if (back_.pixels[i] == c) return {static_cast<int>(i) % kW, static_cast<int>(i) / kW};
    return {-1, -1};
  }
  // The device pixels lying wholly inside the score (one at a fractional edge is shared).
  int ShownWidth() const {
    return static_cast<int>((GetParam().x() + kW) * Ratio() + 1e-6) - left_;
  }
  int ShownHeight() const {
    return static_cast<int>((GetParam().y() + kH) * Ratio() + 1e-6) - top_;
  }
  // Sends a mouse event at a position given in the window's logical pixels.
  void Send(QEvent::Type type, QPointF in_window, Qt::MouseButton button, Qt::MouseButtons held) {
    const QPointF at = in_window - QPointF(GetParam());
    QMouseEvent event(type, at, window_.mapToGlobal(in_window), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget_, &event);
  }

  QWidget window_;
  Surface back_;
  FixedPicture picture_;
  RecordingInput input_;
  ScoreWidget widget_;
  QImage shown_;
  int left_ = 0;
  int top_ = 0;
};

TEST_P(ScoreOnScreen, StaysTheBackSurfaceEnlarged) {
  ASSERT_DOUBLE_EQ(Ratio(), AskedRatio());
  ASSERT_GE(shown_.width(), left_ + ShownWidth());
  ASSERT_GE(shown_.height(), top_ + ShownHeight());
  // Every device pixel shows a back pixel, unblended, and at a whole ratio each back pixel is
  // an exact block.
  for (int dy = 0; dy < ShownHeight(); ++dy)
    for (int dx = 0; dx < ShownWidth(); ++dx)
      ASSERT_NE(ShownCell(dx, dy), QPoint(-1, -1)) << dx << "," << dy << " is blended";
  const int r = static_cast<int>(Ratio());
  if (r == Ratio()) ExpectBlocks(shown_.copy(left_, top_, ShownWidth(), ShownHeight()), back_, r);
}

// A press, a drag and a release at each device pixel along the diagonal reach the editor as
// the cell drawn under the pointer, wherever in the device pixel the pointer is.
TEST_P(ScoreOnScreen, EveryPressAndDragLandsOnTheCellShownUnderThePointer) {
  const qreal ratio = Ratio();
  int checked = 0;
  for (int d = 0; d < std::min(ShownWidth(), ShownHeight()); ++d) {
    const QPoint shown = ShownCell(d, d);
    for (qreal within : {0.0, 0.5, 0.99}) {
      const QPointF at((left_ + d + within) / ratio, (top_ + d + within) / ratio);
      input_.presses.clear();
      input_.moves.clear();
      input_.releases.clear();
      Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
      Send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
      Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
      ASSERT_EQ(input_.presses.size(), 1u);
      ASSERT_EQ(input_.moves.size(), 1u);
      ASSERT_EQ(input_.releases.size(), 1u);
      EXPECT_EQ(input_.presses[0], shown) << "device pixel " << d << " + " << within;
      EXPECT_EQ(input_.moves[0], shown) << "device pixel " << d << " + " << within;
      EXPECT_EQ(input_.releases[0], shown) << "device pixel " << d << " + " << within;
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

// Straight at the window's corner, and below a strip that ends inside a device pixel at 1.5.
INSTANTIATE_TEST_SUITE_P(Origins, ScoreOnScreen, ::testing::Values(QPoint(0, 0), QPoint(3, 5)),
                         [](const ::testing::TestParamInfo<QPoint>& origin) {
                           return "At" + std::to_string(origin.param.x()) + "_" +
                                  std::to_string(origin.param.y());
                         });

}  // namespace
}  // namespace zym::ui
