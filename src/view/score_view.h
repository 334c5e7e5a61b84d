// The piano roll's geometry: which part of the song is shown, how large, the mappings between
// song values and client positions, scrolling and zoom. UI thread only; the sequencer's
// following of the playing step reaches SetLeftStep through the UI timer.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/song_data.h"

namespace zym {

inline constexpr int32_t KEY_COLUMN_WIDTH = 64;
// The lanes under the notes, as distances of their tops from the score's bottom edge: the pan
// lane, the volume lane and the selection row, which ends at the bottom.
inline constexpr int32_t kPanLaneTop = 160;
inline constexpr int32_t kVolumeLaneTop = 88;
inline constexpr int32_t kSelectionRowTop = 16;
inline constexpr int32_t kSelectionRowMiddle = kSelectionRowTop / 2;
// Where a press sets a value, as distances from the bottom edge: the bands lie inside their
// lanes, so that a value is never taken off a lane's edge. A band's last row is one above its
// bottom; the selection band's bottom is its last row.
inline constexpr int32_t kPanBandTop = 156, kPanBandBottom = 90;
inline constexpr int32_t kVolumeBandTop = 83, kVolumeBandBottom = 20;
inline constexpr int32_t kSelectionBandTop = 13, kSelectionBandLast = 2;
// The selection bar, drawn over the selection band's top rows.
inline constexpr int32_t kSelectionBarTop = kSelectionBandTop;
inline constexpr int32_t kSelectionBarHeight = 11;
// The pan lane's scale: pan p's mark lies kPanZeroMark + p * kPanMarkRows above the bottom edge,
// and a press reads pan (distance - kPanPressBase) / kPanMarkRows.
inline constexpr int32_t kPanMarkRows = 5;
inline constexpr int32_t kPanZeroMark = 97;
inline constexpr int32_t kPanPressBase = 92;
// The volume lane's scale: volume v's mark lies kVolumeZeroMark + v / kVolumePerRow above the
// bottom edge, and a press reads volume (distance - kVolumePressBase) * kVolumePerRow.
inline constexpr int32_t kVolumePerRow = 4;
inline constexpr int32_t kVolumeZeroMark = 22;
inline constexpr int32_t kVolumePressBase = 20;
// A note row is drawn while its top lies more than this above the bottom edge.
inline constexpr int32_t kNoteRowsEnd = 162;
// A score taller than this repeats the measure numbers above the lanes, this far above the
// bottom edge, and lifts the loop markers above them.
inline constexpr int32_t kTallScoreHeight = 550;
inline constexpr int32_t kLaneNumbersTop = 172;
inline constexpr int32_t KEY_COUNT = 96;
inline constexpr int32_t kTopKey = KEY_COUNT - 1;  // the top row of a view scrolled to the top
inline constexpr int32_t ROW_HEIGHT = 12;
// The grid picture shows one octave; the score stacks eight of them.
inline constexpr int32_t kKeysPerOctave = 12;
inline constexpr int32_t kScoreOctaves = KEY_COUNT / kKeysPerOctave;
inline constexpr int32_t kOctaveHeight = kKeysPerOctave * ROW_HEIGHT;
inline constexpr int32_t kMinNoteWidth = 4;
inline constexpr int32_t kMaxNoteWidth = 16;
inline constexpr int32_t kDefaultVpos = 33;

enum class ScrollBarKind { kHorizontal, kVertical };

// Scroll-bar notification numbers of the window system.
enum ScrollAction : int {
  kLineBack = 0,
  kLineForward = 1,
  kPageBack = 2,
  kPageForward = 3,
  kThumbPosition = 4,
  kThumbTrack = 5,
};

enum class ArrowKey { kUp, kDown, kLeft, kRight };

// Wheel key-state flags (mouse buttons, Shift, Ctrl): any of them scrolls sideways.
inline constexpr uint16_t kWheelLeftButton = 0x0001, kWheelRightButton = 0x0002,
                          kWheelShift = 0x0004, kWheelCtrl = 0x0008, kWheelMiddleButton = 0x0010;

// What the view asks of the editor window; tests record the calls.
class ScoreViewListener {
 public:
  virtual ~ScoreViewListener() = default;
  virtual void SetScrollRange(ScrollBarKind /*bar*/, int32_t /*max*/, int32_t /*page*/) {}
  virtual void SetScrollPosition(ScrollBarKind /*bar*/, int32_t /*pos*/) {}
  // The player bar's measure (1006) and step (1005) fields.
  virtual void ShowViewPosition(int32_t /*measure*/, int32_t /*step*/) {}
  virtual void InvalidateScore(int32_t /*x*/, int32_t /*y*/, int32_t /*w*/, int32_t /*h*/) {}
  virtual bool IsPlaying() const { return false; }
  // Where playback will start.
  virtual void SetPlayPosition(int32_t /*step*/) {}
  // The edit toolbar's InfoLine, and the enabled state of "Zoom &In" and "Zoom &Out".
  virtual void ShowZoom(std::string_view /*text*/) {}
  virtual void EnableZoomCommands(bool /*zoom_in*/, bool /*zoom_out*/) {}
};

// The renderer, as the view drives it (ScoreRenderer implements it).
class ScoreDrawer {
 public:
  virtual ~ScoreDrawer() = default;
  virtual bool RebuildGridPictures(int beats_per_measure, int steps_per_beat) = 0;
  virtual void DrawScore() = 0;
};

struct ViewPosition {
  int32_t left_step;
  int32_t row_offset;
};

struct ScoreView {
  explicit ScoreView(const SongData& song_data) : song(&song_data) {}

  int32_t left_step = 0;
  int32_t row_offset = kDefaultVpos;
  int32_t step_limit = 4096;
  int32_t row_limit = 0;
  int32_t note_width = kMaxNoteWidth;
  int32_t client_width = 1180;
  int32_t client_height = 432;

  const SongData* song;
  ScoreViewListener* listener = nullptr;
  ScoreDrawer* drawer = nullptr;

  ViewPosition GetViewPosition() const { return {left_step, row_offset}; }
  // The measure length in steps (never below 1, so that a damaged grid cannot divide by 0).
  int32_t MeasureSteps() const;

  int32_t StepAtX(int32_t x) const { return (x - KEY_COLUMN_WIDTH) / note_width + left_step; }
  int64_t XAtStep(int64_t step) const { return (step - left_step) * note_width + KEY_COLUMN_WIDTH; }
  int32_t KeyAtY(int32_t y) const { return kTopKey - y / ROW_HEIGHT - row_offset; }
  int64_t YAtKey(int64_t key) const { return (kTopKey - key - row_offset) * ROW_HEIGHT; }
  int32_t PanAtY(int32_t y) const { return (client_height - y - kPanPressBase) / kPanMarkRows; }
  int32_t YAtPan(int32_t pan) const { return client_height - kPanZeroMark - kPanMarkRows * pan; }
  int32_t VolumeAtY(int32_t y) const {
    return (client_height - y - kVolumePressBase) * kVolumePerRow;
  }
  int32_t YAtVolume(int32_t volume) const {
    return client_height - kVolumeZeroMark - volume / kVolumePerRow;
  }
  // x of the measure line of the measure that holds left_step.
  int32_t MeasureLineX() const;
  // The bottom of the note rows: a row is drawn when its top y is below this.
  int32_t NoteAreaBottom() const { return client_height - kNoteRowsEnd; }

  void InitViewScrolling(int32_t vpos);
  int32_t SaveViewSettings() const { return row_offset; }  // the "VPOS" value
  void ShowViewPosition();

  void ScrollSteps(int action, int32_t thumb);
  void ScrollRows(int action, int32_t thumb);
  void ScrollByArrow(ArrowKey direction);
  void ScrollByWheel(int16_t delta, uint16_t key_state);
  void SetLeftStep(int32_t step);
  void SetStepLimit(int32_t limit);
  void ResizeView(int32_t width, int32_t height);
  void ZoomIn();
  void ZoomOut();
  // The InfoLine text of a zoom, empty for an odd width.
  static std::string_view ZoomText(int32_t note_width);
  void ShowZoomState();

  // Redraws the whole score and has the whole client area repainted.
  void RedrawAndInvalidate();
};

}  // namespace zym
