#include "view/wave_picture.h"

#include <algorithm>
#include <array>

namespace zym {

namespace {

constexpr uint32_t kFrameColour = Rgb(0x2C4034);
constexpr uint32_t kAxisColour = Rgb(0x1E3A28);
constexpr uint32_t kDigitColour = Rgb(0xB8C8C0);

// Where the trace goes inside a cell: below the number, clear of the frame.
constexpr int32_t kTraceTop = 9;
constexpr int32_t kTraceHalf = 17;  // pixels from the axis to a full-scale sample
constexpr int32_t kAxis = kTraceTop + kTraceHalf + 1;

// Digits 0-9 in 3 x 5 pixels, one row a byte, bit 2 the left pixel.
constexpr std::array<std::array<uint8_t, 5>, 10> kDigits{{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 3, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 2, 2},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};

void DrawDigit(Surface& s, int32_t x, int32_t y, int digit) {
  const auto& rows = kDigits[static_cast<size_t>(digit)];
  for (int32_t r = 0; r < 5; ++r)
    for (int32_t c = 0; c < 3; ++c)
      if (rows[static_cast<size_t>(r)] & (4 >> c)) s.Set(x + c, y + r, kDigitColour);
}

int32_t SampleRow(int sample) {
  // Rounded to the nearest pixel; positive samples go up.
  const int32_t scaled = sample * kTraceHalf;
  return kAxis - (scaled >= 0 ? (scaled + 64) / 128 : -((-scaled + 64) / 128));
}

void DrawCell(Surface& s, const Rect& cell, int waveform, std::span<const int8_t> samples) {
  Fill(s, cell, kWaveCellColour);
  Fill(s, {cell.left, cell.top, cell.right, cell.top + 1}, kFrameColour);
  Fill(s, {cell.left, cell.bottom - 1, cell.right, cell.bottom}, kFrameColour);
  Fill(s, {cell.left, cell.top, cell.left + 1, cell.bottom}, kFrameColour);
  Fill(s, {cell.right - 1, cell.top, cell.right, cell.bottom}, kFrameColour);
  Fill(s, {cell.left + 1, cell.top + kAxis, cell.right - 1, cell.top + kAxis + 1}, kAxisColour);
  DrawDigit(s, cell.left + 2, cell.top + 2, waveform / 10);
  DrawDigit(s, cell.left + 6, cell.top + 2, waveform % 10);

  // Each pixel column spans its share of the cycle from its lowest to its highest sample, and
  // reaches back to where the previous column ended, so steep edges stay joined.
  const int32_t columns = cell.Width() - 2;
  const size_t n = samples.size();
  int previous = n ? samples[0] : 0;
  for (int32_t c = 0; c < columns; ++c) {
    int low = previous, high = previous;
    if (n) {
      const size_t first = n * static_cast<size_t>(c) / static_cast<size_t>(columns);
      const size_t end =
          std::max(first + 1, n * static_cast<size_t>(c + 1) / static_cast<size_t>(columns));
      for (size_t i = first; i < end && i < n; ++i) {
        low = std::min<int>(low, samples[i]);
        high = std::max<int>(high, samples[i]);
        previous = samples[i];
      }
    }
    const int32_t x = cell.left + 1 + c;
    for (int32_t y = SampleRow(high); y <= SampleRow(low); ++y)
      s.Set(x, cell.top + y, kWaveTraceColour);
  }
}

}  // namespace

Rect WaveCell(int waveform) {
  if (waveform < 0 || waveform >= kWavePictureWaveforms) return {};
  const int32_t column = waveform % kWaveGridSide, row = waveform / kWaveGridSide;
  const int32_t left = column * kWaveCellWidth + (column >= kWaveGridSide / 2 ? kWaveHalfGap : 0);
  const int32_t top = row * kWaveCellHeight;
  return {left, top, left + kWaveCellWidth, top + kWaveCellHeight};
}

int WaveformAt(int32_t x, int32_t y) {
  if (x < 0 || y < 0) return -1;
  // The rule counts the gap before cell 5 as part of it.
  constexpr int32_t kSplit = (kWaveGridSide / 2) * kWaveCellWidth + kWaveHalfGap;
  const int32_t column = x <= kSplit ? x / kWaveCellWidth : (x - kWaveHalfGap) / kWaveCellWidth;
  const int32_t row = y / kWaveCellHeight;
  if (column >= kWaveGridSide || row >= kWaveGridSide) return -1;
  return row * kWaveGridSide + column;
}

Surface DrawWavePicture(const WaveformSamples& waveform) {
  Surface s(kWavePictureWidth, kWavePictureHeight, kWavePictureBackground);
  for (int n = 0; n < kWavePictureWaveforms; ++n)
    DrawCell(s, WaveCell(n), n, waveform ? waveform(n) : std::span<const int8_t>());
  return s;
}

}  // namespace zym
