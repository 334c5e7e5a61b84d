/*
 * Finds an embedded sound by name with a linear scan that ignores case; the first match wins, and
 * an unknown name gives nullopt.
 */
#include "sound/sound_resources.h"

#include <cctype>

namespace zym {

namespace {

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // toupper is undefined for negative char values, hence the casts.
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

std::optional<std::span<const uint8_t>> FindSoundResource(std::string_view name) {
  for (const SoundResource& r : BuiltinSoundResources())
    if (SameName(r.name, name)) return r.bytes;
  return std::nullopt;
}

}  // namespace zym
