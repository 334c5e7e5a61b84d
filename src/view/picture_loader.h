// Loading a picture by name: from the theme folder's NAME.pbm when a theme is chosen and the
// file is a sound bitmap of the right size, else the built-in picture. UI thread.
#pragma once

#include <string>
#include <string_view>

#include "view/surface.h"

namespace zym {

enum class PictureSource { kTheme, kBuiltin, kMissing };

struct LoadedPicture {
  Surface picture;
  PictureSource source = PictureSource::kMissing;
  std::string theme_problem;  // why a theme file was not taken (empty when it was, or no theme)
};

// The theme file of a picture: "<theme>/<NAME>.pbm".
std::string ThemePicturePath(const std::string& theme_path, std::string_view name);

// A score picture: a theme file is taken only at the built-in picture's exact size, since the
// drawing reads fixed regions of it.
LoadedPicture LoadScorePicture(const std::string& theme_path, std::string_view name);

// A button picture at `width` x `height`: a theme file of another size is scaled to it, as a
// button image is; the built-in picture likewise when it differs.
LoadedPicture LoadButtonBitmap(const std::string& theme_path, std::string_view name, int32_t width,
                               int32_t height);

// Nearest-neighbour scaling.
Surface ScalePicture(const Surface& picture, int32_t width, int32_t height);

}  // namespace zym
