// The pictures made by our own generators under assets/pictures and compiled into the
// program: the four score pictures, the tool-window buttons and the program icon.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "view/surface.h"

namespace zym {

struct BuiltinPicture {
  const char* name;  // e.g. "MUSIC", "B_PLAY"
  int32_t width;
  int32_t height;
  const uint32_t* pixels;  // width * height, row-major, 0xFFRRGGBB
};

// Every built-in picture (defined by the generated data).
std::span<const BuiltinPicture> BuiltinPictures();

// The picture of that name, case-insensitively; nullptr when there is none.
const BuiltinPicture* FindBuiltinPicture(std::string_view name);
// A copy of it as a surface; empty when there is none.
Surface BuiltinSurface(std::string_view name);

// The size every score picture must have.
inline constexpr int32_t kMusicWidth = 272, kMusicHeight = 144;
inline constexpr int32_t kNoteWidth = 64, kNoteHeight = 384;
inline constexpr int32_t kNumberWidth = 80, kNumberHeight = 24;
inline constexpr int32_t kPanWidth = 112, kPanHeight = 160;
inline constexpr const char* kIconName = "ZYMBALA_ICON";

}  // namespace zym
