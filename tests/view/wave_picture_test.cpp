// The "WAVE100" picture: its size, the cells that the dialog's clicks find, and each cell's
// trace following its own waveform's samples.
#include "view/wave_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

namespace zym {
namespace {

using Cycle = std::vector<int8_t>;

Cycle Sine() {
  Cycle c(256);
  for (size_t i = 0; i < c.size(); ++i)
    c[i] = static_cast<int8_t>(std::lround(127 * std::sin(2 * std::numbers::pi * double(i) / 256)));
  return c;
}
Cycle Square() {
  Cycle c(256);
  for (size_t i = 0; i < c.size(); ++i) c[i] = i < 128 ? 127 : -128;
  return c;
}
Cycle Constant(int8_t v) {
  return Cycle(256, v);
}

// A table of sines with some waveforms replaced.
Surface Draw(const std::map<int, Cycle>& replaced = {}) {
  const Cycle sine = Sine();
  return DrawWavePicture([&](int n) {
    const auto it = replaced.find(n);
    const Cycle& c = it == replaced.end() ? sine : it->second;
    return std::span<const int8_t>(c);
  });
}

// The first and last row (within the cell) of trace pixels in pixel column `x` of the cell.
std::pair<int, int> TraceRows(const Surface& s, const Rect& cell, int x) {
  int first = -1, last = -1;
  for (int y = 0; y < cell.Height(); ++y) {
    if (s.At(cell.left + x, cell.top + y) != kWaveTraceColour) continue;
    if (first < 0) first = y;
    last = y;
  }
  return {first, last};
}

TEST(WavePicture, SizeAndCellsOfTheGrid) {
  const Surface s = Draw();
  EXPECT_EQ(s.width, 377);
  EXPECT_EQ(s.height, 491);
  // Ten rows of ten cells of 36 x 48, inside the picture and apart from each other.
  std::vector<int> owner(static_cast<size_t>(s.width * s.height), -1);
  for (int n = 0; n < 100; ++n) {
    const Rect c = WaveCell(n);
    ASSERT_EQ(c.Width(), 36);
    ASSERT_EQ(c.Height(), 48);
    ASSERT_TRUE(c.left >= 0 && c.top >= 0 && c.right <= s.width && c.bottom <= s.height) << n;
    for (int y = c.top; y < c.bottom; ++y)
      for (int x = c.left; x < c.right; ++x) {
        int& o = owner[static_cast<size_t>(y * s.width + x)];
        ASSERT_EQ(o, -1) << "cells " << o << " and " << n << " overlap";
        o = n;
      }
  }
  EXPECT_EQ(WaveCell(12).top, WaveCell(19).top);
  EXPECT_GT(WaveCell(20).top, WaveCell(19).top);
  EXPECT_TRUE(WaveCell(-1).IsEmpty());
  EXPECT_TRUE(WaveCell(100).IsEmpty());
}

TEST(WavePicture, EveryPixelOfACellClicksItsWaveformAndNothingElseDoes) {
  for (int n = 0; n < 100; ++n) {
    const Rect c = WaveCell(n);
    for (int y = c.top; y < c.bottom; ++y)
      for (int x = c.left; x < c.right; ++x) ASSERT_EQ(WaveformAt(x, y), n) << x << "," << y;
  }
  // The click rule's columns: cell 5 also takes the 4-pixel gap before it; past the tenth
  // column or row, and left of or above the picture, there is no cell.
  const std::array<std::tuple<int, int, int>, 9> points{{{179, 0, 4},
                                                         {180, 0, 5},
                                                         {183, 47, 5},
                                                         {184, 48, 15},
                                                         {363, 479, 99},
                                                         {364, 0, -1},
                                                         {376, 0, -1},
                                                         {0, 480, -1},
                                                         {-1, 5, -1}}};
  for (auto [x, y, n] : points) EXPECT_EQ(WaveformAt(x, y), n) << x << "," << y;
  EXPECT_EQ(WaveformAt(5, -1), -1);
}

TEST(WavePicture, CellsFollowTheirOwnWaveform) {
  // A change of one waveform changes its cell's pixels and no others.
  const Surface sines = Draw();
  const Surface with_square = Draw({{3, Square()}});
  const Rect cell = WaveCell(3);
  int changed = 0;
  for (int y = 0; y < sines.height; ++y)
    for (int x = 0; x < sines.width; ++x) {
      if (sines.At(x, y) == with_square.At(x, y)) continue;
      ++changed;
      ASSERT_TRUE(x >= cell.left && x < cell.right && y >= cell.top && y < cell.bottom)
          << x << "," << y;
    }
  EXPECT_GT(changed, 30);

  // The trace's height follows the samples: high values draw high, low draw low, zero on
  // the axis, and every column of a cell carries the trace.
  const Surface levels = Draw({{0, Constant(0)}, {1, Constant(120)}, {2, Constant(-120)}});
  const Rect zero = WaveCell(0), high = WaveCell(1), low = WaveCell(2);
  const int axis = TraceRows(levels, zero, 10).first;
  ASSERT_GT(axis, 0);
  for (int x = 1; x < 35; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(TraceRows(levels, zero, x), std::pair(axis, axis));
    const auto [h_first, h_last] = TraceRows(levels, high, x);
    const auto [l_first, l_last] = TraceRows(levels, low, x);
    EXPECT_TRUE(h_first >= 0 && h_last < axis - 10);
    EXPECT_TRUE(l_first > axis + 10 && l_last < 47);
  }

  // The sine rises to its peak at a quarter of the cycle and falls to its trough at three
  // quarters; the square stays up for half the cycle, then down.
  const Rect sine = WaveCell(4), square = WaveCell(3);
  const auto peak = TraceRows(sines, sine, 9), trough = TraceRows(sines, sine, 26);
  EXPECT_LT(peak.first, axis - 10);
  EXPECT_GT(trough.second, axis + 10);
  for (int x : {2, 8, 14}) {
    EXPECT_LT(TraceRows(with_square, square, x).second, axis - 10) << x;
    EXPECT_GT(TraceRows(with_square, square, x + 17).first, axis + 10) << x;
  }
  EXPECT_NE(TraceRows(with_square, square, 8), TraceRows(sines, sine, 8));
}

TEST(WavePicture, MissingSamplesDrawASilentCell) {
  const Surface none = DrawWavePicture(nullptr);
  const Surface empty = DrawWavePicture([](int) { return std::span<const int8_t>(); });
  const Surface zeros = Draw({{0, Constant(0)}});
  EXPECT_EQ(none.pixels, empty.pixels);
  const Rect c = WaveCell(0);
  for (int y = c.top; y < c.bottom; ++y)
    for (int x = c.left; x < c.right; ++x) ASSERT_EQ(none.At(x, y), zeros.At(x, y));
}

}  // namespace
}  // namespace zym
