// export-assets: the built-in pictures as NAME.pbm bitmap files, ready to edit into a theme.
#include "cli/asset_export.h"
#include "view/bmp.h"
#include "view/builtin_pictures.h"
#include "view/picture_loader.h"

namespace zym::cli {

namespace {

bool WritePictures(const std::string& dir, std::string& error) {
  for (const BuiltinPicture& p : BuiltinPictures()) {
    const std::string path = ThemePicturePath(dir, p.name);
    if (!WriteBmpFile(path, BuiltinSurface(p.name))) {
      error = path + ": cannot be written";
      return false;
    }
  }
  return true;
}

const RegisterAssetExporter kPictures({"pictures", WritePictures});

}  // namespace

}  // namespace zym::cli
