// Feeds arbitrary text to the settings reader: whatever the file holds, it must give settings
// within their ranges, without reading out of bounds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/ini_file.h"
#include "app/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const zym::app::Settings settings = zym::app::ReadSettings(zym::app::IniFile::Parse(text), 2026);
  if (settings.note_width < 4 || settings.note_width > 16) {
    std::fprintf(stderr, "NoteWidth out of range: %d\n", settings.note_width);
    std::abort();
  }
  return 0;
}
