// The tool-window buttons and the program icon.
#include <cmath>
#include <cstdlib>

#include "canvas.h"

namespace zym::pictures {

namespace {

// Paints toolbar buttons and a 64 x 64 icon pixel by pixel and appends each to the caller's list
// under a fixed name. A button starts as a shaded Face, then Arrow, Bar, Magnifier or the pixel
// font paints its symbol on top. Later pixels replace earlier ones, so the order of calls decides
// what shows. Each canvas is moved into the list, so its drawing must be finished before
// push_back.
constexpr Colour kInk = 0x2A323A;

// A raised button face with a soft top-to-bottom shade.
Canvas Face(int w, int h, Colour top = 0xF2F2EE, Colour bottom = 0xC9CBC6) {
  Canvas c(w, h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Dividing by h - 1 makes the last row reach bottom exactly; a one-row face would divide by
      // zero, so it keeps top.
      Colour col = Mix(top, bottom, h > 1 ? static_cast<double>(y) / (h - 1) : 0);
      if (y == 0 || x == 0) col = 0xFFFFFF;
      // Tested after the white edge, so the top-right and bottom-left corners come out dark.
      if (y == h - 1 || x == w - 1) col = 0x7E827E;
      c.Set(x, y, col);
    }
  return c;
}

// Triangles as the transport buttons draw them: base at x0, pointing by dir.
void Arrow(Canvas& c, int x0, int cy, int half, int dir, Colour colour) {
  for (int dy = -half; dy <= half; ++dy) {
    // Rows shorten by one pixel per step from the centre: half 5 gives 6 pixels at dy 0 and 1 at
    // dy 5 or -5.
    const int len = half - std::abs(dy);
    for (int i = 0; i <= len; ++i) c.Set(x0 + dir * i, cy + dy, colour);
  }
}

void Bar(Canvas& c, int x, int y, int w, int h, Colour colour) {
  c.Fill(x, y, w, h, colour);
}

void Magnifier(Canvas& c, bool plus) {
  const double cx = 10, cy = 10, r = 6.5;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      const double d = std::hypot(x - cx, y - cy);
      // The lens spans rows 5 to 15, which keeps the mix factor between 2/14 and 12/14.
      if (d < r - 1.2)
        c.Set(x, y, Mix(0xDDEEFF, 0xAFCBE6, (y - 3) / 14.0));
      else if (d < r + 0.8)
        c.Set(x, y, kInk);
    }
  for (int i = 0; i < 6; ++i) {  // the handle
    c.Fill(15 + i, 15 + i, 3, 2, 0x5A3A1E);
  }
  Bar(c, 7, 9, 7, 2, kInk);
  if (plus) Bar(c, 9, 7, 2, 7, kInk);
}

}  // namespace

void MakeButtonPictures(std::vector<NamedCanvas>& out) {
  {
    Canvas c = Face(24, 24);
    Bar(c, 5, 7, 2, 10, kInk);
    Arrow(c, 12, 12, 5, -1, kInk);
    Arrow(c, 18, 12, 5, -1, kInk);
    out.push_back({"B_HEAD", std::move(c)});
  }
  {
    Canvas c = Face(24, 24);
    Arrow(c, 10, 12, 5, -1, kInk);
    Arrow(c, 17, 12, 5, -1, kInk);
    out.push_back({"B_LEFT", std::move(c)});
  }
  {
    Canvas c = Face(24, 24);
    Arrow(c, 10, 12, 4, -1, kInk);
    Bar(c, 12, 8, 2, 9, kInk);
    out.push_back({"B_LEFTSTEP", std::move(c)});
  }
  {
    Canvas c = Face(24, 24);
    Bar(c, 10, 8, 2, 9, kInk);
    Arrow(c, 13, 12, 4, 1, kInk);
    out.push_back({"B_RIGHTSTEP", std::move(c)});
  }
  {
    Canvas c = Face(24, 24);
    Arrow(c, 6, 12, 5, 1, kInk);
    Arrow(c, 13, 12, 5, 1, kInk);
    out.push_back({"B_RIGHT", std::move(c)});
  }
  {
    Canvas c = Face(40, 24);
    Arrow(c, 15, 12, 7, 1, 0x1E8C3A);
    // One column in and two sizes smaller, this leaves a one-pixel darker rim around the lighter
    // triangle.
    Arrow(c, 16, 12, 5, 1, 0x36C45A);
    out.push_back({"B_PLAY", std::move(c)});
  }
  {
    Canvas c = Face(40, 24);
    Bar(c, 14, 6, 12, 12, 0x9C2A2A);
    Bar(c, 15, 7, 10, 10, 0xD04040);
    Bar(c, 15, 7, 10, 2, 0xE87070);
    out.push_back({"B_STOP", std::move(c)});
  }
  const char* names = "12345678QWERTYUI";
  for (int t = 0; t < 16; ++t) {
    const Colour colour = kTrackBright[t % 8];
    // Tracks 8 to 15 reuse the colours of 0 to 7, so t = 8 (Q) has the face of t = 0 (1).
    Canvas c = Face(14, 21, Lighter(colour, 0.25), Darker(colour, 0.15));
    // Dark letters on the light colours, white ones on blue, red and magenta.
    const Colour ink = t % 8 < 3 ? 0xFFFFFF : 0x101418;
    if (t >= 8) Bar(c, 1, 17, 12, 2, Darker(colour, 0.45));  // drums: a drum-skin rim
    DrawGlyph(c, 4, 6, names[t], ink);
    // The std::string is needed: adding a char to a bare literal would offset the pointer instead
    // of appending.
    out.push_back({std::string("B_TRACK_") + names[t], std::move(c)});
  }
  {
    Canvas c = Face(31, 17, 0xFFF3C4, 0xE6C86A);
    DrawText(c, (31 - TextWidth("Solo")) / 2, 4, "Solo", kInk);
    out.push_back({"B_SOLO", std::move(c)});
  }
  {
    Canvas c = Face(24, 24);
    Magnifier(c, true);
    out.push_back({"B_LOUPE_PLUS", std::move(c)});
  }
  {
    Canvas c = Face(24, 24);
    Magnifier(c, false);
    out.push_back({"B_LOUPE_MINUS", std::move(c)});
  }
  {
    // The icon: a little piano roll, keys on the left and coloured notes on a dark grid.
    Canvas c(64, 64, 0x000000);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        // Distance is measured from a point 4 pixels inside each corner: (0, 0) gives 5.7 and is
        // cut, (3, 3) gives 1.4 and stays.
        const bool corner = (x < 4 || x > 59) && (y < 4 || y > 59) &&
                            std::hypot(x < 4 ? 4 - x : x - 59, y < 4 ? 4 - y : y - 59) > 4;
        Colour col = (y / 6) % 2 ? 0x1F2425 : 0x2E3838;
        if (x % 12 == 0) col = 0x7E9F77;
        // Overrides the grid line at columns 0 and 12, so the first visible one is at 24.
        if (x < 14) col = (y / 6) % 3 == 1 ? 0x072442 : 0xFFFFF7;
        if (x < 14 && y % 6 == 5) col = 0xB4B4AA;
        c.Set(x, y, corner ? 0x000000 : col);
      }
    struct Block {
      int x, y, w, s;
    };
    const Block notes[] = {{18, 38, 14, 0}, {30, 26, 10, 1}, {40, 14, 16, 5}, {22, 50, 26, 3}};
    for (const Block& b : notes) {
      c.Fill(b.x, b.y, b.w, 5, kTrackBright[b.s]);
      c.Fill(b.x, b.y, b.w, 1, Lighter(kTrackBright[b.s], 0.4));
      c.Fill(b.x, b.y + 4, b.w, 1, Darker(kTrackBright[b.s], 0.4));
      // Painted last so the darker start of the note also covers its light top and dark bottom
      // edges.
      c.Fill(b.x, b.y, 4, 5, Darker(kTrackBright[b.s], 0.25));
    }
    out.push_back({"ZYMBALA_ICON", std::move(c)});
  }
}

}  // namespace zym::pictures
