// The theme bitmap reader on arbitrary bytes: it must refuse or decode, never read outside.
#include <cstddef>
#include <cstdint>
#include <span>

#include "view/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zym::Surface out;
  const zym::BmpResult r = zym::DecodeBmp(std::span<const uint8_t>(data, size), out);
  if (r.ok && (out.Empty() || out.pixels.size() != static_cast<size_t>(out.width) * out.height))
    __builtin_trap();
  return 0;
}
