// Draws the score into the back surface from rectangles of the four score pictures, layer by
// layer: grid, lanes, lit keys, notes, keyboard, selection bar, numbers, loop markers, labels.
// UI thread; a second caller that finds a redraw under way skips its own (the drawing flag).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/selection.h"
#include "core/song_data.h"
#include "view/score_picture.h"
#include "view/score_view.h"
#include "view/surface.h"

namespace zym {

enum PictureSlot : int { kMusicSlot = 0, kNoteSlot = 1, kNumberSlot = 2, kPanSlot = 3 };
inline constexpr int kPictureSlots = 4;
inline constexpr std::array<const char*, kPictureSlots> kScorePictureNames = {"MUSIC", "NOTE",
                                                                              "NUMBER", "PAN"};

// The preferences the score reads (their menu items and settings keys are the shell's).
struct ScorePreferences {
  bool show_all_tracks = true;          // "DrawDouble"
  bool slide_overlapping_notes = true;  // "SlideOverlapNoteMode"
  bool extend_note_heads = true;        // "NoteEnlarge"
  bool always_select_current = false;   // "AlwaysCurrent"
};

// Where the next note of Step Input goes; nothing while Step Input is off.
class StepCursorSource {
 public:
  virtual ~StepCursorSource() = default;
  virtual std::optional<int32_t> StepCursor() const = 0;
};
inline constexpr uint32_t kStepCursorColour = Rgb(0x40C8FF);

class ScoreRenderer final : public ScoreDrawer, public ScorePicture {
 public:
  ScoreRenderer(const SongData& song, const ScoreView& view);

  // Inputs the editor sets before a redraw.
  ScorePreferences prefs;
  const Selection* selection = nullptr;
  std::array<uint8_t, KEY_COUNT> lit_keys{};  // not 0 while the key sounds from the keyboard
  bool pan_label_lit = false;
  bool volume_label_lit = false;
  const StepCursorSource* step_cursor = nullptr;  // null: no cursor drawn
  std::string theme_path;                         // empty for the built-in pictures
  std::array<int8_t, 8> melody_order{0, 1, 2, 3, 4, 5, 6, 7};
  std::array<int8_t, 8> drum_order{8, 9, 10, 11, 12, 13, 14, 15};

  // The back surface, made at least as large as the score. DrawScore grows it when the
  // window is made larger still, so that no drawing is lost.
  void CreateBackSurface(int32_t width, int32_t height);
  const Surface& BackSurface() const { return back_; }
  // Loads one score picture into its slot from the theme, or the built-in one. Returns false
  // when a theme file was asked for and not taken.
  bool LoadScoreBitmap(std::string_view name, int slot);
  void LoadScoreBitmaps();
  const Surface& Picture(int slot) const { return pictures_[static_cast<size_t>(slot)]; }
  // After the theme path changed: the four pictures, the grid strips, a redraw. The caller
  // invalidates the window; the tool windows reload their own buttons.
  void ReloadTheme();
  void ReleaseScoreBitmaps();

  bool RebuildGridPictures(int beats_per_measure, int steps_per_beat) override;
  void DrawScore() override;
  // A window that draws the score when it paints: DrawScore and DrawSelectionRow then only
  // note that the picture is out of date, and the back surface is made only for a paint that
  // cannot take pixels straight (an enlarged one), so the window's buffer is the only copy.
  void PaintOnDemand(bool on) { on_demand_ = on; }
  void DrawScoreOnto(Surface& target, Rect area) override;
  const Surface& DrawnBackSurface() override;
  // While held, the grid strips and the drawing wait; the release does what was asked, once.
  // The start-up holds them, so that settings, the window's size, the song and Step Input,
  // each asking for its own redraw, cost one before the first paint.
  void HoldDrawing() { held_ = true; }
  void ReleaseDrawing();
  void DrawSelectionRow();
  void BringTrackToFront(int track);
  // Copies (0, 0)-(W, H) of the back surface to `target`.
  void PaintScore(Surface& target) const;

  const Surface& GridStrip() const { return grid_strip_; }
  const Surface& LaneStrip() const { return lane_strip_; }

 private:
  enum class GroupStyle { kDimmed, kNormal };
  void FitBackSurface();
  // `layers` onto `canvas`, unless a drawing is under way.
  void DrawOn(Surface& canvas, void (ScoreRenderer::*layers)());
  // Every layer onto the canvas.
  void DrawLayers();
  // The selection row's strip and bar onto the canvas.
  void DrawRowLayers();
  Rect SelectionRowArea() const;
  void DrawColumnsDirect(int slot, int32_t gx, int32_t y, int32_t top, int32_t bottom, Rect clip);
  // Rows top..bottom of a grid strip, repeated from gx to the score's right edge.
  void TileStrip(const Surface& strip, int32_t gx, int32_t y, int32_t top, int32_t bottom,
                 Rect clip);
  void DrawGroup(int first_track, GroupStyle style);
  void DrawTrack(int track, GroupStyle style, bool current);
  void DrawSelectionBar();
  void DrawNumbers();
  void DrawLoopMarkers();
  void DrawStepCursor();
  // Piece copies fitted to the zoom.
  void PieceFitted(int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t rows, int32_t width);
  void MarkFitted(int32_t x, int32_t y);
  void Copy(int slot, int32_t x, int32_t y, Rect from);

  const SongData& song_;
  const ScoreView& view_;
  std::array<Surface, kPictureSlots> pictures_;
  Surface back_;
  Surface* canvas_ = &back_;  // what the drawing goes to: the back surface, or a paint's pixels
  Surface grid_strip_;
  Surface lane_strip_;
  int32_t strip_measure_ = 0;  // the measure length the strips were made for; 0 for none
  int32_t strip_beat_ = 0;
  std::atomic_flag drawing_ = ATOMIC_FLAG_INIT;
  bool held_ = false;
  bool on_demand_ = false;
  bool draw_due_ = false;  // the back surface is out of date
  // What the window's own pixels lack since they were last drawn onto, drawing on demand.
  enum class Due { kNothing, kSelectionRow, kAll };
  Due window_due_ = Due::kAll;
  std::optional<std::pair<int, int>> grid_due_;  // beats a measure, steps a beat
};

}  // namespace zym
