/*
 * Composes the score from regions of four pictures, later layers covering earlier ones, on the
 * back surface or straight on a caller's. While held or painting on demand, a draw request only
 * marks what is due, and ReleaseDrawing, DrawScoreOnto or DrawnBackSurface takes it up later. Each
 * layer pass runs through DrawOn, which points canvas_ at the target for that pass alone. The grid
 * strips are built for one note width and measure length, so RebuildGridPictures has to run after
 * either changes and before the next drawing.
 */
#include "view/score_renderer.h"

#include <algorithm>
#include <utility>

#include "view/picture_loader.h"

namespace zym {

namespace {

constexpr uint32_t kBlack = Rgb(0x000000);
// The grid strips hold whole measures, as many as make them this wide at least; the drawing
// repeats them across the window, so they cost a measure or two, not a window's width.
constexpr int64_t kStripMinWidth = 512;

// The column of "MUSIC" or "PAN" that grid column i shows: measure line, beat line, or a plain
// step (without its dot when steps are narrow).
int32_t ColumnSource(int64_t i, int32_t measure, int32_t beat, int32_t w) {
  // The measure must not be 0 here; the callers test it. With 16 steps a measure and 4 a beat,
  // column 0 gives 64, column 4 gives 80 and column 5 gives 96, or 97 when w is under 8.
  if (i % measure == 0) return 64;
  if (beat > 0 && i % beat == 0) return 80;
  return w >= 8 ? 96 : 97;
}

}  // namespace

ScoreRenderer::ScoreRenderer(const SongData& song, const ScoreView& view)
    : song_(song), view_(view) {}

void ScoreRenderer::CreateBackSurface(int32_t width, int32_t height) {
  back_ =
      Surface(std::max(width, view_.client_width), std::max(height, view_.client_height), kBlack);
}

void ScoreRenderer::FitBackSurface() {
  const int32_t w = view_.client_width;
  const int32_t h = view_.client_height;
  if (w <= back_.width && h <= back_.height) return;
  // Each side takes the larger value, so the surface never shrinks here. The old pixels are not
  // carried over.
  Surface grown(std::max(w, back_.width), std::max(h, back_.height), kBlack);
  // An empty result leaves the old surface in place.
  if (!grown.Empty()) back_ = std::move(grown);
}

bool ScoreRenderer::LoadScoreBitmap(std::string_view name, int slot) {
  if (slot < 0 || slot >= kPictureSlots) return false;
  LoadedPicture loaded = LoadScorePicture(theme_path, name);
  // The slot is replaced whatever the source, so after a refused theme file it holds the fallback
  // although the result is false. Without a theme path the result is true.
  pictures_[static_cast<size_t>(slot)] = std::move(loaded.picture);
  return theme_path.empty() || loaded.source == PictureSource::kTheme;
}

void ScoreRenderer::LoadScoreBitmaps() {
  for (int slot = 0; slot < kPictureSlots; ++slot)
    LoadScoreBitmap(kScorePictureNames[static_cast<size_t>(slot)], slot);
}

void ScoreRenderer::ReloadTheme() {
  LoadScoreBitmaps();
  // The strips hold copied pixels of MUSIC and PAN, so they are rebuilt after the pictures load;
  // otherwise the old theme would stay in the grid.
  RebuildGridPictures(song_.info.beats_per_measure, song_.info.steps_per_beat);
  DrawScore();
}

void ScoreRenderer::ReleaseScoreBitmaps() {
  for (Surface& p : pictures_) p = Surface();
  back_ = Surface();
  grid_strip_ = Surface();
  lane_strip_ = Surface();
  // Zero also keeps DrawLayers from copying columns out of the emptied pictures.
  strip_measure_ = 0;
}

void ScoreRenderer::ReleaseDrawing() {
  // This comes first, or the calls below would only note themselves as due again. The grid goes
  // before the drawing that reads it.
  held_ = false;
  if (grid_due_) RebuildGridPictures(grid_due_->first, grid_due_->second);
  grid_due_.reset();
  if (std::exchange(draw_due_, false)) DrawScore();
}

bool ScoreRenderer::RebuildGridPictures(int beats_per_measure, int steps_per_beat) {
  const int32_t measure = beats_per_measure * steps_per_beat;
  if (held_) {
    // A later request replaces an earlier one. The answer is the one a real rebuild would give, so
    // ScoreView::ResizeView goes on as usual while drawing is held.
    grid_due_.emplace(beats_per_measure, steps_per_beat);
    return measure > 0;
  }
  grid_strip_ = Surface();
  lane_strip_ = Surface();
  strip_measure_ = 0;
  if (measure <= 0) return false;
  // Set before the early returns: a positive value with empty strips is what sends the layers to
  // DrawColumnsDirect.
  strip_measure_ = measure;
  strip_beat_ = steps_per_beat;
  const int32_t w = view_.note_width;
  const int64_t period = static_cast<int64_t>(measure) * w;
  // A very long custom measure would need a strip wider than any surface; DrawScore then
  // copies the same columns straight from the pictures.
  if (w <= 0 || period > kMaxSurfaceSide) return true;
  // Rounds up to whole measures, so that repeated strips join at a measure line. 12 steps of 16 px
  // make a period of 192, and three of them a strip of 576.
  const int64_t width = std::max<int64_t>(1, (kStripMinWidth + period - 1) / period) * period;
  if (width > kMaxSurfaceSide) return true;
  const int32_t columns = static_cast<int32_t>(width / w);
  grid_strip_ = Surface(static_cast<int32_t>(width), kOctaveHeight, kBlack);
  lane_strip_ = Surface(static_cast<int32_t>(width), kPanLaneTop, kBlack);
  for (int32_t i = 0; i < columns; ++i) {
    const int32_t sx = ColumnSource(i, measure, steps_per_beat, w);
    Blit(grid_strip_, i * w, 0, Picture(kMusicSlot), {sx, 0, sx + w, kOctaveHeight});
    Blit(lane_strip_, i * w, 0, Picture(kPanSlot), {sx, 0, sx + w, kPanLaneTop});
  }
  return true;
}

void ScoreRenderer::DrawColumnsDirect(int slot, int32_t gx, int32_t y, int32_t top, int32_t bottom,
                                      Rect clip) {
  const int32_t measure = song_.info.StepsPerMeasure();
  const int32_t w = view_.note_width;
  if (measure <= 0 || w <= 0) return;
  const int32_t right = std::min(view_.client_width, clip.right);
  // Skips the columns wholly left of the clip: gx -1000, clip.left 0 and w 16 start at column 62,
  // at x -8. The index still counts from the measure line at gx, as ColumnSource needs.
  int64_t i = gx < clip.left ? (static_cast<int64_t>(clip.left) - gx) / w : 0;
  for (; gx + i * w < right; ++i) {
    const int32_t sx = ColumnSource(i, measure, song_.info.steps_per_beat, w);
    Blit(*canvas_, static_cast<int32_t>(gx + i * w), y, Picture(slot), {sx, top, sx + w, bottom},
         clip);
  }
}

void ScoreRenderer::TileStrip(const Surface& strip, int32_t gx, int32_t y, int32_t top,
                              int32_t bottom, Rect clip) {
  // Measure after measure from the grid's origin to the score's right edge.
  const int32_t right = std::min(view_.client_width, clip.right);
  for (int64_t x = gx; x < right; x += strip.width) {
    const int32_t at = static_cast<int32_t>(x);
    // The last repeat is cut at the right edge, because the canvas can be wider than the score.
    Blit(*canvas_, at, y, strip, {0, top, std::min(strip.width, right - at), bottom}, clip);
  }
}

void ScoreRenderer::Copy(int slot, int32_t x, int32_t y, Rect from) {
  Blit(*canvas_, x, y, Picture(slot), from);
}

void ScoreRenderer::DrawScore() {
  if (held_ || on_demand_) {
    // The back surface and the window's pixels go out of date separately, and each mark is cleared
    // by its own kind of paint.
    draw_due_ = true;
    window_due_ = Due::kAll;
    return;
  }
  FitBackSurface();
  DrawOn(back_, &ScoreRenderer::DrawLayers);
}

void ScoreRenderer::DrawScoreOnto(Surface& target, Rect area) {
  // The window keeps what lies outside the paint's area: a paint of the selection row alone,
  // when nothing else changed, needs only the row (the selection drag's every move).
  const Rect row = SelectionRowArea();
  // An empty area, or one that reaches above the row or into the label column, gets every layer,
  // and so does a paint with nothing marked as due.
  const bool row_only = window_due_ == Due::kSelectionRow && !area.IsEmpty() &&
                        area.left >= row.left && area.top >= row.top && area.right <= row.right &&
                        area.bottom <= row.bottom;
  window_due_ = Due::kNothing;
  DrawOn(target, row_only ? &ScoreRenderer::DrawRowLayers : &ScoreRenderer::DrawLayers);
}

const Surface& ScoreRenderer::DrawnBackSurface() {
  const bool small = view_.client_width > back_.width || view_.client_height > back_.height;
  // The exchange stands first so that the mark is cleared even when the surface is also too small.
  if (std::exchange(draw_due_, false) || small) {
    FitBackSurface();
    DrawOn(back_, &ScoreRenderer::DrawLayers);
  }
  return back_;
}

void ScoreRenderer::DrawOn(Surface& canvas, void (ScoreRenderer::*layers)()) {
  // A pass that finds another under way is dropped, not queued.
  if (drawing_.test_and_set(std::memory_order_acquire)) return;
  canvas_ = &canvas;
  (this->*layers)();
  // The target belongs to the caller, so no pointer to it is kept. This precedes the clear, or it
  // could overwrite the canvas of the next pass.
  canvas_ = &back_;
  drawing_.clear(std::memory_order_release);
}

Rect ScoreRenderer::SelectionRowArea() const {
  return {KEY_COLUMN_WIDTH, view_.client_height - kSelectionRowTop, view_.client_width,
          view_.client_height};
}

void ScoreRenderer::DrawLayers() {
  const int32_t W = view_.client_width;
  const int32_t H = view_.client_height;
  Fill(*canvas_, {0, 0, W, H}, kBlack);

  const int32_t measure = song_.info.StepsPerMeasure();
  // The part of an octave scrolled off the top: row_offset 14 leaves 2 rows hidden, so the first
  // octave starts two rows above the window.
  const int32_t p = -(view_.row_offset % kKeysPerOctave) * ROW_HEIGHT;
  if (measure > 0) {
    // The last measure line at or before the view's left edge: left_step 18 with 16 steps a
    // measure puts it two columns left of the keyboard's edge.
    const int32_t gx = KEY_COLUMN_WIDTH - (view_.left_step % measure) * view_.note_width;
    if (!grid_strip_.Empty()) {
      for (int k = 0; k < kScoreOctaves; ++k)
        TileStrip(grid_strip_, gx, p + kOctaveHeight * k, 0, kOctaveHeight, canvas_->Bounds());
    } else if (strip_measure_ > 0) {
      for (int k = 0; k < kScoreOctaves; ++k)
        DrawColumnsDirect(kMusicSlot, gx, p + kOctaveHeight * k, 0, kOctaveHeight,
                          canvas_->Bounds());
    }
    if (!lane_strip_.Empty())
      TileStrip(lane_strip_, gx, H - kPanLaneTop, 0, kPanLaneTop, canvas_->Bounds());
    else if (strip_measure_ > 0)
      DrawColumnsDirect(kPanSlot, gx, H - kPanLaneTop, 0, kPanLaneTop, canvas_->Bounds());
  }

  // A key sounding from the computer keyboard lights its row, glow included.
  for (int k = 0; k < KEY_COUNT; ++k) {
    if (!lit_keys[static_cast<size_t>(k)]) continue;
    const int32_t n = k % kKeysPerOctave;
    // The picture has an octave's highest key on top: n 0 reads rows 132 to 144, n 11 rows 0 to
    // 12.
    Copy(kMusicSlot, 0, static_cast<int32_t>(view_.YAtKey(k)),
         {112, 132 - 12 * n, 208, 144 - 12 * n});
  }

  const int current = song_.current_track;
  if (song_.HasPools() && current >= 0 && current < kTrackCount) {
    const int group = current < kMelodyTracks ? 0 : kMelodyTracks;
    // The difference names the first track of the other group. It is drawn first, so the current
    // group lies over it.
    if (prefs.show_all_tracks) DrawGroup(kMelodyTracks - group, GroupStyle::kDimmed);
    DrawGroup(group, GroupStyle::kNormal);
  }

  // The keyboard follows the grid and notes because both can start left of its edge and must be
  // covered there.
  for (int k = 0; k < kScoreOctaves; ++k)
    Copy(kMusicSlot, 0, p + kOctaveHeight * k, {0, 0, KEY_COLUMN_WIDTH, kOctaveHeight});
  for (int k = 0; k < KEY_COUNT; ++k) {
    if (!lit_keys[static_cast<size_t>(k)]) continue;
    const int32_t n = k % kKeysPerOctave;
    // The same note is marked in all octaves, then the sounding key gets its own image over that
    // mark.
    for (int j = 0; j < kScoreOctaves; ++j)
      Copy(kMusicSlot, 0, static_cast<int32_t>(view_.YAtKey(n + kKeysPerOctave * j)),
           {208, 132 - 12 * n, 272, 144 - 12 * n});
    Copy(kMusicSlot, 0, static_cast<int32_t>(view_.YAtKey(k)),
         {112, 132 - 12 * n, 176, 144 - 12 * n});
  }

  DrawSelectionBar();
  DrawStepCursor();
  DrawNumbers();
  DrawLoopMarkers();
  // The lane strip can begin left of the labels' edge, so the labels are painted over it.
  Copy(kPanSlot, 0, H - kPanLaneTop, {0, 0, KEY_COLUMN_WIDTH, kPanLaneTop});
  if (prefs.always_select_current)
    Copy(kNoteSlot, 0, H - kSelectionRowTop, {0, 208, KEY_COLUMN_WIDTH, 224});
  if (pan_label_lit) Copy(kNoteSlot, 0, H - kPanLaneTop, {0, 224, KEY_COLUMN_WIDTH, 296});
  if (volume_label_lit) Copy(kNoteSlot, 0, H - kVolumeLaneTop, {0, 296, KEY_COLUMN_WIDTH, 368});
}

void ScoreRenderer::DrawSelectionRow() {
  if (held_ || on_demand_) {
    draw_due_ = true;
    // A pending kAll stays as it is, since it includes the row.
    if (window_due_ == Due::kNothing) window_due_ = Due::kSelectionRow;
    return;
  }
  FitBackSurface();
  DrawOn(back_, &ScoreRenderer::DrawRowLayers);
}

void ScoreRenderer::DrawRowLayers() {
  const int32_t measure = song_.info.StepsPerMeasure();
  if (measure > 0) {
    const int32_t gx = KEY_COLUMN_WIDTH - (view_.left_step % measure) * view_.note_width;
    // The selection row is the lane strip's bottom rows.
    constexpr int32_t kRowInStrip = kPanLaneTop - kSelectionRowTop;
    // Serves as the clip too: the strip may start under the label column, which this pass does not
    // repaint.
    const Rect row = SelectionRowArea();
    if (!lane_strip_.Empty())
      TileStrip(lane_strip_, gx, row.top, kRowInStrip, kPanLaneTop, row);
    else if (strip_measure_ > 0)
      DrawColumnsDirect(kPanSlot, gx, row.top, kRowInStrip, kPanLaneTop, row);
  }
  DrawSelectionBar();
}

void ScoreRenderer::BringTrackToFront(int track) {
  auto& order = track < kMelodyTracks ? melody_order : drum_order;
  auto at = std::find(order.begin(), order.end(), static_cast<int8_t>(track));
  if (at == order.end()) return;
  // Moves the track to the front and keeps the order of the rest: 0, 1, 2, 3 becomes 2, 0, 1, 3
  // for track 2. DrawGroup goes from the back of the list, so the front is drawn last.
  std::rotate(order.begin(), at, at + 1);
}

void ScoreRenderer::PaintScore(Surface& target) const {
  // Copies the surface as it stands, even when a redraw is due.
  Blit(target, 0, 0, back_, {0, 0, view_.client_width, view_.client_height});
}

}  // namespace zym
