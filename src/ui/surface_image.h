// Showing our pixel surfaces with Qt. UI thread.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "view/surface.h"

namespace zym::ui {

// A QImage over the surface's own pixels (no copy): valid while the surface keeps its size.
QImage SurfaceImage(const Surface& surface);
// A deep copy, for pictures whose surface does not outlive the widget that shows them.
QPixmap SurfacePixmap(const Surface& surface);

// The whole factor our pictures are enlarged by on a screen of `ratio` device pixels per
// logical pixel: the nearest whole number, halves up, never below 1. Pictures are pixel art;
// a fractional enlargement would smear every edge, so 1.5 shows them at 2 and lets the
// painter fit that, while text and layout keep the true ratio.
int PictureScale(qreal ratio);
// The surface with each pixel made a `scale` x `scale` block (no blending), marked with that
// device pixel ratio so it keeps the surface's logical size.
QPixmap ScaledSurfacePixmap(const Surface& surface, int scale);
// An icon of the surface that paints the copy at PictureScale of the screen it is on, made
// when first asked for, on any screen the window is moved to.
QIcon CrispIcon(const Surface& surface);

}  // namespace zym::ui
