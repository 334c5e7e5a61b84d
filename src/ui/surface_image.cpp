#include "ui/surface_image.h"

namespace zym::ui {

QImage SurfaceImage(const Surface& surface) {
  if (surface.Empty()) return {};
  return QImage(reinterpret_cast<const uchar*>(surface.pixels.data()), surface.width,
                surface.height, static_cast<qsizetype>(surface.width) * 4, QImage::Format_RGB32);
}

QPixmap SurfacePixmap(const Surface& surface) {
  return QPixmap::fromImage(SurfaceImage(surface).copy());
}

}  // namespace zym::ui
