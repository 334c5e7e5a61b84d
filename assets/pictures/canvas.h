// A tiny drawing kit for the picture generators: an RGB canvas, rectangles, mixing, a pixel
// font. Build-time only; nothing here is linked into the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zym::pictures {

using Colour = uint32_t;  // 0xRRGGBB

struct Canvas {
  Canvas(int w, int h, Colour background) : width(w), height(h), px(size_t(w) * h, background) {}
  int width;
  int height;
  std::vector<Colour> px;

  void Set(int x, int y, Colour c) {
    if (x >= 0 && y >= 0 && x < width && y < height) px[size_t(y) * width + x] = c;
  }
  Colour Get(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height ? px[size_t(y) * width + x] : 0;
  }
  void Fill(int x, int y, int w, int h, Colour c) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) Set(i, j, c);
  }
  // Copies a rectangle of `from` to (x, y).
  void Paste(int x, int y, const Canvas& from, int fx, int fy, int w, int h) {
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) Set(x + i, y + j, from.Get(fx + i, fy + j));
  }
};

// `a` moved towards `b` by t (0 keeps a, 1 gives b).
Colour Mix(Colour a, Colour b, double t);
inline Colour Lighter(Colour c, double t) {
  return Mix(c, 0xFFFFFF, t);
}
inline Colour Darker(Colour c, double t) {
  return Mix(c, 0x000000, t);
}

// A 5 x 7 pixel font (lower case descends two rows further). Returns the advance in px.
int DrawGlyph(Canvas& c, int x, int y, char ch, Colour colour, bool bold = false);
int DrawText(Canvas& c, int x, int y, std::string_view text, Colour colour, bool bold = false);
int TextWidth(std::string_view text, bool bold = false);

// The eight track colours (bright, dark), by track mod 8.
extern const Colour kTrackBright[8];
extern const Colour kTrackDark[8];

inline bool IsBlackKey(int pitch) {
  const int n = pitch % 12;
  return n == 1 || n == 3 || n == 6 || n == 8 || n == 10;
}

struct NamedCanvas {
  std::string name;
  Canvas canvas;
};

// The score pictures and the button pictures, appended to `out`.
void MakeScorePictures(std::vector<NamedCanvas>& out);
void MakeNotePicture(std::vector<NamedCanvas>& out);
void MakeButtonPictures(std::vector<NamedCanvas>& out);

// The desktop icons as PNG files under `folder` (hicolor's SIZExSIZE/apps/APP_ID.png and
// SIZExSIZE/mimetypes/SONG_ICON.png, 16 to 256 px). False when a file could not be written.
bool WriteDesktopIcons(const std::string& folder, const std::string& app_id,
                       const std::string& song_icon);

}  // namespace zym::pictures
