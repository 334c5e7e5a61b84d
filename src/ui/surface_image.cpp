#include "ui/surface_image.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace zym::ui {

QImage SurfaceImage(const Surface& surface) {
  if (surface.Empty()) return {};
  return QImage(reinterpret_cast<const uchar*>(surface.Row(0)), surface.width, surface.height,
                static_cast<qsizetype>(surface.Stride()) * 4, QImage::Format_RGB32);
}

QPixmap SurfacePixmap(const Surface& surface) {
  return QPixmap::fromImage(SurfaceImage(surface).copy());
}

// For example, 1.25 gives floor(1.750001) = 1 and 1.5 gives floor(2.000001) = 2.
int PictureScale(qreal ratio) {
  if (!(ratio >= 1.0)) return 1;  // also NaN
  // A ratio that is meant as a whole number may arrive a hair below it (1.4999999 for 1.5).
  return std::max(1, static_cast<int>(std::floor(ratio + 0.5 + 1e-6)));
}

namespace {

// `image` with each pixel made a `scale` x `scale` block, in a pixmap of its own.
QPixmap BlockPixmap(const QImage& image, int scale) {
  if (image.isNull()) return {};
  if (scale <= 1) return QPixmap::fromImage(image.copy());
  QPixmap pixmap = QPixmap::fromImage(image.scaled(image.width() * scale, image.height() * scale,
                                                   Qt::IgnoreAspectRatio, Qt::FastTransformation));
  pixmap.setDevicePixelRatio(scale);
  return pixmap;
}

// Makes the copy for each whole scale when it is first painted at it, so that a window holds
// only the copies of the screens it has been on (most only the 1 x one).
class CrispIconEngine final : public QIconEngine {
 public:
  explicit CrispIconEngine(QImage image) : image_(std::move(image)) {}
  QIconEngine* clone() const override { return new CrispIconEngine(*this); }
  bool isNull() override { return image_.isNull(); }
  QSize actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
    return image_.size().boundedTo(size);
  }
  // The window manager takes the sizes listed here for a window's icon.
  QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
    return {image_.size(), image_.size() * 2, image_.size() * 3};
  }
  // Asked by size alone: the largest whole enlargement that fits it.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    if (image_.isNull()) return {};
    const int fits = std::min(size.width() / image_.width(), size.height() / image_.height());
    QPixmap pixmap = scaledPixmap(size, mode, state, std::max(1, fits));
    pixmap.setDevicePixelRatio(1.0);
    return pixmap;
  }
  QPixmap scaledPixmap(const QSize& /*size*/, QIcon::Mode mode, QIcon::State /*state*/,
                       qreal scale) override {
    const int whole = PictureScale(scale);
    const bool disabled = mode == QIcon::Disabled;
    for (const Made& made : made_)
      if (made.scale == whole && made.disabled == disabled) return made.pixmap;
    QPixmap pixmap = BlockPixmap(image_, whole);
    if (disabled) {
      QStyleOption option;
      pixmap = QApplication::style()->generatedIconPixmap(QIcon::Disabled, pixmap, &option);
      pixmap.setDevicePixelRatio(whole);
    }
    made_.push_back({whole, disabled, pixmap});
    return pixmap;
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, ratio));
  }

 private:
  struct Made {
    int scale;
    bool disabled;
    QPixmap pixmap;
  };
  QImage image_;
  std::vector<Made> made_;
};

}  // namespace

QPixmap ScaledSurfacePixmap(const Surface& surface, int scale) {
  return BlockPixmap(SurfaceImage(surface), scale);
}

QIcon CrispIcon(const Surface& surface) {
  if (surface.Empty()) return {};
  return QIcon(new CrispIconEngine(SurfaceImage(surface).copy()));
}

}  // namespace zym::ui
