// The notes layer: track groups, dimmed or in their colours, and the current track's marks.
#include "core/note_lists.h"
#include "view/score_renderer.h"

namespace zym {

namespace {

constexpr int kPieceWidth = 16;
// Vertical offsets of overlapping melody tracks, so that identical notes stay visible.
constexpr int32_t kSlide[kMelodyTracks] = {2, 2, 1, 1, -1, -1, -2, -2};

bool IsBlackKey(int key) {
  const int n = key % kKeysPerOctave;
  return n == 1 || n == 3 || n == 6 || n == 8 || n == 10;
}

}  // namespace

void ScoreRenderer::PieceFitted(int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t rows,
                                int32_t width) {
  if (width >= kPieceWidth) {
    Copy(kNoteSlot, x, y, {sx, sy, sx + kPieceWidth, sy + rows});
    return;
  }
  // Keep both 2 px ends and squeeze the middle.
  Copy(kNoteSlot, x, y, {sx, sy, sx + 2, sy + rows});
  if (width > 4) Copy(kNoteSlot, x + 2, y, {sx + 2, sy, sx + width - 2, sy + rows});
  Copy(kNoteSlot, x + width - 2, y, {sx + 14, sy, sx + 16, sy + rows});
}

void ScoreRenderer::MarkFitted(int32_t x, int32_t y) {
  const int32_t w = view_.note_width;
  if (w >= kPieceWidth) {
    Copy(kNoteSlot, x, y, {16, 16, 32, 21});
    return;
  }
  const int32_t h = w / 2;
  Copy(kNoteSlot, x, y, {16, 16, 16 + h, 21});
  Copy(kNoteSlot, x + h, y, {32 - h, 16, 32, 21});
  Copy(kNoteSlot, x + h - 1, y, {23, 16, 25, 21});  // the centre stays visible
}

void ScoreRenderer::DrawGroup(int first_track, GroupStyle style) {
  const auto& order = first_track == 0 ? melody_order : drum_order;
  const int current = song_.current_track;
  // The least recently selected track first, so that recent ones lie on top.
  for (int i = 0; i < 8; ++i) {
    const int t = order[static_cast<size_t>(7 - i)];
    if (t == current || t < 0 || t >= kTrackCount) continue;
    DrawTrack(t, style, false);
  }
  if (style == GroupStyle::kNormal) DrawTrack(current, style, true);
}

void ScoreRenderer::DrawTrack(int track, GroupStyle style, bool current) {
  const TrackInfo& info = song_.Track(track);
  NoteIndex i = info.first;
  if (i == kNone) return;
  const NotePool& pool = song_.Pool(track);
  // Begin at the last note that starts left of the view, whose tail may reach into it.
  while (pool[i].next != kNone && pool[i].pos < view_.left_step) i = pool[i].next;
  if (pool[i].prev != kNone) {
    i = pool[i].prev;
    while (pool[i].prev != kNone && pool[i].key == NO_CHANGE) i = pool[i].prev;
  }

  const int32_t W = view_.client_width;
  const int32_t w = view_.note_width;
  const int32_t bottom = view_.NoteAreaBottom();
  const int s = track % kMelodyTracks;
  const int32_t d = style == GroupStyle::kNormal && !current && track < kMelodyTracks &&
                            prefs.slide_overlapping_notes
                        ? kSlide[track]
                        : 0;
  for (; i != kNone; i = pool[i].next) {
    const Note& n = pool[i];
    const int64_t x64 = view_.XAtStep(n.pos);
    if (x64 > W) break;
    // Far to the left nothing of a note (at most 255 steps long) can show.
    if (x64 < -int64_t{kPieceWidth} * 256 * 2) continue;
    const int32_t x = static_cast<int32_t>(x64);
    const int64_t y64 = view_.YAtKey(n.key);
    if (y64 >= 0 && y64 < bottom) {
      const int32_t y = static_cast<int32_t>(y64);
      int32_t tail_x = 32, tail_y = 0, head_x = 0, head_y = 0;
      if (style == GroupStyle::kDimmed) {
        const bool black = IsBlackKey(n.key);
        tail_y = black ? 100 : 96;
        head_x = 32;
        head_y = black ? 104 : 88;
      } else {
        tail_y = current ? 4 * s : 32 + 4 * s;
        head_x = 16 * (track % 2);
        head_y = (current ? 112 : 48) + 8 * (track / 2);
      }
      for (int32_t r = 1; r < n.length; ++r)
        PieceFitted(x + r * w, y + d + 3, tail_x, tail_y, 4, w);
      const int32_t span = n.length * w;
      const int32_t head = w >= kPieceWidth || (prefs.extend_note_heads && span >= kPieceWidth)
                               ? kPieceWidth
                               : (prefs.extend_note_heads ? span : w);
      PieceFitted(x, y + d + 2, head_x, head_y, 6, head);
    }
    if (current) {
      if (n.pan != NO_CHANGE) MarkFitted(x, view_.YAtPan(n.pan));
      if (n.volume != NO_CHANGE) MarkFitted(x, view_.YAtVolume(n.volume));
    }
  }
}

}  // namespace zym
