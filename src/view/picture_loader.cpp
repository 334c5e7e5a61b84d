/*
 * Turns a picture name into pixels from one of two sources, a bitmap in the theme folder or the
 * picture built into the program, and records which one was used. Both loaders read the theme
 * through ReadThemePicture, which leaves the reason for an unusable file in theme_problem. Score
 * pictures must match the built-in size, while button pictures are scaled to the size the caller
 * gives.
 */
#include "view/picture_loader.h"

#include "view/bmp.h"
#include "view/builtin_pictures.h"

namespace zym {

std::string ThemePicturePath(const std::string& theme_path, std::string_view name) {
  std::string path = theme_path;
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  path += ".pbm";
  return path;
}

namespace {

// Reads the theme file; `problem` says why it was not usable.
bool ReadThemePicture(const std::string& theme_path, std::string_view name, Surface& out,
                      std::string& problem) {
  // No chosen theme is not a problem: `problem` stays empty, which tells it apart from a file that
  // failed to load.
  if (theme_path.empty()) return false;
  const BmpResult r = ReadBmpFile(ThemePicturePath(theme_path, name), out);
  if (!r.ok) problem = r.problem;
  return r.ok;
}

}  // namespace

LoadedPicture LoadScorePicture(const std::string& theme_path, std::string_view name) {
  LoadedPicture result;
  // Fetched first because its size is what the theme file is measured against; it also remains the
  // result when that file is refused.
  result.picture = BuiltinSurface(name);
  if (!result.picture.Empty()) result.source = PictureSource::kBuiltin;
  Surface themed;
  if (ReadThemePicture(theme_path, name, themed, result.theme_problem)) {
    if (result.picture.Empty() ||
        (themed.width == result.picture.width && themed.height == result.picture.height)) {
      result.picture = std::move(themed);
      result.source = PictureSource::kTheme;
    } else {
      result.theme_problem = "wrong size";
    }
  }
  return result;
}

Surface ScalePicture(const Surface& picture, int32_t width, int32_t height) {
  if (picture.width == width && picture.height == height) return picture;
  Surface out(width, height);
  if (out.Empty() || picture.Empty()) return out;
  for (int32_t y = 0; y < height; ++y) {
    // Rounding down keeps the source row below picture.height: from 16 rows to 8, y = 7 reads row
    // 14. The 64-bit product avoids an overflow with large sides.
    const int32_t sy = static_cast<int32_t>(static_cast<int64_t>(y) * picture.height / height);
    for (int32_t x = 0; x < width; ++x) {
      const int32_t sx = static_cast<int32_t>(static_cast<int64_t>(x) * picture.width / width);
      out.Row(y)[x] = picture.Row(sy)[sx];
    }
  }
  return out;
}

LoadedPicture LoadButtonBitmap(const std::string& theme_path, std::string_view name, int32_t width,
                               int32_t height) {
  LoadedPicture result;
  Surface themed;
  if (ReadThemePicture(theme_path, name, themed, result.theme_problem)) {
    result.picture = ScalePicture(themed, width, height);
    result.source = PictureSource::kTheme;
    return result;
  }
  const Surface builtin = BuiltinSurface(name);
  if (!builtin.Empty()) {
    result.picture = ScalePicture(builtin, width, height);
    result.source = PictureSource::kBuiltin;
  }
  return result;
}

}  // namespace zym
