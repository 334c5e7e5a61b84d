// Mouse editing of the score: turns presses, moves and releases over the piano roll, the pan
// and volume lanes, the key column and the selection row into note-list edits, selections and
// repaints. Qt-free; the editor passes its mouse events here and implements MouseEditingHost.
//
// Threads: UI thread only, every call. Presses and moves do nothing while the song plays, which
// keeps the note lists still under the sequencer's tick; releases always run, so that a gesture
// begun before playback is still closed.
#pragma once

#include <cstdint>

#include "core/selection.h"
#include "core/song_data.h"
#include "view/score_renderer.h"
#include "view/score_view.h"

namespace zym {

// A position or anchor that is not set.
inline constexpr int32_t kUnsetPosition = -99999;

// The mouse-key flags a handler gets with its message.
enum MouseKeyFlags : uint32_t { kMouseLeft = 1, kMouseRight = 2, kMouseShift = 4, kMouseCtrl = 8 };

// The pointer in score client coordinates and the keys that only the moment of the handler
// knows (the message does not carry them).
struct PointerState {
  int32_t x = 0;
  int32_t y = 0;
  bool alt = false;       // a selection press selects whole beats
  bool menu_key = false;  // ... whole measures (when Alt is up)
  bool tab = false;       // the press acts on the selection row
};

// What mouse editing asks of the editor (the editor implements it; tests record the calls).
class MouseEditingHost {
 public:
  virtual ~MouseEditingHost() = default;
  virtual bool IsPlaying() const = 0;
  // Whether the song may change now; by default, while it does not play.
  virtual bool MayEdit() const { return !IsPlaying(); }
  // Read when the handler runs, not from the message: the keyboard commands that stand for a
  // press act where the pointer is now.
  virtual PointerState ReadPointer() const = 0;
  virtual void TakeSnapshot() = 0;          // undo snapshot with its menu and title update
  virtual void CancelSnapshot() = 0;        // with its menu update
  virtual void SelectTrack(int track) = 0;  // the track bar's SelectTrack
  virtual void ToggleAlwaysCurrent() = 0;   // through the preference setter
  // Repaint that area of the window from the back surface.
  virtual void Invalidate(int32_t x, int32_t y, int32_t w, int32_t h) = 0;
  virtual void ShowModeIndicators() {}  // the edit toolbar's indicators
};

struct MouseEditingPrefs {
  bool drag_mode = true;  // "Drag Note to Extend"; the editor keeps it in step
};

class MouseEditing {
 public:
  MouseEditing(SongData& song, ScoreView& view, ScoreRenderer& renderer, Selection& selection,
               MouseEditingHost& host);

  MouseEditingPrefs prefs;

  void LeftPress(uint32_t flags);
  // The P and O keys: a press where the pointer is, with that button's flag alone.
  void KeyPressLeft() { LeftPress(kMouseLeft); }
  void KeyPressRight() { RightPress(kMouseRight); }
  void MiddlePress(uint32_t flags);
  void RightPress(uint32_t flags);
  void PointerMove(uint32_t flags);
  void LeftRelease();
  // The caller (the main window) invalidates its whole client area afterwards.
  void RightRelease();

  // The cell of the last left press: (step, key), (step, pan) or (step, volume), or the raw
  // pointer (x, y) for a press elsewhere; kUnsetPosition before the first one.
  int32_t LastCellStep() const { return last_cell_step_; }
  int32_t LastCellValue() const { return last_cell_value_; }
  // The last point of a volume stroke or right sweep; kUnsetPosition when none is under way.
  int32_t VolumeAnchorStep() const { return volume_anchor_step_; }
  int32_t VolumeAnchorValue() const { return volume_anchor_value_; }
  // The pressed step of a note drag on a melody track; kUnsetPosition when none is under way.
  int32_t DragStart() const { return drag_start_; }
  // The length of the note last drawn by dragging (kept in the song's edit settings, where
  // PutNote reads it).
  int DrawnLength() const { return song_.edit.drawn_length; }

 private:
  // The areas of the client area a point can fall into.
  enum class Area { kKeyColumn, kNotes, kPanBand, kVolumeBand, kSelectionBand, kElsewhere };
  Area AreaAt(int32_t x, int32_t y) const;
  bool Refused() const;
  bool InClient(int32_t x, int32_t y) const;
  int32_t H() const { return view_.client_height; }
  int32_t W() const { return view_.client_width; }

  // How many steps before `step` the note of `key` starts whose head lies under the pointer
  // (the head is drawn up to 16 px wide at narrow zooms); 0 when none.
  int32_t HeadDistance(int32_t step, int key) const;

  void KeyColumnPress(int32_t y);
  void NoteDrag(int32_t step, int key);
  // Both return true when the song changed.
  bool VolumeLine(int32_t step, int32_t volume);
  bool RightSweep(int32_t step, int32_t volume);

  void Redraw(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
  void RedrawNoteSide() { Redraw(KEY_COLUMN_WIDTH, 0, W(), H()); }
  void RedrawRowOf(int key);
  void ClearSelectionAnchor();
  void SetLastCell(int32_t step, int32_t value);

  SongData& song_;
  ScoreView& view_;
  ScoreRenderer& renderer_;
  Selection& selection_;
  MouseEditingHost& host_;

  int32_t last_cell_step_ = kUnsetPosition;
  int32_t last_cell_value_ = kUnsetPosition;
  int32_t volume_anchor_step_ = kUnsetPosition;
  int32_t volume_anchor_value_ = kUnsetPosition;
  int32_t drag_start_ = kUnsetPosition;
  // Of the note drag under way: how far before drag_start the dragged note begins (the head
  // rule of the press), its key and track, and the cell the last move was handled at.
  int32_t drag_head_distance_ = 0;
  int drag_key_ = 0;
  int drag_track_ = 0;
  int32_t drag_cell_step_ = kUnsetPosition;
  int32_t drag_cell_key_ = kUnsetPosition;
  // The left press was an edit (note, pan or volume) whose snapshot covers the drag's changes.
  bool left_edit_gesture_ = false;
};

}  // namespace zym
