#include "ui/surface_image.h"

#include <algorithm>
#include <cmath>

namespace zym::ui {

QImage SurfaceImage(const Surface& surface) {
  if (surface.Empty()) return {};
  return QImage(reinterpret_cast<const uchar*>(surface.Row(0)), surface.width, surface.height,
                static_cast<qsizetype>(surface.Stride()) * 4, QImage::Format_RGB32);
}

QPixmap SurfacePixmap(const Surface& surface) {
  return QPixmap::fromImage(SurfaceImage(surface).copy());
}

int PictureScale(qreal ratio) {
  if (!(ratio >= 1.0)) return 1;  // also NaN
  // A ratio that is meant as a whole number may arrive a hair below it (1.4999999 for 1.5).
  return std::max(1, static_cast<int>(std::floor(ratio + 0.5 + 1e-6)));
}

QPixmap ScaledSurfacePixmap(const Surface& surface, int scale) {
  const QImage image = SurfaceImage(surface);
  if (image.isNull()) return {};
  if (scale <= 1) return QPixmap::fromImage(image.copy());
  QPixmap pixmap = QPixmap::fromImage(image.scaled(image.width() * scale, image.height() * scale,
                                                   Qt::IgnoreAspectRatio, Qt::FastTransformation));
  pixmap.setDevicePixelRatio(scale);
  return pixmap;
}

QIcon CrispIcon(const Surface& surface, qreal ratio) {
  if (surface.Empty()) return {};
  // Every whole factor up to 3 (and the screen's own beyond that): a window moved to a screen
  // of another ratio then paints the copy made for it, with nothing to rebuild.
  QIcon icon;
  const int own = PictureScale(ratio);
  for (int scale = 1; scale <= std::max(3, own); ++scale)
    if (scale <= 3 || scale == own) icon.addPixmap(ScaledSurfacePixmap(surface, scale));
  return icon;
}

}  // namespace zym::ui
