// Writes a surface as an 8-bit RGB PNG file (libpng). The program's one thread.
#pragma once

#include <string>

#include "core/atomic_file.h"
#include "view/surface.h"

namespace zym::cli {

// Writes (0, 0)-(width, height) of `picture` into `file`, which is open and empty; the caller
// commits it. False with `error` set when the picture cannot be written.
bool WritePng(AtomicFile& file, const Surface& picture, int32_t width, int32_t height,
              std::string& error);

}  // namespace zym::cli
