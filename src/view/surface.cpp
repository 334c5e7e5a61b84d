/*
 * Builds owned and borrowed pixel surfaces and does the clipped fills and copies between them.
 * Fill and Blit first cut their rectangles down with Intersect and only then walk raw row
 * pointers, because Row does no bounds check of its own. A surface refused for its size keeps
 * width and height 0, so its bounds are empty and later fills, copies and pixel writes do nothing.
 */
#include "view/surface.h"

#include <algorithm>
#include <cstring>

namespace zym {

Surface::Surface(int32_t w, int32_t h, uint32_t colour) {
  if (w < 1 || h < 1 || w > kMaxSurfaceSide || h > kMaxSurfaceSide) return;
  width = w;
  height = h;
  pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), colour);
}

Surface Surface::Borrow(uint32_t* memory, int32_t w, int32_t h, int32_t stride) {
  Surface s;
  if (memory == nullptr || w < 1 || h < 1 || w > kMaxSurfaceSide || h > kMaxSurfaceSide ||
      stride < w)
    return s;
  // pixels stays empty here: Row and Stride choose the borrowed memory by borrowed_ being set, so
  // stride_ has to be set along with it.
  s.width = w;
  s.height = h;
  s.borrowed_ = memory;
  s.stride_ = stride;
  return s;
}

uint32_t Surface::At(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return Row(y)[x];
}

void Surface::Set(int32_t x, int32_t y, uint32_t colour) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  Row(y)[x] = colour;
}

Rect Intersect(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  // Rectangles that lie apart would give right < left; the zero rectangle keeps Width and Height
  // from going negative.
  if (r.IsEmpty()) return {};
  return r;
}

void Fill(Surface& target, Rect area, uint32_t colour) {
  const Rect r = Intersect(area, target.Bounds());
  if (r.IsEmpty()) return;
  for (int32_t y = r.top; y < r.bottom; ++y) {
    uint32_t* row = target.Row(y);
    std::fill(row + r.left, row + r.right, colour);
  }
}

void Blit(Surface& target, int32_t x, int32_t y, const Surface& source, Rect from) {
  Blit(target, x, y, source, from, target.Bounds());
}

void Blit(Surface& target, int32_t x, int32_t y, const Surface& source, Rect from, Rect clip) {
  // Work in 64 bits: callers pass positions computed from song data that may lie far away.
  // The offset comes from the rectangle as asked for, so that cutting off the part of it
  // outside the source leaves the rest where it belongs.
  const int64_t dx = static_cast<int64_t>(x) - from.left;  // target = source + d
  const int64_t dy = static_cast<int64_t>(y) - from.top;
  from = Intersect(from, source.Bounds());
  if (from.IsEmpty()) return;
  const Rect allowed = Intersect(clip, target.Bounds());
  if (allowed.IsEmpty()) return;
  const int64_t left = std::max<int64_t>(from.left + dx, allowed.left);
  const int64_t top = std::max<int64_t>(from.top + dy, allowed.top);
  const int64_t right = std::min<int64_t>(from.right + dx, allowed.right);
  const int64_t bottom = std::min<int64_t>(from.bottom + dy, allowed.bottom);
  if (right <= left || bottom <= top) return;
  const size_t count = static_cast<size_t>(right - left);
  for (int64_t ty = top; ty < bottom; ++ty) {
    // Maps target back to source: with x = -3 and from.left = 0, dx is -3, so target column 0
    // reads source column 3.
    const uint32_t* src = source.Row(static_cast<int32_t>(ty - dy)) + (left - dx);
    uint32_t* dst = target.Row(static_cast<int32_t>(ty)) + left;
    // memcpy needs separate memory, so source and target must not share the pixels of a row being
    // copied.
    std::memcpy(dst, src, count * sizeof(uint32_t));
  }
}

}  // namespace zym
