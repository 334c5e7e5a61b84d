// "WAVE100": the instruments dialog's picture of the 100 melody waveforms, ten rows of ten
// cells, each cell the waveform's number and one cycle of its samples. It is drawn from the
// table the voices are built from, so it always shows the waveforms that sound. Any thread
// may draw a picture of its own; nothing here is shared.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "view/surface.h"

namespace zym {

inline constexpr int32_t kWavePictureWidth = 377, kWavePictureHeight = 491;
inline constexpr int32_t kWaveCellWidth = 36, kWaveCellHeight = 48;
inline constexpr int kWaveGridSide = 10;
inline constexpr int kWavePictureWaveforms = kWaveGridSide * kWaveGridSide;
// The right half of the grid stands this much further right: the picture's click rule has a
// wider cell 5, and the drawing keeps the cells where the clicks find them.
inline constexpr int32_t kWaveHalfGap = 4;

inline constexpr uint32_t kWaveTraceColour = Rgb(0x50F070);
inline constexpr uint32_t kWaveCellColour = Rgb(0x081810);
inline constexpr uint32_t kWavePictureBackground = Rgb(0x404448);

// The samples of waveform n (0 .. 99), read as signed 8-bit values over one cycle. An empty
// span draws a silent cell.
using WaveformSamples = std::function<std::span<const int8_t>(int waveform)>;

// The whole picture, kWavePictureWidth x kWavePictureHeight.
Surface DrawWavePicture(const WaveformSamples& waveform);

// Waveform n's cell in the picture; empty for a number outside 0 .. 99.
Rect WaveCell(int waveform);
// The waveform whose cell holds picture point (x, y), by the dialog's click rule (cell 5 of
// each row takes the gap to its left); -1 outside the 10 x 10 grid.
int WaveformAt(int32_t x, int32_t y);

}  // namespace zym
