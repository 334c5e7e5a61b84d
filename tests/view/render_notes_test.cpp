// The notes layer: heads and tails fitted to the zoom, groups, slides, marks, draw order.
#include "render_fixture.h"

namespace zym::test {
namespace {

// NOTE rectangles.
constexpr int32_t kBrightHead0Y = 112, kDarkHeadY = 48;

TEST_F(RenderTest, LengthFourAtFullZoomHasThreeTailsAndOneHead) {
  AppendEvent(*song, 0, 0, 60, 4);
  Draw(16);
  EXPECT_TRUE(Shows(64, 26, kNoteSlot, 0, kBrightHead0Y, 16, 6));
  for (int r = 1; r <= 3; ++r) EXPECT_TRUE(Shows(64 + 16 * r, 27, kNoteSlot, 32, 0, 16, 4)) << r;
  EXPECT_FALSE(Shows(64 + 16 * 4, 27, kNoteSlot, 32, 0, 16, 4));
}

TEST_F(RenderTest, HeadWidthFollowsExtendNoteHeads) {
  AppendEvent(*song, 0, 0, 60, 4);
  renderer.prefs.extend_note_heads = true;
  Draw(4);
  EXPECT_TRUE(Shows(64, 26, kNoteSlot, 0, kBrightHead0Y, 16, 6));  // covers the tails
  renderer.prefs.extend_note_heads = false;
  renderer.DrawScore();
  EXPECT_TRUE(ShowsFitted(64, 26, 0, kBrightHead0Y, 6, 4));
  EXPECT_TRUE(ShowsFitted(68, 27, 32, 0, 4, 4));  // the first tail shows after 4 px
}

TEST_F(RenderTest, ShortNoteHeadIsOneStepWideEitherWay) {
  AppendEvent(*song, 0, 0, 60, 1);
  for (bool extend : {true, false}) {
    renderer.prefs.extend_note_heads = extend;
    Draw(8);
    EXPECT_TRUE(ShowsFitted(64, 26, 0, kBrightHead0Y, 6, 8)) << extend;
    EXPECT_NE(Back(72, 28), Pic(kNoteSlot, 14, kBrightHead0Y + 2)) << extend;
  }
}

TEST_F(RenderTest, OtherGroupIsDimmedByRowColourOrHidden) {
  song->current_track = 8;
  AppendEvent(*song, 0, 0, 60, 1);  // a white-key row
  AppendEvent(*song, 0, 4, 61, 1);  // a black-key row, y = 12
  Draw(16);
  EXPECT_TRUE(Shows(64, 26, kNoteSlot, 32, 88, 16, 6));
  EXPECT_TRUE(Shows(128, 14, kNoteSlot, 32, 104, 16, 6));
  renderer.prefs.show_all_tracks = false;
  renderer.DrawScore();
  EXPECT_FALSE(Shows(64, 26, kNoteSlot, 32, 88, 16, 6));
  EXPECT_EQ(Back(70, 28), renderer.GridStrip().At(6, 28 + 108));  // plain grid
}

TEST_F(RenderTest, SlideSeparatesIdenticalMelodyNotes) {
  song->current_track = 3;
  AppendEvent(*song, 0, 0, 60, 1);
  AppendEvent(*song, 7, 0, 60, 1);
  Draw(16);
  // Track 7 two rows up, track 0 two rows down: 4 px apart; track 0 is drawn last.
  EXPECT_TRUE(Shows(64, 24, kNoteSlot, 16, kDarkHeadY + 24, 16, 4));
  EXPECT_TRUE(Shows(64, 28, kNoteSlot, 0, kDarkHeadY, 16, 6));
  song->current_track = 0;
  renderer.DrawScore();
  EXPECT_TRUE(Shows(64, 26, kNoteSlot, 0, kBrightHead0Y, 16, 6));  // the current one stays put
  EXPECT_TRUE(Shows(64, 24, kNoteSlot, 16, kDarkHeadY + 24, 16, 2));
}

TEST_F(RenderTest, CurrentTrackMarksShowEvenWithoutAHead) {
  AppendEvent(*song, 0, 2, NO_CHANGE, 1, 128, 3);  // a volume and pan event
  AppendEvent(*song, 0, 5, 95, 1, 40, 12);         // a note above the visible rows
  Draw(16);
  const int32_t H = 480;
  EXPECT_TRUE(Shows(96, H - 97 - 15, kNoteSlot, 16, 16, 16, 5));
  EXPECT_TRUE(Shows(96, H - 22 - 32, kNoteSlot, 16, 16, 16, 5));
  EXPECT_TRUE(Shows(144, H - 97 - 60, kNoteSlot, 16, 16, 16, 5));
  EXPECT_TRUE(Shows(144, H - 22 - 10, kNoteSlot, 16, 16, 16, 5));
  // A mark fitted to width 6: three columns from each side, then the centre.
  view.note_width = 6;
  renderer.RebuildGridPictures(4, 4);
  renderer.DrawScore();
  const int32_t x = 64 + 12, y = H - 97 - 15;
  EXPECT_TRUE(Shows(x, y, kNoteSlot, 16, 16, 2, 5));
  EXPECT_TRUE(Shows(x + 2, y, kNoteSlot, 23, 16, 2, 5));
  EXPECT_TRUE(Shows(x + 4, y, kNoteSlot, 30, 16, 2, 5));
}

TEST_F(RenderTest, NoteStartingLeftOfTheViewShowsItsTail) {
  AppendEvent(*song, 0, 0, 60, 40);
  AppendEvent(*song, 0, 20, NO_CHANGE, 1, 100, NO_CHANGE);  // a volume event between
  AppendEvent(*song, 0, 40, 55, 1);
  view.left_step = 32;
  Draw(16);
  EXPECT_TRUE(Shows(64, 27, kNoteSlot, 32, 0, 16, 4));  // step 32 is tail piece 32
}

TEST_F(RenderTest, RecentlySelectedTracksLieOnTop) {
  renderer.prefs.slide_overlapping_notes = false;
  song->current_track = 3;
  AppendEvent(*song, 0, 0, 60, 1);
  AppendEvent(*song, 1, 0, 60, 1);
  renderer.BringTrackToFront(3);
  EXPECT_EQ(renderer.melody_order, (std::array<int8_t, 8>{3, 0, 1, 2, 4, 5, 6, 7}));
  Draw(16);
  EXPECT_TRUE(Shows(64, 26, kNoteSlot, 0, kDarkHeadY, 16, 6));  // track 0 over track 1
  renderer.BringTrackToFront(1);
  renderer.DrawScore();
  EXPECT_TRUE(Shows(64, 26, kNoteSlot, 16, kDarkHeadY, 16, 6));
}

TEST_F(RenderTest, LitKeyShowsPinkWithGlowAndOrangeOctaves) {
  renderer.lit_keys[60] = 1;
  Draw(16);
  EXPECT_TRUE(Shows(0, 24, kMusicSlot, 112, 132, 55, 12));  // the octave digit sits at 55
  EXPECT_TRUE(Shows(64, 24, kMusicSlot, 176, 132, 32, 11));
  EXPECT_TRUE(Shows(0, 24 + 144, kMusicSlot, 208, 132, 55, 12));  // key 48
}

}  // namespace
}  // namespace zym::test
