// The layers above the notes: the selection bar, measure and octave numbers, loop markers,
// the step cursor.
#include "view/score_renderer.h"

namespace zym {

// Walks the row cell by cell from the keyboard's edge and picks a left end, middle, right end or
// single-cell piece by comparing x with the selection's ends.
void ScoreRenderer::DrawSelectionBar() {
  if (!selection || !selection->Active()) return;
  const int32_t W = view_.client_width;
  const int32_t H = view_.client_height;
  const int32_t w = view_.note_width;
  // w is the stride of the loop below, which would not end at zero.
  if (w <= 0) return;
  // Darker cells for a selection that lies on another track than the one being edited.
  const bool other = !selection->all_tracks && selection->track != song_.current_track;
  const int32_t row = other ? 192 : 176;
  const int64_t sx = view_.XAtStep(selection->first_step);
  const int64_t ex = view_.XAtStep(selection->last_step);
  for (int32_t x = KEY_COLUMN_WIDTH; x <= W + w; x += w) {
    int32_t cx = 0, cy = 0;
    // The ends are found by equality, so this walk must land on the very x values that XAtStep
    // gives.
    if (x == sx) {
      if (x == ex) {
        cx = 32, cy = 144;
      } else {
        cx = 0, cy = row;
      }
    } else if (sx < x && x < ex) {
      // Turns x back into a step: 32 px right of the keyboard at w 16 and left_step 10 is step 12,
      // a multiple of 4, which gets the marked cell when all tracks are selected.
      const int64_t step = (x - KEY_COLUMN_WIDTH) / w + static_cast<int64_t>(view_.left_step);
      if (selection->all_tracks && step % 4 == 0) {
        cx = 32, cy = 160;
      } else {
        cx = 16, cy = row;
      }
    } else if (x == ex) {
      cx = 32, cy = row;
    } else {
      continue;
    }
    PieceFitted(x, H - kSelectionBarTop, cx, cy, kSelectionBarHeight, w);
  }
}

void ScoreRenderer::DrawNumbers() {
  const int32_t W = view_.client_width;
  const int32_t H = view_.client_height;
  const int32_t w = view_.note_width;
  const int32_t measure = song_.info.StepsPerMeasure();
  if (measure > 0 && w > 0) {
    const int32_t offset = view_.left_step % measure;
    // One more measure is counted when the view starts inside one: 60 visible steps, 16 a measure
    // and left_step 20 give 3 + 1 + 1 = 5, starting with measure 1.
    const int32_t count = (W / w) / measure + 1 + (offset != 0 ? 1 : 0);
    for (int32_t k = 0; k < count; ++k) {
      const int32_t m = view_.left_step / measure + k;
      const int64_t xk =
          static_cast<int64_t>(k) * measure * w - int64_t{offset} * w + KEY_COLUMN_WIDTH;
      if (xk > W) break;
      const int32_t digits[3] = {m / 100, (m % 100) / 10, m % 10};
      for (int j = 0; j < 3; ++j) {
        const int64_t dx = xk + 1 + 8 * j;
        // Digits are dropped one by one, since the keyboard is already drawn and would be painted
        // over.
        if (dx < KEY_COLUMN_WIDTH) continue;
        const Rect glyph{8 * digits[j], 0, 8 * digits[j] + 8, 12};
        Copy(kNumberSlot, static_cast<int32_t>(dx), 0, glyph);
        if (H > kTallScoreHeight)
          Copy(kNumberSlot, static_cast<int32_t>(dx), H - kLaneNumbersTop, glyph);
      }
    }
  }
  for (int i = 0; i < kScoreOctaves; ++i)
    Copy(kNumberSlot, 55, static_cast<int32_t>(view_.YAtKey(kKeysPerOctave * i)),
         {8 * i, 12, 8 * i + 8, 24});
}

void ScoreRenderer::DrawLoopMarkers() {
  const int32_t W = view_.client_width;
  const int32_t H = view_.client_height;
  // A short window has no measure numbers above the lanes, so the markers take that place; in a
  // tall one they sit a row higher.
  const int32_t y = H > kTallScoreHeight ? H - kLaneNumbersTop - ROW_HEIGHT : H - kLaneNumbersTop;
  const int64_t start = view_.XAtStep(song_.info.loop_start);
  if (start >= KEY_COLUMN_WIDTH && start <= W)
    Copy(kNoteSlot, static_cast<int32_t>(start), y, {0, 32, 16, 44});
  const int64_t end = view_.XAtStep(song_.info.loop_end);
  if (end >= KEY_COLUMN_WIDTH && end <= W)
    Copy(kNoteSlot, static_cast<int32_t>(end), y, {16, 32, 32, 44});
}

// A thin column over the note area at the left edge of the cursor's step, under the measure
// numbers, so the user sees where the next note goes.
void ScoreRenderer::DrawStepCursor() {
  if (!step_cursor) return;
  const std::optional<int32_t> step = step_cursor->StepCursor();
  if (!step) return;
  const int64_t x = view_.XAtStep(*step);
  // Tested on the 64-bit value, so that the casts below fit.
  if (x < KEY_COLUMN_WIDTH || x >= view_.client_width) return;
  const int32_t width = view_.note_width > 4 ? 2 : 1;
  Fill(*canvas_,
       {static_cast<int32_t>(x), ROW_HEIGHT, static_cast<int32_t>(x) + width,
        view_.NoteAreaBottom()},
       kStepCursorColour);
}

}  // namespace zym
