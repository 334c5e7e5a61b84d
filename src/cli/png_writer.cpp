/*
 * Encodes the top-left part of a surface as PNG and streams it into an open AtomicFile. WritePng
 * checks the size and owns the libpng structures and row buffer, while Encode converts and submits
 * one row at a time. The encoded bytes come back through WriteBytes, which gathers them in Output.
 * A failed write is remembered there and leaves libpng by a jump to Encode's setjmp, after which
 * WritePng cleans up and picks the error text.
 */
#include "cli/png_writer.h"

#include <png.h>

#include <vector>

namespace zym::cli {

namespace {

// libpng hands over a few kilobytes at a time; gathering them saves system calls.
struct Output {
  AtomicFile& file;
  std::vector<uint8_t> pending;
  bool failed = false;

  void Flush() {
    if (!failed && !pending.empty() && !file.Write(pending)) failed = true;
    // Cleared even after a failure, so lost bytes are neither retried nor piled up.
    pending.clear();
  }
};

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Output*>(png_get_io_ptr(png));
  out->pending.insert(out->pending.end(), data, data + length);
  if (out->pending.size() >= (size_t{1} << 16)) out->Flush();
  if (out->failed) png_error(png, "could not be written");
}

void FlushBytes(png_structp png) {
  auto* out = static_cast<Output*>(png_get_io_ptr(png));
  out->Flush();
  if (out->failed) png_error(png, "could not be written");
}

// libpng's own handlers print a raw "libpng error" line; the caller says what went wrong.
[[noreturn]] void QuietError(png_structp png, png_const_charp) {
  // The jump skips destructors, so the callbacks hold plain pointers only.
  png_longjmp(png, 1);
}
void QuietWarning(png_structp, png_const_charp) {}

// libpng reports its errors by jumping back to the setjmp here; nothing that lives across
// it changes afterwards.
bool Encode(png_structp png, png_infop info, Output& out, const Surface& picture, int32_t width,
            int32_t height, png_byte* row) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_write_fn(png, &out, WriteBytes, FlushBytes);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < height; ++y) {
    const uint32_t* src = picture.Row(y);
    for (int32_t x = 0; x < width; ++x) {
      // A pixel of 0x00FF8040 becomes the bytes FF, 80, 40; the top byte is dropped.
      row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(src[x] >> 16);
      row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(src[x] >> 8);
      row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(src[x]);
    }
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool WritePng(AtomicFile& file, const Surface& picture, int32_t width, int32_t height,
              std::string& error) {
  if (width <= 0 || height <= 0 || width > picture.width || height > picture.height) {
    error = "has nothing to write";
    return false;
  }
  Output out{file, {}, false};
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Allocated outside Encode so that a jump cannot skip its release.
  std::vector<png_byte> row(static_cast<size_t>(width) * 3);
  bool ok = png && info && Encode(png, info, out, picture, width, height, row.data());
  // Writes the remainder that never reached the 64 KiB mark.
  if (ok) out.Flush();
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // Tested after the last Flush, which can still fail when encoding succeeded.
  if (out.failed) {
    ok = false;
    error = file.Error().empty() ? "could not be written" : file.Error();
  } else if (!ok) {
    error = "could not be made (the picture cannot be encoded)";
  }
  return ok;
}

}  // namespace zym::cli
