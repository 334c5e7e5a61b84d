// What the score's window paints. UI thread.
#pragma once

#include "view/surface.h"

namespace zym {

// The score for its window: straight onto its own pixels where it can, else a surface
// it enlarges or places itself.
class ScorePicture {
 public:
  virtual ~ScorePicture() = default;
  // Draws the score onto `target`, at its top left: all of it, or less where the pixels
  // outside `area` (the part the paint must cover) are known to be current.
  virtual void DrawScoreOnto(Surface& target, Rect area) = 0;
  // The score drawn into a surface of its own, drawn again first where it is out of date.
  virtual const Surface& DrawnBackSurface() = 0;
};

}  // namespace zym
