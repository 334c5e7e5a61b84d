// A plain 32-bit pixel surface (0xAARRGGBB, the layout of QImage::Format_RGB32) and the two
// copies the score is made of. Every copy is clipped to both surfaces, so no copy can read or
// write outside either one. Any thread may use a surface it owns; nothing here is shared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zym {

// (left, top)-(right, bottom), right and bottom exclusive.
struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
};

inline constexpr uint32_t kOpaque = 0xFF000000u;
inline constexpr uint32_t Rgb(uint32_t rgb) {
  return kOpaque | rgb;
}

// Surfaces larger than this on either side are refused: no screen or picture needs more.
inline constexpr int32_t kMaxSurfaceSide = 16384;

struct Surface {
  Surface() = default;
  // A surface of `width` x `height` filled with `colour`; an empty one when a side is not in
  // 1 .. kMaxSurfaceSide.
  Surface(int32_t w, int32_t h, uint32_t colour = Rgb(0));

  // `width` x `height` pixels of another owner's, rows `stride` pixels apart: the window's
  // own buffer, which the score is then drawn into without a copy of its own. The owner keeps
  // them in place while the surface is used; copies share them. Empty when a side is not in
  // 1 .. kMaxSurfaceSide or `stride` is less than `width`.
  static Surface Borrow(uint32_t* memory, int32_t w, int32_t h, int32_t stride);

  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;  // row-major, `width` pixels a row; empty when borrowed

  bool Empty() const { return width <= 0 || height <= 0; }
  Rect Bounds() const { return {0, 0, width, height}; }
  // The pixel at (x, y), or 0 outside the surface.
  uint32_t At(int32_t x, int32_t y) const;
  void Set(int32_t x, int32_t y, uint32_t colour);
  uint32_t* Row(int32_t y) { return Base() + static_cast<size_t>(y) * Stride(); }
  const uint32_t* Row(int32_t y) const { return Base() + static_cast<size_t>(y) * Stride(); }
  // Pixels from one row to the next.
  size_t Stride() const { return static_cast<size_t>(borrowed_ ? stride_ : width); }

 private:
  uint32_t* Base() { return borrowed_ ? borrowed_ : pixels.data(); }
  const uint32_t* Base() const { return borrowed_ ? borrowed_ : pixels.data(); }

  uint32_t* borrowed_ = nullptr;
  int32_t stride_ = 0;
};

// The intersection of two rectangles (empty when they do not meet).
Rect Intersect(const Rect& a, const Rect& b);

// Fills `area` of `target`, clipped to the surface.
void Fill(Surface& target, Rect area, uint32_t colour);

// Copies `from` of `source` to (x, y) of `target`. Only pixels that lie inside `source`,
// inside `target` and inside `clip` are copied.
void Blit(Surface& target, int32_t x, int32_t y, const Surface& source, Rect from);
void Blit(Surface& target, int32_t x, int32_t y, const Surface& source, Rect from, Rect clip);

}  // namespace zym
