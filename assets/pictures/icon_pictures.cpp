// The desktop icons: the program's icon and the song document's icon, each drawn for its own
// pixel size so that rows, keys and notes fall on whole pixels (a scaled copy of one size
// blurs at 16 and 24 px). Only the rounded and slanted outlines are smoothed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <png.h>

#include "canvas.h"

namespace zym::pictures {

namespace {

// Straight RGBA, one 0xAARRGGBB per pixel.
struct IconImage {
  explicit IconImage(int s) : size(s), px(size_t(s) * s, 0) {}
  int size;
  std::vector<uint32_t> px;

  void Set(int x, int y, Colour c, uint32_t alpha = 255) {
    if (x >= 0 && y >= 0 && x < size && y < size) px[size_t(y) * size + x] = alpha << 24 | c;
  }
  void Fill(int x, int y, int w, int h, Colour c) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) Set(i, j, c);
  }
  // Keeps the colours and scales every pixel's opacity by `shape`'s coverage (0 to 1).
  template <typename Shape>
  void Clip(Shape shape) {
    constexpr int kSub = 4;  // 16 samples a pixel: enough for a smooth edge
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        int inside = 0;
        for (int j = 0; j < kSub; ++j)
          for (int i = 0; i < kSub; ++i)
            inside += shape(x + (i + 0.5) / kSub, y + (j + 0.5) / kSub) ? 1 : 0;
        uint32_t& p = px[size_t(y) * size + x];
        const uint32_t alpha = (p >> 24) * uint32_t(inside) / (kSub * kSub);
        p = alpha << 24 | (p & 0xFFFFFF);
      }
  }
};

struct NoteBlock {
  double row;    // 0 the top row, 1 the bottom one
  double start;  // across the grid, 0 to 1
  double length;
  int track;
};

// A rising tune of four notes; the smallest sizes keep the first three.
constexpr NoteBlock kTune[] = {
    {0.75, 0.04, 0.30, 0}, {0.45, 0.30, 0.26, 1}, {0.05, 0.54, 0.42, 5}, {1.00, 0.14, 0.56, 3}};

int Round(double v) {
  return static_cast<int>(std::lround(v));
}

// A piano roll in (x, y, w, h): `rows` key rows on the left (when `keys`), a shaded grid with
// beat lines, and the tune's notes. Every edge lies on a whole pixel.
void DrawRoll(IconImage& img, int x, int y, int w, int h, int rows, bool keys) {
  const int line = std::max(1, img.size / 64);
  const int kw = keys ? Round(w * 0.25) : 0;
  auto row_top = [&](int r) { return y + r * h / rows; };
  for (int r = 0; r < rows; ++r) {
    const int top = row_top(r), rh = row_top(r + 1) - top;
    img.Fill(x + kw, top, w - kw, rh, r % 2 ? 0x1F2425 : 0x2E3838);
    if (!keys) continue;
    img.Fill(x, top, kw, rh, 0xFFFFF7);
    if (r % 3 == 1) img.Fill(x, top, Round(kw * 0.62), rh, 0x072442);
    // A line between two white keys once the keys are tall enough to show it.
    if (rh >= 4 && r % 3 != 1 && (r + 1) % 3 != 1 && r + 1 < rows)
      img.Fill(x, top + rh - line, kw, line, 0xB4B4AA);
  }
  const int gx = x + kw, gw = w - kw;
  for (int beat = 1; beat < 4; ++beat)
    img.Fill(gx + beat * gw / 4, y, line, h, img.size >= 24 ? 0x4E6A4C : 0x3A4A3C);
  const int count = img.size <= 16 ? 3 : 4;
  for (int n = 0; n < count; ++n) {
    const NoteBlock& b = kTune[n];
    const int r = Round(b.row * (rows - 1));
    const int top = row_top(r), rh = row_top(r + 1) - top;
    const int gap = rh >= 3 ? std::max(1, rh / 8) : 0;
    const int nx = gx + Round(b.start * gw), nw = std::max(2, Round(b.length * gw));
    const int ny = top + gap, nh = rh - 2 * gap;
    const Colour c = kTrackBright[b.track];
    img.Fill(nx, ny, nw, nh, c);
    if (nh >= 4) {
      img.Fill(nx, ny, nw, line, Lighter(c, 0.4));
      img.Fill(nx, ny + nh - line, nw, line, Darker(c, 0.4));
    }
    if (nw >= 6) img.Fill(nx, ny, std::max(1, nw / 5), nh, Darker(c, 0.25));
  }
}

// The program's icon: a rounded dark tile holding a piano roll.
IconImage ProgramIcon(int s) {
  IconImage img(s);
  const int m = s / 16;                // the margin hicolor icons leave
  const int b = s <= 32 ? 1 : s / 32;  // the tile's rim
  const double radius = std::max(2.0, s / 8.0);
  img.Fill(m, m, s - 2 * m, s - 2 * m, 0x101418);
  const int rows = s <= 16 ? 4 : s <= 24 ? 5 : s <= 48 ? 6 : 8;
  DrawRoll(img, m + b, m + b, s - 2 * (m + b), s - 2 * (m + b), rows, true);
  const double lo = m, hi = s - m;
  img.Clip([&](double px, double py) {
    if (px < lo || py < lo || px > hi || py > hi) return false;
    const double cx = std::clamp(px, lo + radius, hi - radius);
    const double cy = std::clamp(py, lo + radius, hi - radius);
    return std::hypot(px - cx, py - cy) <= radius;
  });
  return img;
}

// The song document's icon: a page with a folded corner and a small piano roll on it.
IconImage SongIcon(int s) {
  IconImage img(s);
  const int pw = Round(s * 0.75), ph = s - 2 * (s / 32);
  const int px0 = (s - pw) / 2, py0 = s / 32;
  const int fold = std::max(4, s / 4);
  const int line = std::max(1, s / 64);
  img.Fill(px0, py0, pw, ph, 0x6E7378);
  img.Fill(px0 + line, py0 + line, pw - 2 * line, ph - 2 * line, 0xF7F7F2);
  // The folded corner: a darker triangle below the diagonal of the top-right square, outlined.
  for (int j = 0; j < fold; ++j)
    for (int i = 0; i <= j; ++i) {
      const bool edge = i < line || j >= fold - line || j - i < line;
      img.Set(px0 + pw - fold + i, py0 + j, edge ? 0x6E7378 : 0xD4D6D0);
    }
  const int inset = std::max(2, s / 8);
  const int rx = px0 + inset, ry = py0 + fold + std::max(1, s / 16);
  const int rw = pw - 2 * inset, rh = py0 + ph - inset - ry;
  const int rows = s <= 16 ? 3 : s <= 32 ? 4 : 6;
  DrawRoll(img, rx, ry, rw, rh, rows, s >= 32);
  // The page outline with the corner cut off along the fold.
  const double left = px0, right = px0 + pw, top = py0, bottom = py0 + ph;
  img.Clip([&](double x, double y) {
    if (x < left || x > right || y < top || y > bottom) return false;
    return (x - (right - fold)) - (y - top) <= 0.5;
  });
  return img;
}

bool WriteIconPng(const IconImage& img, const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::vector<uint8_t> bytes;
  bytes.reserve(img.px.size() * 4);
  for (uint32_t p : img.px)
    for (int shift : {16, 8, 0, 24}) bytes.push_back(static_cast<uint8_t>(p >> shift));
  png_image out{};
  out.version = PNG_IMAGE_VERSION;
  out.width = static_cast<png_uint_32>(img.size);
  out.height = static_cast<png_uint_32>(img.size);
  out.format = PNG_FORMAT_RGBA;
  const bool ok = png_image_write_to_file(&out, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
  if (!ok) std::fprintf(stderr, "%s: %s\n", path.c_str(), out.message);
  png_image_free(&out);
  return ok;
}

}  // namespace

bool WriteDesktopIcons(const std::string& folder, const std::string& app_id,
                       const std::string& song_icon) {
  bool ok = true;
  for (int s : {16, 24, 32, 48, 64, 128, 256}) {
    const std::filesystem::path dir =
        std::filesystem::path(folder) / (std::to_string(s) + "x" + std::to_string(s));
    ok = WriteIconPng(ProgramIcon(s), dir / "apps" / (app_id + ".png")) && ok;
    ok = WriteIconPng(SongIcon(s), dir / "mimetypes" / (song_icon + ".png")) && ok;
  }
  return ok;
}

}  // namespace zym::pictures
