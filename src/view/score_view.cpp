/*
 * Keeps the score's scroll position and zoom, and turns scroll bar, arrow, wheel, zoom and resize
 * input into a redraw. The scrolling methods set left_step or row_offset, report the position to
 * the listener, then have the drawer draw and the window invalidated. Listener and drawer may be
 * null and their calls are then left out, but song is read without a test. A change of note width
 * or window size rebuilds the drawer's grid pictures before drawing, because the drawing reads
 * them.
 */
#include "view/score_view.h"

#include <algorithm>

namespace zym {

namespace {

// Both scroll bars page by this much of their range.
constexpr int32_t kScrollPage = 4;
// The rows a page of the vertical bar moves: an octave.
constexpr int32_t kPageRows = 12;
// Steps or rows a wheel notch scrolls.
constexpr int32_t kWheelScroll = 4;
// The vertical range before the view knows its height.
constexpr int32_t kFirstRowLimit = 60;
// The last row offset is kRowLimitBase less the rows that fit above kRowLimitLanes pixels.
constexpr int32_t kRowLimitBase = 100;
constexpr int32_t kRowLimitLanes = 158;

// A row offset inside 0 .. row_limit. From a client height of 1,370 px the limit is negative
// (the whole keyboard fits); the view then stays at the top row.
int32_t ClampRow(const ScoreView& view, int32_t row) {
  // The inner max keeps the bounds in order, as std::clamp requires.
  return std::clamp(row, 0, std::max(0, view.row_limit));
}

}  // namespace

int32_t ScoreView::MeasureSteps() const {
  // At least 1, because the callers divide by it.
  return std::max<int32_t>(1, song->info.StepsPerMeasure());
}

int32_t ScoreView::MeasureLineX() const {
  return KEY_COLUMN_WIDTH - (left_step % MeasureSteps()) * note_width;
}

void ScoreView::InitViewScrolling(int32_t vpos) {
  if (listener) {
    listener->SetScrollRange(ScrollBarKind::kHorizontal, step_limit, kScrollPage);
    listener->SetScrollRange(ScrollBarKind::kVertical, kFirstRowLimit, kScrollPage);
  }
  left_step = 0;
  // The saved row is taken as read, but a damaged settings file must not push the key
  // mapping past the 32-bit range.
  row_offset = std::clamp(vpos, 0, kKeyCount - 1);
  if (listener) listener->SetScrollPosition(ScrollBarKind::kVertical, row_offset);
}

void ScoreView::ShowViewPosition() {
  const int32_t m = MeasureSteps();
  // Both numbers count from zero: step 37 at 16 steps a measure is shown as measure 2, step 5.
  if (listener) listener->ShowViewPosition(left_step / m, left_step % m);
}

void ScoreView::RedrawAndInvalidate() {
  // Drawing precedes invalidating, so a drawer that paints on demand has marked its picture as due
  // before the paint comes.
  if (drawer) drawer->DrawScore();
  if (listener) listener->InvalidateScore(0, 0, client_width, client_height);
}

void ScoreView::ScrollSteps(int action, int32_t thumb) {
  const int32_t m = MeasureSteps();
  switch (action) {
    case kLineBack:
      left_step = std::max(0, left_step - 1);
      break;
    case kLineForward:
      left_step = std::min(step_limit, left_step + 1);
      break;
    case kPageBack: {
      // From inside a measure a page back goes to that measure's start, and from a start to the
      // one before: 37, 32, 16.
      const int32_t r = left_step % m;
      left_step = std::max(0, r > 0 ? left_step - r : left_step - m);
      break;
    }
    case kPageForward:
      // Goes to the next measure line, 37 to 48 at 16 steps a measure, or stops at the limit.
      left_step = std::min<int32_t>(step_limit, (left_step / m + 1) * m);
      break;
    case kThumbPosition:
    case kThumbTrack:
      left_step = thumb & 0xFFFF;  // the notification carries 16 bits
      break;
    default:
      break;
  }
  ShowViewPosition();
  // Playback under way keeps its own position. The arrows, the wheel and SetLeftStep do not move
  // the play position at all.
  if (listener && !listener->IsPlaying()) listener->SetPlayPosition(left_step);
  if (listener) listener->SetScrollPosition(ScrollBarKind::kHorizontal, left_step);
  RedrawAndInvalidate();
}

void ScoreView::ScrollRows(int action, int32_t thumb) {
  switch (action) {
    case kLineBack:
      row_offset = ClampRow(*this, row_offset - 1);
      break;
    case kPageBack:
      row_offset = ClampRow(*this, row_offset - kPageRows);
      break;
    case kLineForward:
      row_offset = ClampRow(*this, row_offset + 1);
      break;
    case kPageForward:
      row_offset = ClampRow(*this, row_offset + kPageRows);
      break;
    case kThumbPosition:
    case kThumbTrack:
      row_offset = ClampRow(*this, thumb & 0xFFFF);
      break;
    default:
      break;
  }
  ShowViewPosition();
  if (listener) listener->SetScrollPosition(ScrollBarKind::kVertical, row_offset);
  RedrawAndInvalidate();
}

void ScoreView::ScrollByArrow(ArrowKey direction) {
  switch (direction) {
    case ArrowKey::kUp:
      --row_offset;
      break;
    case ArrowKey::kDown:
      ++row_offset;
      break;
    case ArrowKey::kLeft:
      --left_step;
      break;
    case ArrowKey::kRight:
      ++left_step;
      break;
  }
  // Clamped after the move, so an arrow at the edge leaves the position unchanged but still
  // redraws.
  left_step = std::clamp(left_step, 0, std::max(0, step_limit));
  row_offset = ClampRow(*this, row_offset);
  ShowViewPosition();
  if (listener) {
    listener->SetScrollPosition(ScrollBarKind::kHorizontal, left_step);
    listener->SetScrollPosition(ScrollBarKind::kVertical, row_offset);
  }
  RedrawAndInvalidate();
}

void ScoreView::ScrollByWheel(int16_t delta, uint16_t key_state) {
  const bool sideways = key_state != 0;
  // Just the sign of delta counts: each call moves kWheelScroll steps or rows, whatever the size.
  // Any non-zero key_state picks steps instead of rows.
  if (delta < 0) {
    if (sideways)
      left_step = std::min(step_limit, left_step + kWheelScroll);
    else
      row_offset = ClampRow(*this, row_offset + kWheelScroll);
  } else {
    if (sideways)
      left_step = std::max(0, left_step - kWheelScroll);
    else
      row_offset = ClampRow(*this, row_offset - kWheelScroll);
  }
  ShowViewPosition();
  if (listener) {
    listener->SetScrollPosition(ScrollBarKind::kHorizontal, left_step);
    listener->SetScrollPosition(ScrollBarKind::kVertical, row_offset);
  }
  RedrawAndInvalidate();
}

void ScoreView::SetLeftStep(int32_t step) {
  // Just the upper end is held here, so the caller has to pass a step of 0 or more.
  left_step = std::min(step, step_limit);
  if (listener) listener->SetScrollPosition(ScrollBarKind::kHorizontal, left_step);
  RedrawAndInvalidate();
}

void ScoreView::SetStepLimit(int32_t limit) {
  step_limit = limit;
  // Pulls the view back when the song gets shorter. Nothing is redrawn here; that is left to the
  // caller.
  if (left_step > limit) left_step = limit;
  if (listener) listener->SetScrollRange(ScrollBarKind::kHorizontal, limit, kScrollPage);
}

void ScoreView::ResizeView(int32_t width, int32_t height) {
  // Stored first, because the drawer reads the size from this view.
  client_width = width;
  client_height = height;
  // The rebuild returns false for a measure without steps; the drawing, the new row limit and the
  // invalidation are then left out.
  if (drawer &&
      !drawer->RebuildGridPictures(song->info.beats_per_measure, song->info.steps_per_beat))
    return;
  if (drawer) drawer->DrawScore();
  if (height > 0) {
    // With 12 px rows, a height of 638 fits (638 - 158) / 12 = 40 rows, so the limit is 60. The
    // field may go negative, but the scroll bar is given 0 at least.
    row_limit = kRowLimitBase - (height - kRowLimitLanes) / ROW_HEIGHT;
    if (listener)
      listener->SetScrollRange(ScrollBarKind::kVertical, std::max(0, row_limit), kScrollPage);
  } else if (listener) {
    listener->SetScrollRange(ScrollBarKind::kVertical, kFirstRowLimit, kScrollPage);
  }
  if (listener) listener->InvalidateScore(0, 0, client_width, client_height);
}

// The percentage is relative to 16 px. Another width gives an empty text, and ShowZoomState then
// leaves the shown zoom alone.
std::string_view ScoreView::ZoomText(int32_t width) {
  switch (width) {
    case 4:
      return "[25.%]";
    case 6:
      return "[37.5%]";
    case 8:
      return "[50%]";
    case 10:
      return "[62.5%]";
    case 12:
      return "[75%]";
    case 14:
      return "[87.5%]";
    case 16:
      return "[100%]";
    default:
      return {};
  }
}

void ScoreView::ShowZoomState() {
  if (!listener) return;
  const std::string_view text = ZoomText(note_width);
  if (!text.empty()) listener->ShowZoom(text);
  // The first flag turns false at the widest notes, the second at the narrowest.
  listener->EnableZoomCommands(note_width != kMaxNoteWidth, note_width != kMinNoteWidth);
}

void ScoreView::ZoomIn() {
  note_width = std::min(kMaxNoteWidth, note_width + 2);
  // The strips hold columns of the old width, so they are rebuilt before the redraw.
  if (drawer) drawer->RebuildGridPictures(song->info.beats_per_measure, song->info.steps_per_beat);
  RedrawAndInvalidate();
  ShowZoomState();
}

void ScoreView::ZoomOut() {
  note_width = std::max(kMinNoteWidth, note_width - 2);
  if (drawer) drawer->RebuildGridPictures(song->info.beats_per_measure, song->info.steps_per_beat);
  RedrawAndInvalidate();
  ShowZoomState();
}

}  // namespace zym
