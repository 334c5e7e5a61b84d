// export-assets: the built-in pictures as NAME.pbm bitmap files, ready to edit into a theme.
#include "cli/asset_export.h"
#include "core/atomic_file.h"
#include "view/bmp.h"
#include "view/builtin_pictures.h"
#include "view/picture_loader.h"

namespace zym::cli {

namespace {

bool WritePictures(const std::string& dir, std::string& error) {
  for (const BuiltinPicture& p : BuiltinPictures()) {
    const std::string path = ThemePicturePath(dir, p.name);
    const std::vector<uint8_t> bytes = EncodeBmp(BuiltinSurface(p.name));
    const std::string problem =
        bytes.empty() ? "nothing to write" : WriteFileAtomically(path, bytes);
    if (!problem.empty()) {
      error = path + ": " + problem;
      return false;
    }
  }
  return true;
}

const RegisterAssetExporter kPictures({"pictures", WritePictures});

}  // namespace

}  // namespace zym::cli
