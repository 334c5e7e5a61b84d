// Feeds arbitrary text to the .pvi reader: whatever the file holds, it must give either values
// that read back the same once written, or a refusal that changes nothing, without reading out
// of bounds; and the automatic load must leave defaults that every note may carry.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "core/edit_history.h"
#include "core/pvi_file.h"
#include "core/song_data.h"

namespace {

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "%s\n", why);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > zym::kMaxPviBytes) return 0;  // the file reader refuses these unread
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const zym::PviValues before = zym::ResetPanVolume();
  zym::PviValues values = before;
  const zym::PviStatus status = zym::ParsePvi(text, values);
  if (status != zym::PviStatus::kOk) {
    if (values != before) Fail("a refused file changed the values");
    return 0;
  }
  // The values are taken as they stand: what is written must read back the same.
  zym::PviValues again = before;
  if (zym::ParsePvi(zym::FormatPvi(values), again) != zym::PviStatus::kOk || again != values)
    Fail("accepted values not read back");
  static const auto song = [] {
    auto s = std::make_unique<zym::SongData>();
    zym::ClearHistory(*s);
    zym::ResetSong(*s);
    return s;
  }();
  zym::StoreLowBits(*song, values);
  if (!zym::InRange(zym::DefaultsOf(*song)))
    Fail("the automatic load stored what no note may carry");
  if (zym::StoreDefaults(*song, values) != zym::InRange(values))
    Fail("the dialog's store took values out of range or refused values in range");
  return 0;
}
