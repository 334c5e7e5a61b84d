// View geometry, scrolling and zoom.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/song_fixtures.h"
#include "view/score_view.h"

namespace zym {
namespace {

// Writes each listener call as a line of text in the order received, so a test can compare the
// whole sequence or look for one call. The playing flag is the answer the view gets when it asks
// about playback.
struct ViewRecorder : ScoreViewListener {
  std::vector<std::string> calls;
  bool playing = false;
  // A bool widens to 1 or 0 here, which gives texts such as "enable 0 1".
  static std::string N(long v) { return std::to_string(v); }
  static const char* Bar(ScrollBarKind b) { return b == ScrollBarKind::kHorizontal ? "h" : "v"; }
  void SetScrollRange(ScrollBarKind b, int32_t max, int32_t page) override {
    calls.push_back(std::string("range ") + Bar(b) + " " + N(max) + " " + N(page));
  }
  void SetScrollPosition(ScrollBarKind b, int32_t pos) override {
    calls.push_back(std::string("pos ") + Bar(b) + " " + N(pos));
  }
  void ShowViewPosition(int32_t m, int32_t s) override {
    calls.push_back("show " + N(m) + " " + N(s));
  }
  void InvalidateScore(int32_t x, int32_t y, int32_t w, int32_t h) override {
    calls.push_back("invalidate " + N(x) + " " + N(y) + " " + N(w) + " " + N(h));
  }
  bool IsPlaying() const override { return playing; }
  void SetPlayPosition(int32_t step) override { calls.push_back("play " + N(step)); }
  void ShowZoom(std::string_view text) override { calls.push_back("zoom " + std::string(text)); }
  void EnableZoomCommands(bool in, bool out) override {
    calls.push_back("enable " + N(in) + " " + N(out));
  }
  // Matches the whole text, so "play 2" does not match a recorded "play 21".
  bool Has(const std::string& call) const {
    for (const auto& c : calls)
      if (c == call) return true;
    return false;
  }
};

// Counts rebuild attempts, including those made to fail through rebuild_ok, and counts draws
// separately. A test can thus tell whether a failed rebuild stopped the drawing.
struct FakeDrawer : ScoreDrawer {
  bool rebuild_ok = true;
  int rebuilds = 0;
  int draws = 0;
  bool RebuildGridPictures(int, int) override {
    ++rebuilds;
    return rebuild_ok;
  }
  void DrawScore() override { ++draws; }
};

// The song is declared before the view because the view is built from it. SetUp connects the
// recorder and the drawer, so a test sees callbacks from its first action on.
class ScoreViewTest : public ::testing::Test {
 protected:
  std::unique_ptr<SongData> song = test::NewSong();
  ScoreView view{*song};
  ViewRecorder rec;
  FakeDrawer drawer;
  void SetUp() override {
    view.listener = &rec;
    view.drawer = &drawer;
  }
};

// With 12 pixels per step, step 100 covers x = 64 to 75, and x = 76 is already step 101. Pan and
// volume are measured up from the client's bottom: pan 12 is at 97 + 5 * 12 = 157 pixels, while
// volume takes 4 units per pixel, so 254 gives 63.
TEST_F(ScoreViewTest, MappingsFollowTheZoomAndScroll) {
  view.left_step = 100;
  view.row_offset = 33;
  view.note_width = 12;
  view.client_height = 600;
  EXPECT_EQ(view.StepAtX(64), 100);
  EXPECT_EQ(view.StepAtX(64 + 12 - 1), 100);
  EXPECT_EQ(view.StepAtX(64 + 12), 101);
  EXPECT_EQ(view.XAtStep(103), 64 + 36);
  EXPECT_EQ(view.KeyAtY(0), 95 - 33);
  EXPECT_EQ(view.YAtKey(62), 0);
  EXPECT_EQ(view.YAtKey(60), 24);
  // Row 63 gives 95 - 33 - 63 = -1: the result is not clamped, so callers can recognise a place
  // below the keys.
  EXPECT_LT(view.KeyAtY(12 * 63), 0);  // below key 0
  EXPECT_EQ(view.YAtPan(12), 600 - 157);
  EXPECT_EQ(view.PanAtY(600 - 156), 12);
  EXPECT_EQ(view.PanAtY(600 - 91), 0);
  EXPECT_EQ(view.YAtVolume(254), 600 - 22 - 63);
  EXPECT_EQ(view.VolumeAtY(600 - 83), 252);
  EXPECT_EQ(view.VolumeAtY(600 - 21), 4);
  view.left_step = 20;
  // Step 20 lies in the measure that starts at step 16, four steps left of the view.
  EXPECT_EQ(view.MeasureLineX(), 64 - 4 * 12);
}

TEST_F(ScoreViewTest, ScrollStepsTable) {
  // Page moves go to measure starts rather than by a fixed distance: 20 goes back to 16, 16 goes
  // back to 0, and 17 goes forward to 32. Results stay within 0 and the limit, and unknown actions
  // leave the step alone. The thumb value 70000 becomes 4464.
  struct Case {
    int action;
    int32_t thumb, from, limit, expected;
  };
  const Case cases[] = {
      {kLineBack, 0, 0, 4096, 0},
      {kLineBack, 0, 5, 4096, 4},
      {kLineForward, 0, 4096, 4096, 4096},
      {kPageBack, 0, 20, 4096, 16},
      {kPageBack, 0, 16, 4096, 0},
      {kPageBack, 0, 0, 4096, 0},
      {kPageForward, 0, 4090, 4096, 4096},
      {kPageForward, 0, 4096, 4096, 4096},
      {kPageForward, 0, 17, 4096, 32},
      {kThumbPosition, 300, 0, 4096, 300},
      {kThumbTrack, 70000, 0, 100000, 70000 & 0xFFFF},  // the notification carries 16 bits
      {6, 0, 40, 4096, 40},
      {99, 0, 40, 4096, 40},
  };
  for (const Case& c : cases) {
    view.step_limit = c.limit;
    view.left_step = c.from;
    view.ScrollSteps(c.action, c.thumb);
    EXPECT_EQ(view.left_step, c.expected) << "action " << c.action << " from " << c.from;
  }
}

TEST_F(ScoreViewTest, ScrollStepsShowsMovesPlaybackAndRepaints) {
  view.left_step = 20;
  view.ScrollSteps(kLineForward, 0);
  // Step 21 is measure 1, step 5, counted from 0. The order is part of the check, and the
  // rectangle is the view's initial client size.
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"show 1 5", "play 21", "pos h 21",
                                                 "invalidate 0 0 1180 432"}));
  EXPECT_EQ(drawer.draws, 1);
  rec.calls.clear();
  // While the song plays, scrolling must not move the playback position, although the view itself
  // still goes to step 22.
  rec.playing = true;
  view.ScrollSteps(kLineForward, 0);
  EXPECT_FALSE(rec.Has("play 22"));
}

TEST_F(ScoreViewTest, ScrollRowsClampsAndRewritesThePlayerFields) {
  view.row_limit = 64;
  // A page is 12 rows, so 30 goes back to 18, and 60 forward stops at the limit of 64. Action 7 is
  // unknown and changes nothing.
  struct Case {
    int action;
    int32_t from, expected;
  };
  const Case cases[] = {
      {kLineBack, 0, 0},      {kPageBack, 5, 0},   {kPageBack, 30, 18}, {kLineForward, 64, 64},
      {kPageForward, 60, 64}, {kThumbTrack, 0, 7}, {7, 12, 12}};
  for (const Case& c : cases) {
    view.row_offset = c.from;
    view.ScrollRows(c.action, 7);
    EXPECT_EQ(view.row_offset, c.expected) << "action " << c.action;
  }
  // A row move still reports the horizontal position, 37 = 2 * 16 + 5, but never sends a playback
  // position.
  view.left_step = 37;
  rec.calls.clear();
  view.ScrollRows(kLineBack, 0);
  EXPECT_TRUE(rec.Has("show 2 5"));
  EXPECT_FALSE(rec.Has("play 37"));
}

// Only the sign of the delta counts: -1 and -120 both move four forward. Shift or the middle
// button turns the move from rows to steps, and both ends clamp, as 2 - 4 gives 0 and 62 + 4 gives
// 64.
TEST_F(ScoreViewTest, WheelMovesFourWhateverTheDelta) {
  view.row_limit = 64;
  view.row_offset = 10;
  view.left_step = 10;
  view.ScrollByWheel(-1, 0);  // a small high-resolution step
  EXPECT_EQ(view.row_offset, 14);
  view.ScrollByWheel(-120, kWheelShift);
  EXPECT_EQ(view.left_step, 14);
  view.ScrollByWheel(120, kWheelMiddleButton);
  EXPECT_EQ(view.left_step, 10);
  view.row_offset = 2;
  view.ScrollByWheel(120, 0);
  EXPECT_EQ(view.row_offset, 0);
  view.row_offset = 62;
  view.ScrollByWheel(-120, 0);
  EXPECT_EQ(view.row_offset, 64);
}

TEST_F(ScoreViewTest, ArrowsClampBothWays) {
  view.row_limit = 5;
  view.row_offset = 5;
  view.left_step = 0;
  view.ScrollByArrow(ArrowKey::kDown);
  view.ScrollByArrow(ArrowKey::kLeft);
  EXPECT_EQ(view.row_offset, 5);
  EXPECT_EQ(view.left_step, 0);
  view.ScrollByArrow(ArrowKey::kRight);
  view.ScrollByArrow(ArrowKey::kUp);
  EXPECT_EQ(view.left_step, 1);
  EXPECT_EQ(view.row_offset, 4);
  // Unlike ScrollSteps, the arrow keys leave the playback position alone even when nothing is
  // playing.
  EXPECT_FALSE(rec.Has("play 1"));
}

// At height 600 the limit is 100 - 442 / 12 = 64 in whole numbers. The resize keeps an offset of
// 70 beyond it, and the next row move brings it back to 64.
TEST_F(ScoreViewTest, ResizeSetsTheRowLimitButLeavesTheRow) {
  view.row_offset = 70;
  view.ResizeView(800, 600);
  EXPECT_EQ(view.row_limit, 64);
  EXPECT_EQ(view.row_offset, 70);
  EXPECT_TRUE(rec.Has("range v 64 4"));
  EXPECT_TRUE(rec.Has("invalidate 0 0 800 600"));
  view.ScrollRows(kLineForward, 0);
  EXPECT_EQ(view.row_offset, 64);

  rec.calls.clear();
  // Height 0 keeps the earlier row limit but reports a fixed range of 60 to the scroll bar.
  view.ResizeView(800, 0);
  EXPECT_EQ(view.row_limit, 64);
  EXPECT_TRUE(rec.Has("range v 60 4"));

  rec.calls.clear();
  // When the grid pictures cannot be rebuilt, the new size is already stored, but the resize ends
  // without drawing or calling the listener.
  drawer.rebuild_ok = false;
  const int draws = drawer.draws;
  view.ResizeView(900, 700);
  EXPECT_EQ(drawer.draws, draws);
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_EQ(view.client_width, 900);
}

// From a height of 1,370 px the row formula goes below 0; every vertical move must still land
// in 0 .. the limit (0 when the limit is negative), the thumb and the wheel as the arrows do.
TEST_F(ScoreViewTest, EveryVerticalMoveStaysInsideTheRowRange) {
  // The lambdas capture nothing, so they convert to plain function pointers. The later table picks
  // moves by index, so changing their order here would change what it tests.
  struct Move {
    const char* name;
    void (*run)(ScoreView&);
  };
  const Move moves[] = {
      {"line forward", [](ScoreView& v) { v.ScrollRows(kLineForward, 0); }},
      {"page forward", [](ScoreView& v) { v.ScrollRows(kPageForward, 0); }},
      {"line back", [](ScoreView& v) { v.ScrollRows(kLineBack, 0); }},
      {"page back", [](ScoreView& v) { v.ScrollRows(kPageBack, 0); }},
      {"thumb track 0", [](ScoreView& v) { v.ScrollRows(kThumbTrack, 0); }},
      {"thumb position 70", [](ScoreView& v) { v.ScrollRows(kThumbPosition, 70); }},
      {"thumb track -3", [](ScoreView& v) { v.ScrollRows(kThumbTrack, -3); }},
      {"wheel towards the user", [](ScoreView& v) { v.ScrollByWheel(-120, 0); }},
      {"wheel away", [](ScoreView& v) { v.ScrollByWheel(120, 0); }},
      {"arrow down", [](ScoreView& v) { v.ScrollByArrow(ArrowKey::kDown); }},
      {"arrow up", [](ScoreView& v) { v.ScrollByArrow(ArrowKey::kUp); }},
  };
  // Row limits may be negative, but the scroll bar is given 0 as its maximum. For 1370 pixels,
  // 1212 / 12 = 101 gives -1.
  struct Height {
    int32_t height;
    int32_t row_limit;
  };
  // 100 - (H - 158) / 12 is 0 at 1,358 px, -1 at 1,370, -3 at 1,394, -53 at 2,000.
  const Height heights[] = {{1358, 0}, {1370, -1}, {1394, -3}, {2000, -53}};
  for (const Height& h : heights) {
    for (const Move& m : moves) {
      for (const int32_t from : {0, 5, 70}) {
        // The first resize restores the limit of 64, so no case depends on the one before. The log
        // is cleared next, so the checks see only the tall resize and the move.
        view.ResizeView(800, 600);
        view.row_offset = from;
        rec.calls.clear();
        view.ResizeView(800, h.height);
        EXPECT_EQ(view.row_limit, h.row_limit);
        EXPECT_TRUE(rec.Has("range v 0 4")) << h.height;
        EXPECT_EQ(view.row_offset, from) << "a resize alone leaves the row";
        m.run(view);
        EXPECT_EQ(view.row_offset, 0) << h.height << " px, " << m.name << " from " << from;
        // The thumb position must be sent even when the row was already 0.
        EXPECT_TRUE(rec.Has("pos v 0")) << h.height << " px, " << m.name;
      }
    }
  }
  // A positive limit holds for the thumb and for moves that start beyond it.
  view.ResizeView(800, 600);
  // The move is applied first and the result clamped: 90 - 12 = 78 becomes 64, and 70 - 4 = 66
  // also becomes 64. Page back from 30 shows that a move inside the range is unaffected.
  const struct {
    const char* name;
    int32_t from, expected;
    void (*run)(ScoreView&);
  } beyond[] = {
      {"thumb position 70", 10, 64, moves[5].run}, {"thumb track 0", 10, 0, moves[4].run},
      {"line back", 70, 64, moves[2].run},         {"page back", 90, 64, moves[3].run},
      {"wheel away", 70, 64, moves[8].run},        {"arrow up", 70, 64, moves[10].run},
      {"page back", 30, 18, moves[3].run},
  };
  for (const auto& c : beyond) {
    view.row_offset = c.from;
    c.run(view);
    EXPECT_EQ(view.row_offset, c.expected) << c.name << " from " << c.from;
  }
}

// Widths stay between 4 and 16, so 15 + 2 stops at 16. The level is the width as a share of 16,
// and 25 is padded with a dot to three characters. The enable flags are zoom in, then zoom out,
// each 0 at its own end.
TEST_F(ScoreViewTest, ZoomStepsByTwoAndShowsItsLevel) {
  view.note_width = 15;
  view.ZoomIn();
  EXPECT_EQ(view.note_width, 16);
  EXPECT_TRUE(rec.Has("zoom [100%]"));
  EXPECT_TRUE(rec.Has("enable 0 1"));
  rec.calls.clear();
  view.note_width = 5;
  view.ZoomIn();
  EXPECT_EQ(view.note_width, 7);
  EXPECT_EQ(rec.calls.size(), 2u);  // invalidate, enable; no InfoLine text
  EXPECT_TRUE(rec.Has("enable 1 1"));
  rec.calls.clear();
  view.note_width = 6;
  view.ZoomOut();
  EXPECT_EQ(view.note_width, 4);
  EXPECT_TRUE(rec.Has("zoom [25.%]"));
  EXPECT_TRUE(rec.Has("enable 1 0"));
  view.ZoomOut();
  EXPECT_EQ(view.note_width, 4);
  // The fourth call counts as well, although the width was already at its minimum.
  EXPECT_EQ(drawer.rebuilds, 4);
}

// A measure of 12 steps gives 12 * 256 = 3072. Setting the limit moves a view beyond it but does
// not draw, so a caller must draw afterwards. SetLeftStep clamps too, without reporting measure
// 256.
TEST_F(ScoreViewTest, StepLimitPullsTheViewBack) {
  song->info.beats_per_measure = 3;
  song->info.steps_per_beat = 4;
  view.left_step = 4000;
  view.SetStepLimit(song->info.StepsPerMeasure() * 256);
  EXPECT_EQ(view.step_limit, 3072);
  EXPECT_EQ(view.left_step, 3072);
  EXPECT_TRUE(rec.Has("range h 3072 4"));
  EXPECT_EQ(drawer.draws, 0);
  view.SetLeftStep(5000);
  EXPECT_EQ(view.left_step, 3072);
  EXPECT_FALSE(rec.Has("show 256 0"));
}

// The exact list also shows that nothing is sent for the horizontal thumb and no repaint is
// requested. Out-of-range saved rows, including both integer extremes, must end within the 96 key
// rows.
TEST_F(ScoreViewTest, InitViewScrollingTakesTheSavedRow) {
  view.InitViewScrolling(33);
  EXPECT_EQ(view.row_offset, 33);
  EXPECT_EQ(view.KeyAtY(0), 62);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"range h 4096 4", "range v 60 4", "pos v 33"}));
  EXPECT_EQ(view.SaveViewSettings(), 33);
  for (const int32_t damaged : {INT32_MIN, -5, 500, INT32_MAX}) {
    view.InitViewScrolling(damaged);
    EXPECT_GE(view.row_offset, 0) << damaged;
    EXPECT_LT(view.row_offset, 96) << damaged;
  }
}

// With 0 beats the steps per measure are 0, yet page moves work by measures. Both must return
// normally, and the step must not become negative.
TEST_F(ScoreViewTest, ADamagedGridCannotDivideByZero) {
  song->info.beats_per_measure = 0;
  view.left_step = 10;
  view.ScrollSteps(kPageBack, 0);
  view.ScrollSteps(kPageForward, 0);
  EXPECT_GE(view.left_step, 0);
}

}  // namespace
}  // namespace zym
