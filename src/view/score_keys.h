// The keys that move the score while it has the keyboard: Page Up and Page Down move the
// rows a page as the vertical scroll bar's page area does, the arrows move as ScrollByArrow
// says. Qt-free; the window side names the key. UI thread.
#pragma once

#include "view/score_view.h"

namespace zym {

enum class ScrollKey { kNoScroll, kPageUp, kPageDown, kUp, kDown, kLeft, kRight };

// False for kNoScroll: the key is not the score's to move.
bool ScrollByKey(ScoreView& view, ScrollKey key);

}  // namespace zym
