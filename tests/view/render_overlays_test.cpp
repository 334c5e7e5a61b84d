// The layers above the notes, the strips and the back surface.
#include <vector>

#include "render_fixture.h"

namespace zym::test {
namespace {

// A cursor source whose step the test sets by hand; an empty value means that the cursor is off.
struct FixedStepCursor final : StepCursorSource {
  std::optional<int32_t> step;
  std::optional<int32_t> StepCursor() const override { return step; }
};

// Step 3 starts at x = 64 + 3 * 16 = 112, and the cursor covers x and x + 1. It runs from below
// the row of measure numbers to the last row above the lanes, and both limits are probed on either
// side.
TEST_F(RenderTest, TheStepCursorIsAThinColumnOverTheNoteAreaWhileShown) {
  FixedStepCursor cursor;
  renderer.step_cursor = &cursor;
  const auto pixel = [&](int32_t x, int32_t y) { return renderer.BackSurface().Row(y)[x]; };
  cursor.step = 3;
  Draw(16);
  const int32_t x = 64 + 3 * 16;
  for (int32_t y : {ROW_HEIGHT, 100, view.NoteAreaBottom() - 1}) {
    EXPECT_EQ(pixel(x, y), kStepCursorColour) << y;
    EXPECT_EQ(pixel(x + 1, y), kStepCursorColour) << y;
    EXPECT_NE(pixel(x + 2, y), kStepCursorColour) << "thin";
  }
  EXPECT_NE(pixel(x, view.NoteAreaBottom()), kStepCursorColour) << "not over the lanes";
  EXPECT_NE(pixel(x, 2), kStepCursorColour) << "under the measure numbers";
  // Left of the view, or off: nothing drawn.
  for (const std::optional<int32_t> step : {std::optional<int32_t>(-1), std::optional<int32_t>()}) {
    // Step -1 would fall at x = 48, under the keyboard. The scan starts at x = 0, so a column
    // painted over the keys would be found as well.
    cursor.step = step;
    renderer.DrawScore();
    for (int32_t cx = 0; cx < 640; ++cx) EXPECT_NE(pixel(cx, 100), kStepCursorColour) << cx;
  }
  // The cursor is a local variable and the fixture's renderer outlives it, so the pointer is
  // dropped before the test ends.
  renderer.step_cursor = nullptr;
}

// A cell is 11 px high and starts 3 px down in the 16 px row, hence 480 - 13. A range of one step
// has a picture of its own, while a longer one is put together from a first, middle and last
// piece.
TEST_F(RenderTest, SelectionCellsBothEndsAndAll) {
  selection.track = 0;
  selection.first_step = selection.last_step = 10;
  Draw(16);
  const int32_t y = 480 - 13;
  EXPECT_TRUE(Shows(64 + 160, y, kNoteSlot, 32, 144, 16, 11));
  EXPECT_FALSE(Shows(64 + 144, y, kNoteSlot, 16, 176, 16, 11));

  selection.first_step = 0;
  selection.last_step = 15;
  selection.all_tracks = true;
  renderer.DrawScore();
  EXPECT_TRUE(Shows(64, y, kNoteSlot, 0, 176, 16, 11));  // first
  // With all tracks selected, steps 4, 8 and 12, the starts of the later beats, take a different
  // picture from the plain middle steps. Step 0 also starts a beat, but there the first piece
  // wins.
  for (int step : {4, 8, 12}) EXPECT_TRUE(Shows(64 + 16 * step, y, kNoteSlot, 32, 160, 16, 11));
  for (int step : {1, 5, 14}) EXPECT_TRUE(Shows(64 + 16 * step, y, kNoteSlot, 16, 176, 16, 11));
  EXPECT_TRUE(Shows(64 + 16 * 15, y, kNoteSlot, 32, 176, 16, 11));  // last
}

// The pieces come from picture row 192 in place of 176, because track 1 is not the current one. At
// zoom 6 step 2 starts at 64 + 12, and a piece is fitted by joining 2 px of its left edge, 2 px
// after them and 2 px of its right edge.
TEST_F(RenderTest, SelectionOnAnotherTrackIsDarkerAndFitsTheZoom) {
  selection.track = 1;
  selection.first_step = 2;
  selection.last_step = 5;
  Draw(6);
  const int32_t y = 480 - 13;
  EXPECT_TRUE(ShowsFitted(64 + 12, y, 0, 192, 11, 6));
  EXPECT_TRUE(ShowsFitted(64 + 18, y, 16, 192, 11, 6));
  EXPECT_TRUE(ShowsFitted(64 + 30, y, 32, 192, 11, 6));
}

// At height 550 the markers stand 172 px above the bottom and there are no second numbers. One
// pixel more and the numbers take that place, while the markers move up 12 px to 184. The columns
// follow from the steps: 64 + 4 * 16 = 128 and 64 + 12 * 16 = 256.
TEST_F(RenderTest, LoopMarkersAndSecondNumbersMoveAtHeight551) {
  song->info.loop_start = 4;
  song->info.loop_end = 12;
  Draw(16, 640, 550);
  EXPECT_TRUE(Shows(128, 550 - 172, kNoteSlot, 0, 32, 16, 12));
  EXPECT_TRUE(Shows(256, 550 - 172, kNoteSlot, 16, 32, 16, 12));
  EXPECT_FALSE(Shows(65, 550 - 172, kNumberSlot, 0, 0, 8, 12));
  Draw(16, 640, 551);
  EXPECT_TRUE(Shows(128, 551 - 184, kNoteSlot, 0, 32, 16, 12));
  EXPECT_TRUE(Shows(256, 551 - 184, kNoteSlot, 16, 32, 16, 12));
  EXPECT_TRUE(Shows(65, 551 - 172, kNumberSlot, 0, 0, 8, 12));
  EXPECT_TRUE(Shows(65, 0, kNumberSlot, 0, 0, 8, 12));
  // A loop start left of the view draws no marker.
  view.left_step = 5;
  renderer.DrawScore();
  // With step 5 at the left edge, step 4 would start at x = 48, on top of the keyboard.
  EXPECT_FALSE(Shows(64 - 16, 551 - 184, kNoteSlot, 0, 32, 16, 12));
}

// A measure is 16 steps of 16 px, so the next number stands 256 px further right. The digits are 8
// px wide and begin 1 px after the measure line, at 65, 73 and 81.
TEST_F(RenderTest, MeasureNumbersReadWithLeadingZeros) {
  auto digit_at = [&](int32_t x, int d) { return Shows(x, 0, kNumberSlot, 8 * d, 0, 8, 12); };
  view.left_step = 7 * 16;
  Draw(16);
  EXPECT_TRUE(digit_at(65, 0));
  EXPECT_TRUE(digit_at(73, 0));
  EXPECT_TRUE(digit_at(81, 7));
  EXPECT_TRUE(digit_at(65 + 256, 0) && digit_at(73 + 256, 0) && digit_at(81 + 256, 8));
  view.left_step = 123 * 16;
  renderer.DrawScore();
  EXPECT_TRUE(digit_at(65, 1) && digit_at(73, 2) && digit_at(81, 3));
  // One step into measure 7: only the ones digit lies right of the keyboard.
  view.left_step = 7 * 16 + 1;
  renderer.DrawScore();
  // Scrolled by one step, the digits move to 49, 57 and 65. The first two must stay hidden under
  // the keyboard, which the next check reads at the same place.
  EXPECT_TRUE(digit_at(65, 7));
  EXPECT_TRUE(Shows(49, 0, kMusicSlot, 49, 108, 15, 12));  // keyboard, no digits
  // Octave digits on the lowest key of each octave: key 60 is at y = 24.
  EXPECT_TRUE(Shows(55, 24, kNumberSlot, 40, 12, 8, 12));
}

// The lit forms are separate pieces of the NOTE picture laid over the plain column: 72 rows for
// pan, 72 for volume and 16 for the selection row, together the 160 rows of the plain one.
TEST_F(RenderTest, LabelsAndTheirLitForms) {
  Draw(16);
  EXPECT_TRUE(Shows(0, 480 - 160, kPanSlot, 0, 0, 64, 160));
  renderer.prefs.always_select_current = true;
  renderer.pan_label_lit = true;
  renderer.volume_label_lit = true;
  renderer.DrawScore();
  EXPECT_TRUE(Shows(0, 480 - 16, kNoteSlot, 0, 208, 64, 16));
  EXPECT_TRUE(Shows(0, 480 - 160, kNoteSlot, 0, 224, 64, 72));
  EXPECT_TRUE(Shows(0, 480 - 88, kNoteSlot, 0, 296, 64, 72));
}

// Redrawing just the row must not put the plain label back over the lit one at its left.
TEST_F(RenderTest, SelectionRowRedrawKeepsTheLabel) {
  renderer.prefs.always_select_current = true;
  Draw(16);
  selection.track = 0;
  selection.first_step = selection.last_step = 3;
  renderer.DrawSelectionRow();
  EXPECT_TRUE(Shows(0, 480 - 16, kNoteSlot, 0, 208, 64, 16));
  EXPECT_TRUE(Shows(64 + 48, 480 - 13, kNoteSlot, 32, 144, 16, 11));
  selection.track = Selection::kNoTrack;
  renderer.DrawSelectionRow();
  // With no track selected the row must return to its empty picture, at step 0 and at step 3,
  // where the cell was. Otherwise the old selection would stay visible.
  EXPECT_TRUE(Shows(64, 480 - 16, kPanSlot, 64, 144, 16, 16));
  EXPECT_TRUE(Shows(64 + 48, 480 - 16, kPanSlot, 96, 144, 16, 16));
}

// Drawing as the window paints, onto the window's own pixels: a change of the selection alone
// redraws only its row where the paint covers no more; anything else, or a larger paint,
// redraws the whole score.
TEST_F(RenderTest, OnDemandASelectionChangeRedrawsOnlyItsRowOntoTheWindow) {
  // A value planted at (100, 100), far from the selection row. If it survives a paint, the score
  // above the row was not redrawn.
  constexpr uint32_t kMarker = 0x12345678u;
  Draw(16);
  renderer.PaintOnDemand(true);
  std::vector<uint32_t> memory(640 * 480, kMarker);
  Surface window = Surface::Borrow(memory.data(), 640, 480, 640);
  const Rect row{64, 480 - 16, 640, 480};
  // The paint asks for the row alone, but nothing has been drawn onto this window yet, so the
  // whole score is due.
  renderer.DrawScoreOnto(window, row);
  EXPECT_NE(window.At(100, 100), kMarker) << "the first paint draws everything";

  window.Set(100, 100, kMarker);
  selection.track = 0;
  selection.first_step = selection.last_step = 3;
  renderer.DrawSelectionRow();
  renderer.DrawScoreOnto(window, row);
  EXPECT_EQ(window.At(100, 100), kMarker) << "more than the row was drawn";
  EXPECT_EQ(window.At(64 + 48, 480 - 13), Pic(kNoteSlot, 32, 144)) << "the selection is missing";

  // The marker is still in place from the step before. The change is again the row's alone, but
  // now the paint covers the whole window, and that is enough to call for a full redraw.
  renderer.DrawSelectionRow();
  renderer.DrawScoreOnto(window, window.Bounds());
  EXPECT_NE(window.At(100, 100), kMarker) << "a paint of the whole window drew only the row";
  // The full paint wiped the marker, so it is planted again before the last case, where the change
  // is large and the paint small.
  window.Set(100, 100, kMarker);
  renderer.DrawScore();
  renderer.DrawScoreOnto(window, row);
  EXPECT_NE(window.At(100, 100), kMarker) << "a change beyond the row drew only the row";
}

// The grid strip holds two measures of 16 steps at 16 px, 512 px in all, and 12 rows of 12 px, one
// octave. Drawing code can repeat it in both directions.
TEST_F(RenderTest, StripsFollowTheGridAndZoom) {
  Draw(16);
  const Surface& grid = renderer.GridStrip();
  EXPECT_EQ(grid.width, 2 * 16 * 16) << "whole measures, not the window's width";
  EXPECT_EQ(grid.height, 144);
  EXPECT_EQ(renderer.LaneStrip().height, 160);
  EXPECT_EQ(grid.At(0, 7), Pic(kMusicSlot, 64, 7));       // measure line
  EXPECT_EQ(grid.At(4 * 16, 8), Pic(kMusicSlot, 80, 8));  // beat line
  EXPECT_EQ(grid.At(16, 5), Pic(kMusicSlot, 96, 5));      // step dot
  Draw(6);
  // Step 1 now starts at x = 6, and its source column is 97 where the wide zoom used 96, the
  // column with the dot.
  EXPECT_EQ(renderer.GridStrip().At(6, 5), Pic(kMusicSlot, 97, 5));  // narrow steps: no dot
  // A zero in the metre has no measure to draw; the call reports failure and must not leave the
  // earlier strip behind.
  EXPECT_FALSE(renderer.RebuildGridPictures(0, 4));
  EXPECT_TRUE(renderer.GridStrip().Empty());
}

TEST_F(RenderTest, TheGridRepeatsItsMeasuresAcrossAWideWindowAtEveryScroll) {
  song->info.beats_per_measure = 3;  // a measure of 12 steps: not a divisor of the strip
  song->info.steps_per_beat = 4;
  const int32_t width = 1900, w = 16, measure = 12;
  for (const int32_t left : {0, 5, 11, 13}) {
    view.left_step = left;
    Draw(w, width, 480);
    ASSERT_LT(renderer.GridStrip().width, width) << "the strip is repeated, not window-wide";
    // The x where the measure holding the first visible step begins, at or left of the keyboard's
    // edge. For left = 5 it is 64 - 5 * 16 = -16, and for left = 13 it is 64 - 1 * 16 = 48.
    const int32_t gx = 64 - (left % measure) * w;
    const int32_t y = 144 + 7;  // a row of the grid with no notes in this empty song
    for (int32_t x = 64; x < width; ++x) {
      const int32_t column = (x - gx) / w;
      // Picks the source column: 64 for a measure line, 80 for a beat, 96 for a plain step, plus
      // the offset inside the step. The measure is tested first because its first step also starts
      // a beat.
      const int32_t sx = (column % measure == 0 ? 64 : column % 4 == 0 ? 80 : 96) + (x - gx) % w;
      // The row inside the octave strip. At offset 33 the view starts 33 % 12 = 9 rows down, so y
      // = 151 gives (151 + 108) % 144 = 115.
      const int32_t grid_y = ((y + (view.row_offset % 12) * 12) % 144 + 144) % 144;
      ASSERT_EQ(Back(x, y), Pic(kMusicSlot, sx, grid_y)) << "x " << x << " left " << left;
      // The lanes start at 480 - 160, so this pixel is row 60 of their picture. It uses the same
      // source column, which ties the lane lines to the grid lines.
      ASSERT_EQ(Back(x, 480 - 100), Pic(kPanSlot, sx, 60)) << "x " << x << " left " << left;
    }
  }
}

// A measure of 255 * 255 = 65025 steps would need a strip of over a million pixels, so none is
// kept and the grid must be drawn without it. The view starts at step 3 of the second measure;
// steps 3 and 4 are both plain, as a beat is 255 steps long.
TEST_F(RenderTest, VeryLongMeasuresStillDrawTheirGrid) {
  song->info.beats_per_measure = 255;
  song->info.steps_per_beat = 255;
  view.left_step = 65025 + 3;
  Draw(16);
  EXPECT_TRUE(renderer.GridStrip().Empty());
  // The measure line lies three steps left of the view, under the keyboard.
  EXPECT_EQ(Back(64, 36), Pic(kMusicSlot, 96, 36 + 108 - 144));
  EXPECT_EQ(Back(64 + 16, 4), Pic(kMusicSlot, 96, 4 + 108));
}

// The fixture creates a surface of 640 x 480. The marker at 700 - 184 = 516 lies below that old
// edge, so it can be seen only if the surface has grown, and the last check follows it into the
// window.
TEST_F(RenderTest, BackSurfaceGrowsWithTheWindow) {
  song->info.loop_start = 0;
  Draw(16, 900, 700);
  EXPECT_GE(renderer.BackSurface().width, 900);
  EXPECT_GE(renderer.BackSurface().height, 700);
  EXPECT_TRUE(Shows(64, 700 - 184, kNoteSlot, 0, 32, 16, 12));
  Surface window(900, 700);
  renderer.PaintScore(window);
  EXPECT_EQ(window.At(64, 700 - 184), Pic(kNoteSlot, 0, 32));
}

TEST_F(RenderTest, EmptyPictureSlotsDrawNothingAndNeverCrash) {
  AppendEvent(*song, 0, 0, 60, 8);
  renderer.ReleaseScoreBitmaps();
  // A new surface after the release, so no pixel drawn with the pictures can remain. The point
  // checked below would otherwise lie inside the head of the note at step 0.
  renderer.CreateBackSurface(640, 480);
  Draw(16);
  EXPECT_EQ(Back(70, 30), 0xFF000000u);
}

}  // namespace
}  // namespace zym::test
