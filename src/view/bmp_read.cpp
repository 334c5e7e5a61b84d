/*
 * Decodes a bitmap held in memory into a Surface, pixel by pixel. DecodeBmp has ReadHeader fill a
 * BmpHeader, which in turn has ReadMasks settle the colour masks and the palette position; then it
 * loads a palette if the depth needs one and checks that the rows fit the file before PixelColour
 * reads them. This order matters, because U16, U32 and PixelColour check no bounds themselves and
 * rely on the tests made before them. ReadBmpFile only loads the bytes and hands them to
 * DecodeBmp.
 */
#include <array>
#include <bit>
#include <fstream>

#include "core/le_bytes.h"
#include "view/bmp.h"

namespace zym {

namespace {

// Values of the info header's compression field; ReadMasks refuses any other value.
constexpr uint32_t kRgb = 0;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kAlphaBitFields = 6;

uint32_t U16(std::span<const uint8_t> b, size_t at) {
  return ReadLE16(b.subspan(at, 2).data());
}
uint32_t U32(std::span<const uint8_t> b, size_t at) {
  return ReadLE32(b.subspan(at, 4).data());
}

BmpResult Fail(const char* why) {
  return {false, why};
}

// One colour channel described by a bit mask, scaled to 8 bits.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  explicit Channel(uint32_t m) : mask(m) {
    if (m == 0) return;
    // The mask 0x7C00 gives shift 10 and 5 bits. A 10-bit mask such as 0x03FF0000 gives shift 16
    // first, then moves to shift 18 with 8 bits.
    shift = std::countr_zero(m);
    bits = std::popcount(m >> shift);
    if (bits > 8) {  // keep the top 8 bits of a wide field
      shift += bits - 8;
      bits = 8;
    }
  }
  uint32_t Get(uint32_t v) const {
    // A channel with an empty mask reads as 0; this also keeps the scaling below from dividing by
    // zero.
    if (bits == 0) return 0;
    const uint32_t raw = (v >> shift) & ((1u << bits) - 1);
    // Scaled so that the largest raw value becomes 255: in a 5-bit field 31 gives 255 and 16 gives
    // 4080 / 31 = 131.
    return bits == 8 ? raw : raw * 255 / ((1u << bits) - 1);
  }
};

// The palette of a file of up to 8 bits per pixel; empty when the file holds none.
std::vector<uint32_t> ReadPalette(std::span<const uint8_t> file, size_t palette_at,
                                  size_t palette_entry, uint32_t bpp, uint32_t colours_used) {
  const uint32_t max_entries = 1u << bpp;
  // A count of zero means a full palette, and a count beyond what the depth can index is cut to
  // it: at 4 bits per pixel both 0 and 300 give 16 entries.
  uint32_t entries = colours_used == 0 || colours_used > max_entries ? max_entries : colours_used;
  // A palette that the file cuts short keeps only the entries that are there.
  const size_t room = palette_at < file.size() ? (file.size() - palette_at) / palette_entry : 0;
  if (entries > room) entries = static_cast<uint32_t>(room);
  std::vector<uint32_t> palette(entries);
  for (uint32_t i = 0; i < entries; ++i) {
    const size_t at = palette_at + i * palette_entry;
    // Entries are stored blue, green, red; the fourth byte of a 4-byte entry is ignored.
    palette[i] = Rgb((uint32_t{file[at + 2]} << 16) | (uint32_t{file[at + 1]} << 8) | file[at]);
  }
  return palette;
}

// The colour of pixel `x` of the row at `src`.
uint32_t PixelColour(const uint8_t* src, int64_t x, uint32_t bpp,
                     const std::vector<uint32_t>& palette, const std::array<Channel, 3>& channels) {
  if (bpp <= 8) {
    const uint64_t bit = static_cast<uint64_t>(x) * bpp;
    const uint32_t byte = src[bit / 8];
    // The leftmost pixel sits in the highest bits of its byte. At 4 bits per pixel, x = 3 starts
    // at bit 12, so byte 1 is shifted by 8 - 4 - 4 = 0 and its low half is the index.
    const uint32_t index = (byte >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
    // A short palette may not cover each index the pixels use, so the lookup has to be checked.
    return index < palette.size() ? palette[index] : Rgb(0);
  }
  if (bpp == 24) {
    const uint8_t* p = src + x * 3;
    return Rgb((uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0]);
  }
  const uint8_t* p = src + x * (bpp / 8);
  // Little-endian pixel values. The top byte is widened to unsigned before its shift, since a
  // shift by 24 as int could reach the sign bit.
  const uint32_t v = bpp == 16 ? static_cast<uint32_t>(p[0] | (p[1] << 8))
                               : static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) |
                                     (static_cast<uint32_t>(p[3]) << 24);
  return Rgb((channels[0].Get(v) << 16) | (channels[1].Get(v) << 8) | channels[2].Get(v));
}

// What the file and info headers say, checked against the file's size.
struct BmpHeader {
  uint32_t data_offset = 0;
  int64_t width = 0;
  int64_t height = 0;  // positive, with `top_down` saying the order of the rows
  bool top_down = false;
  uint32_t bpp = 0;
  uint32_t colours_used = 0;
  size_t palette_at = 0;
  size_t palette_entry = 4;
  // Red, green, blue. These defaults serve uncompressed 32-bit files; ReadMasks replaces them for
  // 16-bit and bit-field files.
  uint32_t masks[3] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu};
};

// The bit masks of a bit-field or 16-bit file, and where its palette starts.
BmpResult ReadMasks(std::span<const uint8_t> file, uint32_t header_size, uint32_t compression,
                    BmpHeader& h) {
  h.palette_at = 14 + header_size;
  if (compression == kBitFields || compression == kAlphaBitFields) {
    if (h.bpp != 16 && h.bpp != 32) return Fail("bit fields need 16 or 32 bits");
    // Masks live in the header from V2 on, else in the 12 (or 16) bytes after it.
    const size_t at = header_size >= 52 ? 14 + 40 : 14 + header_size;
    if (at + 12 > file.size()) return Fail("truncated");
    for (int i = 0; i < 3; ++i) h.masks[i] = U32(file, at + 4 * static_cast<size_t>(i));
    if (header_size < 52) h.palette_at += compression == kAlphaBitFields ? 16 : 12;
  } else if (compression != kRgb) {
    return Fail("compressed bitmaps are not supported");
  } else if (h.bpp == 16) {
    h.masks[0] = 0x7C00;
    h.masks[1] = 0x03E0;
    h.masks[2] = 0x001F;
  }
  return {true, {}};
}

BmpResult ReadHeader(std::span<const uint8_t> file, BmpHeader& h) {
  if (file.size() < 14 + 12) return Fail("too short for a bitmap header");
  if (file[0] != 'B' || file[1] != 'M') return Fail("not a bitmap file");
  h.data_offset = U32(file, 10);
  const uint32_t header_size = U32(file, 14);
  // Comparing with size - 14 avoids the overflow that 14 + header_size could cause. Once the
  // header is known to lie inside the file, the fixed offsets read below are in range for its
  // size.
  if (header_size < 12 || header_size > file.size() - 14) return Fail("damaged header");

  uint32_t compression = kRgb;
  if (header_size == 12) {  // the old core header
    h.width = U16(file, 18);
    h.height = static_cast<int16_t>(U16(file, 20));
    if (U16(file, 22) != 1) return Fail("damaged header");
    h.bpp = U16(file, 24);
    h.palette_entry = 3;
  } else {
    if (header_size < 40) return Fail("damaged header");
    h.width = static_cast<int32_t>(U32(file, 18));
    h.height = static_cast<int32_t>(U32(file, 22));
    if (U16(file, 26) != 1) return Fail("damaged header");
    h.bpp = U16(file, 28);
    compression = U32(file, 30);
    h.colours_used = U32(file, 46);
  }
  h.top_down = h.height < 0;
  // The height is held in 64 bits, so even the lowest 32-bit value can be negated.
  if (h.top_down) h.height = -h.height;
  if (h.width <= 0 || h.height <= 0) return Fail("no pixels");
  if (h.width > kMaxSurfaceSide || h.height > kMaxSurfaceSide || h.width * h.height > kMaxBmpPixels)
    return Fail("too large");

  if (BmpResult masks = ReadMasks(file, header_size, compression, h); !masks.ok) return masks;
  const uint32_t bpp = h.bpp;
  // Past this test only six depths remain, which the shifts in ReadPalette and the branches of
  // PixelColour depend on.
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    return Fail("unsupported bits per pixel");
  return {true, {}};
}

}  // namespace

BmpResult DecodeBmp(std::span<const uint8_t> file, Surface& out) {
  out = Surface();
  BmpHeader h;
  if (BmpResult header = ReadHeader(file, h); !header.ok) return header;

  std::vector<uint32_t> palette;
  if (h.bpp <= 8) {
    palette = ReadPalette(file, h.palette_at, h.palette_entry, h.bpp, h.colours_used);
    if (palette.empty()) return Fail("missing palette");
  }

  // Rows are padded to a multiple of 4 bytes: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32 =
  // 8 words, so 32 bytes for 30 bytes of pixels.
  const uint64_t stride = (static_cast<uint64_t>(h.width) * h.bpp + 31) / 32 * 4;
  // The offset is tested first so that the subtraction cannot wrap around.
  if (h.data_offset > file.size() ||
      stride * static_cast<uint64_t>(h.height) > file.size() - h.data_offset)
    return Fail("truncated");

  Surface picture(static_cast<int32_t>(h.width), static_cast<int32_t>(h.height));
  if (picture.Empty()) return Fail("too large");
  const std::array<Channel, 3> channels{Channel(h.masks[0]), Channel(h.masks[1]),
                                        Channel(h.masks[2])};
  for (int64_t row = 0; row < h.height; ++row) {
    const uint8_t* src = file.data() + h.data_offset + stride * static_cast<uint64_t>(row);
    // Bottom-up files store the last row first: with a height of 3, stored row 0 lands at y = 2.
    const int32_t y = static_cast<int32_t>(h.top_down ? row : h.height - 1 - row);
    uint32_t* dst = picture.Row(y);
    for (int64_t x = 0; x < h.width; ++x) dst[x] = PixelColour(src, x, h.bpp, palette, channels);
  }
  out = std::move(picture);
  return {true, {}};
}

BmpResult ReadBmpFile(const std::string& path, Surface& out) {
  out = Surface();
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return Fail("cannot be opened");
  // The stream was opened at its end, so the position is the file's size; -1 means the position
  // could not be read.
  const std::streamoff size = in.tellg();
  if (size < 0) return Fail("cannot be read");
  if (static_cast<uint64_t>(size) > kMaxBmpFileBytes) return Fail("too large");
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return Fail("cannot be read");
  return DecodeBmp(bytes, out);
}

}  // namespace zym
