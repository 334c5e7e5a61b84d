// A small scene for the renderer: a song, its view and the renderer with the built-in
// pictures, and checks of drawn rectangles against the pictures they come from.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/song_fixtures.h"
#include "view/score_renderer.h"

namespace zym::test {

class RenderTest : public ::testing::Test {
 protected:
  std::unique_ptr<SongData> song = NewSong();
  ScoreView view{*song};
  ScoreRenderer renderer{*song, view};
  Selection selection;

  void SetUp() override {
    view.drawer = &renderer;
    view.row_offset = 33;  // key 62 at the top, key 60 at y = 24
    renderer.selection = &selection;
    renderer.CreateBackSurface(640, 480);
    renderer.LoadScoreBitmaps();
  }
  // Sets the zoom and size and draws.
  void Draw(int32_t note_width = 16, int32_t width = 640, int32_t height = 480) {
    view.note_width = note_width;
    view.SetStepLimit(song->info.StepsPerMeasure() * 256);
    view.ResizeView(width, height);
  }
  uint32_t Back(int32_t x, int32_t y) const { return renderer.BackSurface().At(x, y); }
  uint32_t Pic(int slot, int32_t x, int32_t y) const { return renderer.Picture(slot).At(x, y); }

  // Whether (x, y)-(x + w, y + h) of the back surface equals that rectangle of a picture.
  ::testing::AssertionResult Shows(int32_t x, int32_t y, int slot, int32_t sx, int32_t sy,
                                   int32_t w, int32_t h) const {
    for (int32_t j = 0; j < h; ++j)
      for (int32_t i = 0; i < w; ++i)
        if (Back(x + i, y + j) != Pic(slot, sx + i, sy + j))
          return ::testing::AssertionFailure()
                 << "back (" << x + i << ", " << y + j << ") differs from picture " << slot << " ("
                 << sx + i << ", " << sy + j << ")";
    return ::testing::AssertionSuccess();
  }
  // The same for a piece fitted to `width` as tail pieces are.
  ::testing::AssertionResult ShowsFitted(int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t rows,
                                         int32_t width) const {
    if (width >= 16) return Shows(x, y, kNoteSlot, sx, sy, 16, rows);
    auto r = Shows(x, y, kNoteSlot, sx, sy, 2, rows);
    if (r && width > 4) r = Shows(x + 2, y, kNoteSlot, sx + 2, sy, width - 4, rows);
    if (r) r = Shows(x + width - 2, y, kNoteSlot, sx + 14, sy, 2, rows);
    return r;
  }
};

}  // namespace zym::test
