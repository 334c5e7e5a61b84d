// Showing our pixel surfaces with Qt. UI thread.
#pragma once

#include <QImage>
#include <QPixmap>

#include "view/surface.h"

namespace zym::ui {

// A QImage over the surface's own pixels (no copy): valid while the surface keeps its size.
QImage SurfaceImage(const Surface& surface);
// A deep copy, for pictures whose surface does not outlive the widget that shows them.
QPixmap SurfacePixmap(const Surface& surface);

}  // namespace zym::ui
