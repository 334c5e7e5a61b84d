// Writes a surface as an 8-bit RGB PNG file (libpng).
#pragma once

#include <string>

#include "view/surface.h"

namespace zym::cli {

// (0, 0)-(width, height) of `picture`; false with `error` set when the file cannot be written.
bool WritePng(const std::string& path, const Surface& picture, int32_t width, int32_t height,
              std::string& error);

}  // namespace zym::cli
