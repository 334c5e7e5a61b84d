// Feeds arbitrary text to the .pvi reader: whatever the file holds, it must give either values
// that every note may carry and that read back the same once written, or a refusal that
// changes nothing, without reading out of bounds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/pvi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > zym::kMaxPviBytes) return 0;  // the file reader refuses these unread
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const zym::PviValues before = zym::ResetPanVolume();
  zym::PviValues values = before;
  const zym::PviStatus status = zym::ParsePvi(text, values);
  if (status != zym::PviStatus::kOk) {
    if (values != before) {
      std::fprintf(stderr, "a refused file changed the values\n");
      std::abort();
    }
    return 0;
  }
  zym::PviValues again = before;
  if (!zym::InRange(values) ||
      zym::ParsePvi(zym::FormatPvi(values), again) != zym::PviStatus::kOk || again != values) {
    std::fprintf(stderr, "accepted values out of range or not read back\n");
    std::abort();
  }
  return 0;
}
