/*
 * Turns a scroll key into one call on the view, by page or by arrow, and tells the caller whether
 * the key was taken.
 */
#include "view/score_keys.h"

namespace zym {

bool ScrollByKey(ScoreView& view, ScrollKey key) {
  switch (key) {
    case ScrollKey::kPageUp:
      // The second argument is a thumb position, which paging ignores.
      view.ScrollRows(kPageBack, 0);
      return true;
    case ScrollKey::kPageDown:
      view.ScrollRows(kPageForward, 0);
      return true;
    case ScrollKey::kUp:
      view.ScrollByArrow(ArrowKey::kUp);
      return true;
    case ScrollKey::kDown:
      view.ScrollByArrow(ArrowKey::kDown);
      return true;
    case ScrollKey::kLeft:
      view.ScrollByArrow(ArrowKey::kLeft);
      return true;
    case ScrollKey::kRight:
      view.ScrollByArrow(ArrowKey::kRight);
      return true;
    case ScrollKey::kNoScroll:
      break;
  }
  return false;
}

}  // namespace zym
