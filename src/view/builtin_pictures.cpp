/*
 * Finds a built-in picture by scanning the table, ignoring case, and copies its pixels into a new
 * Surface on request.
 */
#include "view/builtin_pictures.h"

#include <cctype>
#include <cstring>

namespace zym {

const BuiltinPicture* FindBuiltinPicture(std::string_view name) {
  for (const BuiltinPicture& p : BuiltinPictures()) {
    const size_t n = std::strlen(p.name);
    // Equal lengths let the loop index both names without running past either.
    if (n != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < n && same; ++i)
      same = std::toupper(static_cast<unsigned char>(p.name[i])) ==
             std::toupper(static_cast<unsigned char>(name[i]));
    if (same) return &p;
  }
  return nullptr;
}

Surface BuiltinSurface(std::string_view name) {
  const BuiltinPicture* p = FindBuiltinPicture(name);
  if (!p) return {};
  Surface s(p->width, p->height);
  if (s.Empty()) return {};
  // The byte count comes from the surface, so the table's pixels must cover its full size.
  std::memcpy(s.pixels.data(), p->pixels, s.pixels.size() * sizeof(uint32_t));
  return s;
}

}  // namespace zym
