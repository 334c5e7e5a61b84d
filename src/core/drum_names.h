// The drum name table: a drum track's instrument number picks its drum by name.
#pragma once

#include <optional>
#include <string_view>

namespace zym {

inline constexpr int kDrumCount = 42;

struct DrumEntry {
  std::string_view name;      // as the instruments dialog shows it
  std::string_view resource;  // the built-in sound's name
  int list_position;          // row in the alphabetical drum lists
};

// The entry of drum instrument n; nothing for numbers outside 0 .. 41.
std::optional<DrumEntry> DrumName(int n);

}  // namespace zym
