#include "cli/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace zym::cli {

bool WritePng(const std::string& path, const Surface& picture, int32_t width, int32_t height,
              std::string& error) {
  if (width <= 0 || height <= 0 || width > picture.width || height > picture.height) {
    error = "nothing to write";
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "cannot create the file";
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row(static_cast<size_t>(width) * 3);
  bool ok = png && info;
  // libpng reports its errors by jumping back here.
  if (ok && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < height; ++y) {
      const uint32_t* src = picture.Row(y);
      for (int32_t x = 0; x < width; ++x) {
        row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(src[x] >> 16);
        row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(src[x] >> 8);
        row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(src[x]);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  } else {
    ok = false;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (std::fclose(file) != 0) ok = false;
  if (!ok) error = "cannot write the picture";
  return ok;
}

}  // namespace zym::cli
