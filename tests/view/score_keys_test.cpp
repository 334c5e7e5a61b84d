// The scroll keys of the score: each moves the view one way, none reaches past its edge.
#include "view/score_keys.h"

#include <gtest/gtest.h>

#include "support/song_fixtures.h"

namespace zym {
namespace {

// A page is 12 rows and an arrow moves one row or step. Movement is clamped, not refused: page up
// from row 5 would give -7 and stops at 0, page down from row 60 would give 72 and stops at the
// limit of 64.
TEST(ScoreKeys, EachScrollKeyMovesTheViewItsWayAndStopsAtTheEdge) {
  struct Case {
    const char* name;
    ScrollKey key;
    int32_t from_step, from_row;
    int32_t step, row;
  };
  const Case cases[] = {
      {"page up", ScrollKey::kPageUp, 40, 30, 40, 18},
      {"page up at the top", ScrollKey::kPageUp, 40, 5, 40, 0},
      {"page down", ScrollKey::kPageDown, 40, 30, 40, 42},
      {"page down at the bottom", ScrollKey::kPageDown, 40, 60, 40, 64},
      {"up", ScrollKey::kUp, 40, 30, 40, 29},
      {"up at the top", ScrollKey::kUp, 40, 0, 40, 0},
      {"down", ScrollKey::kDown, 40, 30, 40, 31},
      {"down at the bottom", ScrollKey::kDown, 40, 64, 40, 64},
      {"left", ScrollKey::kLeft, 40, 30, 39, 30},
      {"left at the start", ScrollKey::kLeft, 0, 30, 0, 30},
      {"right", ScrollKey::kRight, 40, 30, 41, 30},
  };
  const auto song = test::NewSong();
  for (const Case& c : cases) {
    ScoreView view(*song);
    view.row_limit = 64;
    view.left_step = c.from_step;
    view.row_offset = c.from_row;
    // The result is true even where the view was already at its edge, so a scroll key counts as
    // taken although nothing moved.
    EXPECT_TRUE(ScrollByKey(view, c.key)) << c.name;
    EXPECT_EQ(view.left_step, c.step) << c.name;
    EXPECT_EQ(view.row_offset, c.row) << c.name;
  }
}

// The opposite answer: with no scroll key the result is false, and the view stays put from a
// position where it could have moved.
TEST(ScoreKeys, NoScrollKeyLeavesTheViewAndIsNotTaken) {
  const auto song = test::NewSong();
  ScoreView view(*song);
  view.row_limit = 64;
  view.left_step = 40;
  view.row_offset = 30;
  EXPECT_FALSE(ScrollByKey(view, ScrollKey::kNoScroll));
  EXPECT_EQ(view.left_step, 40);
  EXPECT_EQ(view.row_offset, 30);
}

}  // namespace
}  // namespace zym
