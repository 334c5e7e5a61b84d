// BMP files, as theme pictures are stored: reading 1, 4, 8, 16, 24 and 32 bits per
// pixel, uncompressed or with bit fields, bottom-up or top-down; writing 24-bit files. The
// reader checks every length before it reads, so a damaged file is only an error. Any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "view/surface.h"

namespace zym {

// Files larger than this are not read: no picture of ours needs a fraction of it.
inline constexpr size_t kMaxBmpFileBytes = size_t{64} << 20;
// Pictures with more pixels than this are refused as too large.
inline constexpr int64_t kMaxBmpPixels = int64_t{1} << 24;

struct BmpResult {
  bool ok = false;
  std::string problem;  // why the file was refused, for a log or a test
};

// Decodes a whole .bmp file into `out` (opaque pixels); `out` is left empty on failure.
BmpResult DecodeBmp(std::span<const uint8_t> file, Surface& out);
// Reads and decodes the file at `path`.
BmpResult ReadBmpFile(const std::string& path, Surface& out);

// A 24-bit bottom-up uncompressed bitmap file of the picture.
std::vector<uint8_t> EncodeBmp(const Surface& picture);
bool WriteBmpFile(const std::string& path, const Surface& picture);

}  // namespace zym
