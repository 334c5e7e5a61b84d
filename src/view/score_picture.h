// What the score's window paints. UI thread.
#pragma once

#include "view/surface.h"

namespace zym {

// The score for its window: straight onto its own pixels where it can, else a surface
// it enlarges or places itself.
class ScorePicture {
 public:
  virtual ~ScorePicture() = default;
  // Draws the whole score onto `target`, at its top left.
  virtual void DrawScoreOnto(Surface& target) = 0;
  // The score drawn into a surface of its own, drawn again first where it is out of date.
  virtual const Surface& DrawnBackSurface() = 0;
};

}  // namespace zym
