/*
 * Carries out mouse gestures on the score. Each press, and each move, asks the host for the
 * pointer, finds its area with AreaAt and calls the song or selection functions for it. A left
 * press also leaves state for the moves that follow: drag_start_ opens a note drag, the volume
 * anchor opens a volume stroke, and left_edit_gesture_ lets moves paint pans. The releases clear
 * the volume anchor, and LeftRelease closes the note drag and the selection drag too. Undo
 * snapshots are taken by presses alone, so one snapshot covers a whole gesture.
 */
#include "view/mouse_editing.h"

#include <algorithm>

#include "core/note_lists.h"

namespace zym {

namespace {

constexpr int kMaxDrawnLength = 254;  // 255 would make the note unextendable by a click

bool IsKey(int key) {
  return key >= 0 && key < KEY_COUNT;
}

TrackScope ScopeOf(uint32_t flags) {
  return (flags & kMouseCtrl) != 0 ? TrackScope::kAllTracks : TrackScope::kOneTrack;
}

}  // namespace

MouseEditing::MouseEditing(SongData& song, ScoreView& view, ScoreRenderer& renderer,
                           Selection& selection, MouseEditingHost& host)
    : song_(song), view_(view), renderer_(renderer), selection_(selection), host_(host) {}

// --- Helpers ---

MouseEditing::Area MouseEditing::AreaAt(int32_t x, int32_t y) const {
  // The lanes are measured up from the bottom edge, so they keep their place there when the
  // window's height changes. The key column wins at any y, even outside the window, so presses
  // test InClient first. Gaps between the bands fall through to kElsewhere.
  const int32_t h = H();
  if (x < KEY_COLUMN_WIDTH) return Area::kKeyColumn;
  if (y >= 0 && y < h - kPanLaneTop) return Area::kNotes;
  if (y >= h - kPanBandTop && y < h - kPanBandBottom) return Area::kPanBand;
  if (y >= h - kVolumeBandTop && y < h - kVolumeBandBottom) return Area::kVolumeBand;
  if (y >= h - kSelectionBandTop && y <= h - kSelectionBandLast) return Area::kSelectionBand;
  return Area::kElsewhere;
}

bool MouseEditing::Refused() const {
  return !host_.MayEdit() || !song_.HasPools();
}

bool MouseEditing::InClient(int32_t x, int32_t y) const {
  return x >= 0 && x < W() && y >= 0 && y < H();
}

int32_t MouseEditing::HeadDistance(int32_t step, int key) const {
  const int32_t w = view_.note_width;
  // From kMaxNoteWidth on, a step is as wide as the widest head, so the pressed step needs no
  // correction. Below it the search reaches further back as steps narrow: at a quarter of
  // kMaxNoteWidth it covers 4 steps. The test for zero also guards the division.
  if (w <= 0 || w >= kMaxNoteWidth) return 0;
  const int d = FindHeadDistance(song_, step, kMaxNoteWidth / w);
  if (d <= 0) return 0;
  // The head is drawn on its own key's row only: a press on another row is not on it.
  const NoteIndex head = EventAt(song_, song_.current_track, step - d);
  if (head == kNone || song_.At(song_.current_track, head).key != key) return 0;
  return d;
}

void MouseEditing::Redraw(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  // The score is drawn to the back surface before the host is asked to repaint from it. The
  // arguments are corners here, while Invalidate takes a width and a height.
  renderer_.DrawScore();
  host_.Invalidate(x0, y0, x1 - x0, y1 - y0);
}

void MouseEditing::RedrawRowOf(int key) {
  const auto y0 = static_cast<int32_t>(view_.YAtKey(key));
  Redraw(KEY_COLUMN_WIDTH, y0, W(), y0 + ROW_HEIGHT);
}

void MouseEditing::ClearSelectionAnchor() {
  selection_.anchor_x = selection_.anchor_step = Selection::kNoAnchor;
}

void MouseEditing::SetLastCell(int32_t step, int32_t value) {
  last_cell_step_ = step;
  last_cell_value_ = value;
}

// --- Presses ---

void MouseEditing::LeftPress(uint32_t flags) {
  if (Refused()) return;
  const PointerState p = host_.ReadPointer();
  // Each press starts with no open gesture, so that PointerMove cannot carry on a drag or stroke
  // whose release was missed.
  drag_start_ = kUnsetPosition;
  volume_anchor_step_ = volume_anchor_value_ = kUnsetPosition;
  left_edit_gesture_ = false;
  // Alt wins over the menu key when both are down.
  selection_.unit = p.alt        ? SelectionUnit::kBeats
                    : p.menu_key ? SelectionUnit::kMeasures
                                 : SelectionUnit::kSteps;
  const int32_t x = p.x;
  // With Tab held, a pointer above the selection row is moved into it; one already in the row
  // keeps its y.
  const int32_t y = (p.tab && p.y < H() - kSelectionRowTop) ? H() - kSelectionRowMiddle : p.y;
  // Only the keyboard's stand-ins for a press can come from outside the window.
  if (!InClient(x, y)) return;

  const int32_t step = view_.StepAtX(x);
  switch (AreaAt(x, y)) {
    case Area::kKeyColumn:
      KeyColumnPress(y);
      return;
    case Area::kNotes: {
      const int key = view_.KeyAtY(y);
      if (!IsKey(key)) return;
      host_.TakeSnapshot();
      left_edit_gesture_ = true;
      const int32_t head = HeadDistance(step, key);
      // Without drag mode, or on a track that is not a melody track, drag_start_ stays unset and
      // later moves leave the note's length alone. Key and track are stored because both the
      // pointer and the current track may change before the release.
      if (prefs.drag_mode && IsMelodyTrack(song_.current_track)) {
        drag_start_ = step;
        drag_head_distance_ = head;
        drag_key_ = key;
        drag_track_ = song_.current_track;
        drag_cell_step_ = step;
        drag_cell_key_ = key;
      }
      // The edit aims at the start of the note whose head was hit: a press on step 12 with a head
      // distance of 2 acts on step 10. A result of 0 means nothing changed, so the undo step is
      // dropped.
      if (PutNote(song_, step - head, key) == 0) host_.CancelSnapshot();
      RedrawNoteSide();
      ClearSelectionAnchor();
      SetLastCell(step, key);
      return;
    }
    case Area::kPanBand: {
      const int32_t pan = view_.PanAtY(y);
      // A press on the cell just pressed changes nothing new, so it adds no undo step.
      if (step != last_cell_step_ || pan != last_cell_value_) host_.TakeSnapshot();
      left_edit_gesture_ = true;
      PutPanEvent(song_, step, pan);
      RedrawNoteSide();
      ClearSelectionAnchor();
      SetLastCell(step, pan);
      return;
    }
    case Area::kVolumeBand: {
      const int32_t volume = view_.VolumeAtY(y);
      if (step != last_cell_step_ || volume != last_cell_value_) host_.TakeSnapshot();
      left_edit_gesture_ = true;
      PutVolumeEvent(song_, step, volume);
      RedrawNoteSide();
      // Moves draw their volume line from this point, so a stroke can only begin with a press in
      // this band.
      volume_anchor_step_ = step;
      volume_anchor_value_ = volume;
      ClearSelectionAnchor();
      SetLastCell(step, volume);
      return;
    }
    case Area::kSelectionBand:
      // Shift extends only a selection that is already active; otherwise the press begins a new
      // one, over all tracks when Ctrl is held.
      if ((flags & kMouseShift) != 0 && selection_.Active())
        ExtendSelection(selection_, song_, step);
      else
        BeginSelection(selection_, song_, x, step, ScopeOf(flags));
      RedrawNoteSide();
      host_.ShowModeIndicators();
      SetLastCell(x, y);
      return;
    case Area::kElsewhere:
      SetLastCell(x, y);
      return;
  }
}

void MouseEditing::KeyColumnPress(int32_t y) {
  const int32_t h = H();
  // The column's sections match the lanes beside them: keys are previewed, the pan and volume
  // labels switch their lit state, and the selection row toggles the always-current setting. The
  // ranges are half-open, so a y on a border belongs to one section only.
  if (y >= 0 && y < h - kPanLaneTop) {
    const int key = view_.KeyAtY(y);
    if (IsKey(key)) PreviewKey(song_, key);
  } else if (y >= h - kSelectionRowTop && y < h) {
    host_.ToggleAlwaysCurrent();
    Redraw(0, h - kSelectionRowTop, KEY_COLUMN_WIDTH, h);
  } else if (y >= h - kPanLaneTop && y < h - kVolumeLaneTop) {
    renderer_.pan_label_lit = !renderer_.pan_label_lit;
    Redraw(0, h - kPanLaneTop, KEY_COLUMN_WIDTH, h - kVolumeLaneTop);
  } else if (y >= h - kVolumeLaneTop && y < h - kSelectionRowTop) {
    renderer_.volume_label_lit = !renderer_.volume_label_lit;
    Redraw(0, h - kVolumeLaneTop, KEY_COLUMN_WIDTH, h - kSelectionRowTop);
  }
}

void MouseEditing::MiddlePress(uint32_t flags) {
  if (Refused()) return;
  const PointerState p = host_.ReadPointer();
  if (!InClient(p.x, p.y) || AreaAt(p.x, p.y) != Area::kNotes) return;
  SelectNoteSpan(selection_, song_, view_.StepAtX(p.x), view_.KeyAtY(p.y), ScopeOf(flags));
}

void MouseEditing::RightPress(uint32_t /*flags*/) {
  if (Refused()) return;
  const PointerState p = host_.ReadPointer();
  const int32_t x = p.x;
  // Tab moves the press into the selection row from any height, unlike in LeftPress.
  const int32_t y = p.tab ? H() - kSelectionRowMiddle : p.y;
  if (!InClient(x, y)) return;
  // Taken first for every press on the score; the steps below drop it when they change nothing.
  host_.TakeSnapshot();
  if (x < KEY_COLUMN_WIDTH) return;

  int32_t step = view_.StepAtX(x);
  switch (AreaAt(x, y)) {
    case Area::kNotes: {
      const int key = view_.KeyAtY(y);
      step -= HeadDistance(step, key);
      if (RemoveOrShortenNote(song_, step, key) == 0) {
        host_.CancelSnapshot();
        // A right click on another track's note picks that track for editing.
        const int track = FindNoteTrack(song_, step, key, song_.current_track);
        if (track >= 0 && track != song_.current_track) host_.SelectTrack(track);
      }
      RedrawNoteSide();
      return;
    }
    case Area::kPanBand:
      if (DeleteEventAt(song_, step) == 0) host_.CancelSnapshot();
      RedrawNoteSide();
      ClearSelectionAnchor();
      return;
    case Area::kVolumeBand:
      // Only the start of a sweep; the press's snapshot covers what the sweep removes.
      RedrawNoteSide();
      ClearSelectionAnchor();
      // The press itself removes nothing. RightSweep starts at this step, so the first move
      // removes its event even when the pointer is still on the same step.
      volume_anchor_step_ = step;
      volume_anchor_value_ = view_.VolumeAtY(y);
      return;
    case Area::kSelectionBand:
      ClearSelection(selection_);
      RedrawNoteSide();
      host_.ShowModeIndicators();
      return;
    case Area::kKeyColumn:
    case Area::kElsewhere:
      return;
  }
}

// --- Moves ---

void MouseEditing::PointerMove(uint32_t flags) {
  if (Refused()) return;
  const PointerState p = host_.ReadPointer();
  const int32_t step = view_.StepAtX(p.x);
  const Area area = AreaAt(p.x, p.y);

  if ((flags & kMouseLeft) != 0) {
    // A selection drag takes the move wherever the pointer is, and returns so that no note, pan or
    // volume is edited along with it.
    if (selection_.Dragging()) {
      DragSelection(selection_, song_, step);
      return;
    }
    // The area is not tested here: a note drag goes on while the pointer is over another lane,
    // since only its step sets the length.
    if (drag_start_ != kUnsetPosition) NoteDrag(step, view_.KeyAtY(p.y));
    // A press on a note or in the volume band sets left_edit_gesture_ too, so a drag that wanders
    // into the pan band changes pans under that press's snapshot.
    if (area == Area::kPanBand && left_edit_gesture_) {
      if (SetPanAt(song_, step, view_.PanAtY(p.y)) == 1)
        Redraw(KEY_COLUMN_WIDTH, H() - kPanLaneTop + 1, W(), H() - kVolumeLaneTop + 1);
    } else if (area == Area::kVolumeBand && volume_anchor_step_ != kUnsetPosition) {
      if (VolumeLine(step, view_.VolumeAtY(p.y))) RedrawNoteSide();
    }
    return;
  }

  // Reached only with the left button up, so a left gesture takes precedence when both buttons are
  // down.
  if ((flags & kMouseRight) != 0 && area == Area::kVolumeBand &&
      volume_anchor_step_ != kUnsetPosition) {
    if (RightSweep(step, view_.VolumeAtY(p.y))) RedrawNoteSide();
  }
  // The left button is up but a note drag is still open: its release was missed.
  if (drag_start_ != kUnsetPosition) {
    FixOverlaps(song_, drag_track_);
    drag_start_ = kUnsetPosition;
    RedrawRowOf(drag_key_);
  }
}

void MouseEditing::NoteDrag(int32_t step, int key) {
  // A track change during the drag (from the keyboard) would aim at another track's event.
  if (song_.current_track != drag_track_) return;
  if (step == drag_cell_step_ && key == drag_cell_key_) return;
  // A change of key alone leaves the length as it is, so the row is just repainted.
  const bool row_only = step == drag_cell_step_;
  drag_cell_step_ = step;
  drag_cell_key_ = key;
  if (row_only) {
    RedrawRowOf(drag_key_);
    return;
  }
  // The end follows the pointer but never passes left of the pressed step; the note is the
  // one the press acted on, which starts before that step when the press hit its head.
  const int32_t note_start = drag_start_ - drag_head_distance_;
  // With the press on step 12 and a head distance of 2, the note starts at 10: a pointer at step
  // 15 gives 15 - 10 + 1 = 6, and one at step 5 is held at 12 and gives 3.
  const int64_t length = int64_t{std::max(step, drag_start_)} - note_start + 1;
  // Outside the range the note keeps the last length it was given.
  if (length < 1 || length > kMaxDrawnLength) return;
  if (SetNoteLength(song_, note_start, static_cast<int>(length)) != 1) return;
  RedrawRowOf(drag_key_);
  // Remembered only after the note really changed; the limit of 254 makes the value fit the byte.
  song_.edit.drawn_length = static_cast<uint8_t>(length);
}

bool MouseEditing::VolumeLine(int32_t t, int32_t v) {
  const int32_t a = volume_anchor_step_;
  const int32_t va = volume_anchor_value_;
  bool changed = false;
  // The slope is a whole number: the division comes first and truncates.
  if (t > a) {
    // From step 10, volume 100 to step 13, volume 90 the slope is -10 / 3 = -3: steps 10 to 12 get
    // 100, 97 and 94, and the last call below sets step 13 to exactly 90.
    const int32_t slope = (v - va) / (t - a);
    for (int32_t s = a; s < t; ++s) changed |= PutVolumeEvent(song_, s, slope * (s - a) + va) == 1;
  } else if (t < a) {
    // Leftward the line is counted from the pointer's end, so the rounding gap falls at the
    // anchor: from step 13, volume 90 to step 10, volume 100 the steps 13, 12 and 11 get 91, 94
    // and 97.
    const int32_t slope = (va - v) / (a - t);
    for (int32_t s = a; s > t; --s) changed |= PutVolumeEvent(song_, s, slope * (s - t) + v) == 1;
  }
  // The anchor follows the pointer, so the next move continues from here and the stroke becomes a
  // chain of short lines.
  volume_anchor_step_ = t;
  volume_anchor_value_ = v;
  changed |= PutVolumeEvent(song_, t, v) == 1;
  return changed;
}

bool MouseEditing::RightSweep(int32_t step, int32_t volume) {
  const int32_t a = volume_anchor_step_;
  const int32_t dir = step >= a ? 1 : -1;
  bool removed = false;
  // Both ends are included: from 8 to 5 the steps 8, 7, 6 and 5 are tried, which also covers steps
  // the pointer skipped between two moves. The |= makes the call for each step, where || would
  // stop calling after the first removal.
  for (int32_t s = a;; s += dir) {
    removed |= TryDeleteEventAt(song_, s) == 1;
    if (s == step) break;
  }
  volume_anchor_step_ = step;
  volume_anchor_value_ = volume;
  return removed;
}

// --- Releases ---

void MouseEditing::LeftRelease() {
  // NoteDrag leaves overlaps in place while the length is still changing, so they are settled once
  // here, on the track the drag began on even if another is current now.
  if (drag_start_ != kUnsetPosition) {
    // A drawn length may reach past the next note.
    FixOverlaps(song_, drag_track_);
    drag_start_ = kUnsetPosition;
    RedrawNoteSide();
  }
  if (selection_.Dragging()) EndSelectionDrag(selection_);
  // The last cell is kept on purpose: LeftPress compares with it to spare an undo step when the
  // same pan or volume cell is pressed again.
  volume_anchor_step_ = volume_anchor_value_ = kUnsetPosition;
  left_edit_gesture_ = false;
}

void MouseEditing::RightRelease() {
  // Without this, a later move with the right button down could sweep on from the old point.
  volume_anchor_step_ = volume_anchor_value_ = kUnsetPosition;
  renderer_.DrawScore();
  host_.ShowModeIndicators();
  host_.Invalidate(KEY_COLUMN_WIDTH, 0, W() - KEY_COLUMN_WIDTH, H());
}

}  // namespace zym
