/*
 * Writes a Surface as a 24-bit bitmap: EncodeBmp builds the whole file in memory, and WriteBmpFile
 * puts those bytes on disk. An empty picture encodes to no bytes, which WriteBmpFile reports as
 * failure.
 */
#include <fstream>

#include "view/bmp.h"

#include "core/le_bytes.h"
namespace zym {

namespace {}  // namespace

std::vector<uint8_t> EncodeBmp(const Surface& picture) {
  std::vector<uint8_t> b;
  if (picture.Empty()) return b;
  const uint32_t w = static_cast<uint32_t>(picture.width);
  const uint32_t h = static_cast<uint32_t>(picture.height);
  // Rounds each row up to four bytes: width 5 needs 15 bytes and takes 16, so one padding byte
  // follows.
  const uint32_t stride = (w * 3 + 3) / 4 * 4;
  const uint32_t data_size = stride * h;
  b.reserve(54 + data_size);
  b.push_back('B');
  b.push_back('M');
  AppendLE32(b, 54 + data_size);
  AppendLE32(b, 0);
  AppendLE32(b, 54);
  AppendLE32(b, 40);
  AppendLE32(b, w);
  // A positive height declares bottom-up rows, so the loop below must start with the last one.
  AppendLE32(b, h);
  AppendLE16(b, 1);
  AppendLE16(b, 24);
  AppendLE32(b, 0);
  AppendLE32(b, data_size);
  AppendLE32(b, 2835);  // 72 dpi
  AppendLE32(b, 2835);
  AppendLE32(b, 0);
  AppendLE32(b, 0);
  for (int32_t y = picture.height - 1; y >= 0; --y) {
    const uint32_t* row = picture.Row(y);
    for (uint32_t x = 0; x < w; ++x) {
      b.push_back(static_cast<uint8_t>(row[x]));
      b.push_back(static_cast<uint8_t>(row[x] >> 8));
      b.push_back(static_cast<uint8_t>(row[x] >> 16));
    }
    for (uint32_t pad = w * 3; pad < stride; ++pad) b.push_back(0);
  }
  return b;
}

bool WriteBmpFile(const std::string& path, const Surface& picture) {
  const std::vector<uint8_t> bytes = EncodeBmp(picture);
  // Returning before the open leaves an existing file untouched, since opening truncates it.
  if (bytes.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // The last bytes may still be buffered: a full disk shows only when they are flushed.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace zym
