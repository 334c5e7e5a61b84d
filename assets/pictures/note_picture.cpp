// "NOTE": note heads and tails in the track colours, dimmed pieces, the volume/pan mark, loop
// markers, selection-bar cells and the lit lane labels.
#include "canvas.h"

namespace zym::pictures {

void DrawLaneLabels(Canvas& c, int oy, int first_row, int rows, Colour back, Colour text);

namespace {

constexpr Colour kBackground = 0x004C00;
constexpr Colour kCorner = 0x272F30;  // between the two row colours, for rounded corners
constexpr Colour kLaneBack = 0x182024;
constexpr Colour kSelectBack = 0x1E2528;

// A 16 x 6 note head. Melody heads are smooth capsules; drum heads carry a bright strike
// at their start, so the two groups read apart even where their colours match.
void DrawHead(Canvas& c, int ox, int oy, Colour body, Colour edge, bool drum) {
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 16; ++x) {
      Colour col = body;
      if (y == 0 || y == 5 || x == 0 || x == 15) col = edge;
      if (y == 1 && x > 0 && x < 15) col = Lighter(body, 0.35);
      if (y == 4 && x > 0 && x < 15) col = Darker(body, 0.2);
      if (drum && x >= 1 && x <= 2 && y >= 1 && y <= 4) col = Lighter(body, 0.6);
      const bool corner = (x == 0 || x == 15) && (y == 0 || y == 5);
      if (corner) col = kCorner;
      c.Set(ox + x, oy + y, col);
    }
}

// A 16 x 4 tail piece for one step; its last column darkens to mark the step.
void DrawTail(Canvas& c, int ox, int oy, Colour body) {
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 16; ++x) {
      Colour col = body;
      if (y == 0) col = Lighter(body, 0.25);
      if (y == 3) col = Darker(body, 0.35);
      if (x == 15) col = Darker(col, 0.3);
      c.Set(ox + x, oy + y, col);
    }
}

// The volume and pan mark: a white dot ringed in black, centred on columns 7-8.
void DrawMark(Canvas& c, int ox, int oy) {
  const char* rows[5] = {"......kkkk......", ".....kwwwwk.....", "kkkkkwwwwwwkkkkk",
                         ".....kwwwwk.....", "......kkkk......"};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 16; ++x) {
      const char p = rows[y][x];
      Colour col = p == 'k' ? 0x000000 : p == 'w' ? 0xFFFFFF : kLaneBack;
      if (y == 2 && p == 'k') col = 0x8A9894;  // a thin stem joins neighbouring marks
      c.Set(ox + x, oy + y, col);
    }
}

// Loop markers: a post with a pennant, pointing into the loop.
void DrawLoopMarker(Canvas& c, int ox, int oy, Colour colour, bool end) {
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) c.Set(ox + x, oy + y, 0x0E1414);
  for (int y = 0; y < 12; ++y) {
    c.Set(ox, oy + y, colour);
    c.Set(ox + 1, oy + y, Darker(colour, 0.3));
  }
  for (int y = 1; y < 8; ++y) {
    const int reach = 4 - (y > 4 ? y - 4 : 4 - y);  // 1..4..1
    for (int i = 0; i < 2 * reach + 2; ++i) {
      const int x = end ? 11 - i : 2 + i;
      c.Set(ox + x, oy + y, Mix(colour, 0xFFFFFF, y == 4 ? 0.25 : 0.0));
    }
  }
  // A small "S" or "E" under the pennant.
  const char* s[3] = {"###", "#..", "###"};
  const char* e[3] = {"###", "##.", "###"};
  const char** glyph = end ? e : s;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      if (glyph[y][x] == '#') c.Set(ox + 3 + x, oy + 9 + y, Lighter(colour, 0.3));
}

// Selection-bar cells, 16 x 11: a bar with a bracket at a first or last end.
enum class Cell { kFirst, kMiddle, kLast, kBoth, kAll };
void DrawCell(Canvas& c, int ox, int oy, Cell cell, Colour colour) {
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 16; ++x) c.Set(ox + x, oy + y, kSelectBack);
  for (int y = 3; y <= 7; ++y)
    for (int x = 0; x < 16; ++x) {
      Colour col = colour;
      if (y == 3) col = Lighter(colour, 0.4);
      if (y == 7) col = Darker(colour, 0.35);
      c.Set(ox + x, oy + y, col);
    }
  const bool first = cell == Cell::kFirst || cell == Cell::kBoth;
  const bool last = cell == Cell::kLast || cell == Cell::kBoth;
  for (int y = 0; y < 11; ++y) {
    if (first) {
      c.Set(ox, oy + y, Lighter(colour, 0.2));
      c.Set(ox + 1, oy + y, colour);
    }
    if (last) {
      c.Set(ox + 14, oy + y, colour);
      c.Set(ox + 15, oy + y, Lighter(colour, 0.2));
    }
  }
  // Arrow heads pointing inwards, into the selection.
  for (int y = 1; y <= 9; ++y) {
    const int reach = 4 - (y > 5 ? y - 5 : 5 - y);
    // Dark across the bar, the bar's colour above and below it.
    const Colour ink = y >= 3 && y <= 7 ? Darker(colour, 0.6) : colour;
    for (int i = 0; i < reach; ++i) {
      if (cell == Cell::kFirst) c.Set(ox + 2 + i, oy + y, ink);
      if (cell == Cell::kLast) c.Set(ox + 13 - i, oy + y, ink);
    }
  }
  if (cell == Cell::kAll) {
    const char* rows[5] = {".#..#...#...", "#.#.#...#...", "###.#...#...", "#.#.#...#...",
                           "#.#.###.###."};
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 12; ++x)
        if (rows[y][x] == '#') c.Set(ox + 2 + x, oy + 3 + y, Darker(colour, 0.75));
  }
}

}  // namespace

void MakeNotePicture(std::vector<NamedCanvas>& out) {
  Canvas c(64, 384, kBackground);
  DrawMark(c, 16, 16);
  DrawLoopMarker(c, 0, 32, 0xFFD24A, false);
  DrawLoopMarker(c, 16, 32, 0xFF7E4A, true);
  for (int t = 0; t < 16; ++t) {
    const int s = t % 8;
    const bool drum = t >= 8;
    const int x = 16 * (t % 2);
    DrawHead(c, x, 48 + 8 * (t / 2), kTrackDark[s], Lighter(kTrackDark[s], 0.3), drum);
    DrawHead(c, x, 112 + 8 * (t / 2), kTrackBright[s], Darker(kTrackBright[s], 0.45), drum);
  }
  for (int s = 0; s < 8; ++s) {
    DrawTail(c, 32, 4 * s, kTrackBright[s]);
    DrawTail(c, 32, 32 + 4 * s, kTrackDark[s]);
  }
  DrawHead(c, 32, 88, 0x3A4349, Lighter(0x3A4349, 0.15), false);
  DrawTail(c, 32, 96, 0x3A4349);
  DrawTail(c, 32, 100, 0x2B3036);
  DrawHead(c, 32, 104, 0x2B3036, Lighter(0x2B3036, 0.15), false);

  const Colour bar = 0xE8A838, other = 0x8A7450;
  DrawCell(c, 32, 144, Cell::kBoth, bar);
  DrawCell(c, 32, 160, Cell::kAll, bar);
  DrawCell(c, 0, 176, Cell::kFirst, bar);
  DrawCell(c, 16, 176, Cell::kMiddle, bar);
  DrawCell(c, 32, 176, Cell::kLast, bar);
  DrawCell(c, 0, 192, Cell::kFirst, other);
  DrawCell(c, 16, 192, Cell::kMiddle, other);
  DrawCell(c, 32, 192, Cell::kLast, other);

  // "Current" over the selection row's label.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x) c.Set(x, 208 + y, x == 63 ? 0x0C1A10 : 0x1B3A24);
  DrawText(c, (63 - TextWidth("Current")) / 2, 212, "Current", 0x9CF59C);
  // The lit pan and volume labels.
  DrawLaneLabels(c, 224, 0, 72, 0x223446, 0xFFFFFF);
  DrawLaneLabels(c, 296, 72, 72, 0x223446, 0xFFFFFF);
  out.push_back({"NOTE", std::move(c)});
}

}  // namespace zym::pictures
