// The built-in "WAVE" resources: WAVE100, the 42 drums, METRO01 and METRO02. They are made by
// assets/sound at build time and embedded; they live for the whole run. Any thread may read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zym {

struct SoundResource {
  std::string_view name;  // upper case, e.g. "HICLOSE05"
  std::span<const uint8_t> bytes;
};

// Every built-in sound resource (defined by the generated asset library).
std::span<const SoundResource> BuiltinSoundResources();

// The bytes of the resource called `name`, compared without regard to case.
std::optional<std::span<const uint8_t>> FindSoundResource(std::string_view name);

}  // namespace zym
