/*
 * Keeps a step cursor that keys, written notes and the user's scrolling move. WriteNote and Press
 * first call Follow to settle cursor_ against the view, then act at that step. SetCursor stores
 * the new step together with the view's left edge, so a later difference between the two edges
 * shows that the view moved by other means. Edits take a history snapshot before changing the song
 * and publish it to the engine during playback.
 */
#include "app/features/step_input.h"

#include <algorithm>

#include "app/features/control_texts.h"
#include "app/features/history.h"
#include "core/note_lists.h"
#include "core/own_texts.h"

namespace zym::app {

namespace {

// The keys by X11 key code and by Qt::Key value (kept as numbers so that this file needs no
// Qt): minus and equals right of the digit row, and backslash.
struct StepKeyPlace {
  uint32_t x11_keycode;
  int qt_key;
  StepKey key;
};
constexpr StepKeyPlace kStepKeys[] = {
    {20, 0x2d, StepKey::kBack}, {21, 0x3d, StepKey::kForward}, {51, 0x5c, StepKey::kRemove}};

// The note (not a volume or pan event) of `track` that starts or sounds at `step`.
NoteIndex NoteAt(const SongData& song, int track, int32_t step) {
  if (!song.HasPools() || track < 0 || track >= kTrackCount) return kNone;
  NoteIndex found = kNone;
  for (NoteIndex i = song.Track(track).first; i != kNone; i = song.At(track, i).next) {
    const Note& n = song.At(track, i);
    // Relies on the list being ordered by pos.
    if (n.pos > step) break;
    // The end is exclusive: a note at 12 of length 2 covers 12 and 13, not 14. Of several matches
    // the last in the list wins.
    if (n.key != NO_CHANGE && step < n.pos + n.length) found = i;
  }
  return found;
}

}  // namespace

StepKey StepKeyFromScanCode(uint32_t x11_keycode) {
  for (const StepKeyPlace& k : kStepKeys)
    if (k.x11_keycode == x11_keycode) return k.key;
  return StepKey::kNone;
}

StepKey StepKeyFromQtKey(int qt_key) {
  for (const StepKeyPlace& k : kStepKeys)
    if (k.qt_key == qt_key) return k.key;
  return StepKey::kNone;
}

std::string StepKeyName(StepKey key) {
  switch (key) {
    case StepKey::kBack:
      return "minus";
    case StepKey::kForward:
      return "equals";
    case StepKey::kRemove:
      return "backslash";
    case StepKey::kNone:
      break;
  }
  return {};
}

void StepInput::SetOn(bool on) {
  // Switching on again while already on leaves the cursor where it is.
  if (on && !on_) {
    cursor_ = view_.GetViewPosition().left_step;
    view_left_ = cursor_;
  }
  on_ = on;
  gate_.Redraw();
}

int32_t StepInput::Cursor() const {
  const int32_t left = view_.GetViewPosition().left_step;
  // While playing, the view's moves are the play position's, not the user's.
  if (left != view_left_ && !gate_.Playing()) return left;
  return cursor_;
}

void StepInput::Follow() {
  // Must come before view_left_ is updated, because Cursor() compares it with the view; swapped, a
  // scroll would go unnoticed.
  cursor_ = Cursor();
  view_left_ = view_.GetViewPosition().left_step;
}

std::optional<int32_t> StepInput::StepCursor() const {
  if (!on_) return std::nullopt;
  return Cursor();
}

void StepInput::SetCursor(int32_t step) {
  cursor_ = std::max(0, step);
  ScoreView& view = view_;
  const int32_t shown = std::max(1, (view.client_width - KEY_COLUMN_WIDTH) / view.note_width);
  const int32_t left = view.GetViewPosition().left_step;
  if ((cursor_ < left || cursor_ >= left + shown) && !gate_.Playing()) {
    // The cursor's measure comes to the left edge, as a scroll by the user would bring it.
    const int32_t m = std::max(1, view.MeasureSteps());
    // With measures of 16 steps, cursor 37 gives 37 - 5 = 32 as the left edge, capped at
    // step_limit.
    view.ScrollSteps(kThumbPosition, std::min(cursor_ - cursor_ % m, view.step_limit));
  }
  // Read back after the scroll, so that Cursor() does not take this move for one by the user.
  view_left_ = view.GetViewPosition().left_step;
  gate_.Redraw();
}

bool StepInput::WriteNote(int key, std::optional<int> volume) {
  if (!gate_.MayEditNow() || key < 0 || key >= KEY_COUNT) return false;
  Follow();
  const int t = song_.current_track;
  const int32_t step = cursor_;
  const int length = std::max<int>(1, song_.edit.drawn_length);
  history_.Snapshot();
  mute_previews_(true);
  const int put = PutNote(song_, step, key);
  mute_previews_(false);
  if (put == 0) {
    // Nothing was placed, so the snapshot is withdrawn and leaves no empty undo step.
    history_.CancelSnapshot();
    return false;
  }
  SetNoteLength(song_, step, length);
  if (volume)
    if (const NoteIndex e = EventAt(song_, t, step); e != kNone)
      song_.At(t, e).volume = static_cast<uint8_t>(std::clamp(*volume, 0, int{kMaxVolume}));
  // Comes after the length is set, since the longer note may reach into a following one.
  FixOverlaps(song_, t);
  // Heard at once when the song plays on.
  if (gate_.Playing()) engine_.PublishSongIfChanged(song_);
  SetCursor(step + length);
  return true;
}

bool StepInput::Press(StepKey key) {
  if (!on_ || key == StepKey::kNone) return false;
  Follow();
  if (key == StepKey::kBack) {
    if (cursor_ == 0) return false;
    SetCursor(cursor_ - 1);
    return true;
  }
  if (key == StepKey::kForward) {
    SetCursor(cursor_ + 1);
    return true;
  }
  // Moving the cursor needs no permission to edit; only removal does.
  if (!gate_.MayEditNow()) return false;
  const NoteIndex n = NoteAt(song_, song_.current_track, cursor_);
  // Returns before the snapshot, so an empty step adds nothing to undo.
  if (n == kNone) return false;
  history_.Snapshot();
  Unlink(song_, song_.current_track, n);
  if (gate_.Playing()) engine_.PublishSongIfChanged(song_);
  gate_.Redraw();
  return true;
}

std::string DescribeStep(const SongData& song, int track, int32_t step) {
  const std::string at = std::to_string(step);
  const NoteIndex n = NoteAt(song, track, step);
  if (n == kNone) return FillOwnText(OwnText::kStepEmpty, {at});
  const Note& note = song.At(track, n);
  const std::string name = KeyName(note.key);
  const std::string length = std::to_string(note.length);
  // For a note at 12 of length 2, step 12 gets this text and step 13 the one that also names 12.
  if (note.pos == step) return FillOwnText(OwnText::kStepNote, {at, name, length});
  return FillOwnText(OwnText::kStepNoteSounding, {at, name, length, std::to_string(note.pos)});
}

}  // namespace zym::app
