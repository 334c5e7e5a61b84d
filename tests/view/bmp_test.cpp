// Reading theme bitmaps of every supported layout, refusing damaged ones, and the fallback
// to the built-in pictures.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/song_fixtures.h"
#include "view/bmp.h"
#include "view/builtin_pictures.h"
#include "view/picture_loader.h"

namespace zym {
namespace {

// Builds a bitmap file: header of `header_size` bytes, optional masks, palette and rows.
struct BmpBuilder {
  int32_t width = 3;
  int32_t height = 2;  // negative for top-down
  uint16_t bpp = 24;
  uint32_t compression = 0;
  uint32_t header_size = 40;
  std::vector<uint32_t> masks;             // after a 40-byte header, or inside a V4 one
  std::vector<uint32_t> palette;           // 0xRRGGBB
  std::vector<std::vector<uint8_t>> rows;  // file order, each padded by Build

  static void Put(std::vector<uint8_t>& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  std::vector<uint8_t> Build() const {
    std::vector<uint8_t> info;
    if (header_size == 12) {
      Put(info, 12, 4);
      Put(info, static_cast<uint32_t>(width), 2);
      Put(info, static_cast<uint32_t>(height), 2);
      Put(info, 1, 2);
      Put(info, bpp, 2);
    } else {
      Put(info, header_size, 4);
      Put(info, static_cast<uint32_t>(width), 4);
      Put(info, static_cast<uint32_t>(height), 4);
      Put(info, 1, 2);
      Put(info, bpp, 2);
      Put(info, compression, 4);
      for (int i = 0; i < 5; ++i) Put(info, 0, 4);
      for (uint32_t m : masks) Put(info, m, 4);
      while (info.size() < header_size) info.push_back(0);
    }
    for (uint32_t c : palette) Put(info, c, header_size == 12 ? 3 : 4);
    std::vector<uint8_t> file = {'B', 'M'};
    const uint32_t offset = 14 + static_cast<uint32_t>(info.size());
    Put(file, 0, 4);
    Put(file, 0, 4);
    Put(file, offset, 4);
    file.insert(file.end(), info.begin(), info.end());
    const size_t stride = (static_cast<size_t>(width) * bpp + 31) / 32 * 4;
    for (auto row : rows) {
      row.resize(stride, 0);
      file.insert(file.end(), row.begin(), row.end());
    }
    return file;
  }
};

Surface Decode(const std::vector<uint8_t>& file, BmpResult* result = nullptr) {
  Surface s;
  const BmpResult r = DecodeBmp(file, s);
  if (result) *result = r;
  return s;
}

TEST(BmpRead, TwentyFourBitBottomUpAndTopDown) {
  BmpBuilder b;
  b.rows = {{0, 0, 255, 0, 255, 0, 255, 0, 0}, {1, 2, 3, 4, 5, 6, 7, 8, 9}};
  Surface s = Decode(b.Build());
  ASSERT_EQ(s.width, 3);
  EXPECT_EQ(s.At(0, 1), 0xFFFF0000u);  // the first file row is the bottom
  EXPECT_EQ(s.At(2, 1), 0xFF0000FFu);
  EXPECT_EQ(s.At(0, 0), 0xFF030201u);
  b.height = -2;
  s = Decode(b.Build());
  EXPECT_EQ(s.At(0, 0), 0xFFFF0000u);
}

TEST(BmpRead, PaletteDepths) {
  BmpBuilder b;
  b.width = 9;
  b.height = 1;
  b.palette = {0x000000, 0xFFFFFF};
  b.bpp = 1;
  b.rows = {{0b10100000, 0b10000000}};
  Surface s = Decode(b.Build());
  EXPECT_EQ(s.At(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(s.At(1, 0), 0xFF000000u);
  EXPECT_EQ(s.At(8, 0), 0xFFFFFFFFu);

  b.bpp = 4;
  b.palette = {0x000000, 0x112233, 0x445566};
  b.rows = {{0x12, 0x01, 0xF0, 0, 0}};  // index 15 lies beyond the palette
  s = Decode(b.Build());
  EXPECT_EQ(s.At(0, 0), 0xFF112233u);
  EXPECT_EQ(s.At(1, 0), 0xFF445566u);
  EXPECT_EQ(s.At(4, 0), 0xFF000000u);

  b.bpp = 8;
  b.width = 2;
  b.rows = {{2, 1}};
  s = Decode(b.Build());
  EXPECT_EQ(s.At(0, 0), 0xFF445566u);

  b.header_size = 12;  // the old core header with 3-byte palette entries
  s = Decode(b.Build());
  EXPECT_EQ(s.At(1, 0), 0xFF112233u);
}

TEST(BmpRead, BitFieldsAndThirtyTwoBits) {
  BmpBuilder b;
  b.width = 1;
  b.height = 1;
  b.bpp = 32;
  b.rows = {{0x10, 0x20, 0x30, 0x00}};
  EXPECT_EQ(Decode(b.Build()).At(0, 0), 0xFF302010u);
  b.compression = 3;
  b.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};  // red in the low byte
  EXPECT_EQ(Decode(b.Build()).At(0, 0), 0xFF102030u);
  b.header_size = 108;  // masks inside a V4 header
  EXPECT_EQ(Decode(b.Build()).At(0, 0), 0xFF102030u);
  b = BmpBuilder{};
  b.width = 1;
  b.height = 1;
  b.bpp = 16;
  b.compression = 3;
  b.masks = {0xF800, 0x07E0, 0x001F};
  b.rows = {{0x00, 0xF8}};  // 5-6-5 pure red
  EXPECT_EQ(Decode(b.Build()).At(0, 0), 0xFFFF0000u);
  b.compression = 0;  // 5-5-5
  b.rows = {{0x1F, 0x00}};
  EXPECT_EQ(Decode(b.Build()).At(0, 0), 0xFF0000FFu);
}

TEST(BmpRead, DamagedFilesAreRefused) {
  BmpBuilder good;
  good.rows = {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}};
  const std::vector<uint8_t> file = good.Build();
  ASSERT_FALSE(Decode(file).Empty());

  std::vector<std::vector<uint8_t>> bad;
  bad.push_back({});
  bad.push_back({file.begin(), file.begin() + 20});
  bad.push_back({file.begin(), file.end() - 1});  // truncated rows
  auto with = [&](size_t at, uint32_t v) {
    std::vector<uint8_t> f = file;
    for (int i = 0; i < 4; ++i) f[at + i] = static_cast<uint8_t>(v >> (8 * i));
    return f;
  };
  bad.push_back(with(0, 0x12345678));   // not "BM"
  bad.push_back(with(10, 0xFFFFFFF0));  // data offset beyond the file
  bad.push_back(with(14, 0xFFFFFFFF));  // header size beyond the file
  bad.push_back(with(18, 0x7FFFFFFF));  // too wide
  bad.push_back(with(18, 0));           // no pixels
  bad.push_back(with(22, 0x80000000));  // INT_MIN height
  bad.push_back(with(18, 20000));       // more than a side may have
  bad.push_back(with(30, 1));           // run-length compressed
  bad.push_back(with(28, 7));           // 7 bits per pixel (and 0 planes after it)
  BmpBuilder pal;
  pal.bpp = 8;
  pal.rows = {{0, 0, 0}};
  bad.push_back(pal.Build());  // no palette at all
  for (size_t i = 0; i < bad.size(); ++i) {
    BmpResult r;
    EXPECT_TRUE(Decode(bad[i], &r).Empty()) << "case " << i;
    EXPECT_FALSE(r.ok) << "case " << i;
    EXPECT_FALSE(r.problem.empty()) << "case " << i;
  }
}

TEST(BmpWrite, RoundTripsEveryBuiltinPicture) {
  for (const BuiltinPicture& p : BuiltinPictures()) {
    const Surface original = BuiltinSurface(p.name);
    Surface back;
    ASSERT_TRUE(DecodeBmp(EncodeBmp(original), back).ok) << p.name;
    EXPECT_EQ(back.pixels, original.pixels) << p.name;
  }
}

// A small picture stays in the stream's buffer until the file is closed; a disk that is full
// then must still make the write fail.
TEST(BmpWrite, AFullDiskIsAFailure) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  EXPECT_FALSE(WriteBmpFile("/dev/full", Surface(8, 8)));
}

TEST(ThemePictures, DamagedOrMisfittingFilesFallBackToTheBuiltinOnes) {
  test::TempDir theme;
  const Surface builtin = BuiltinSurface("MUSIC");
  Surface themed(kMusicWidth, kMusicHeight, Rgb(0x123456));
  ASSERT_TRUE(WriteBmpFile(ThemePicturePath(theme.Path().string(), "MUSIC"), themed));
  LoadedPicture p = LoadScorePicture(theme.Path().string(), "MUSIC");
  EXPECT_EQ(p.source, PictureSource::kTheme);
  EXPECT_EQ(p.picture.At(5, 5), Rgb(0x123456));

  const std::string path = ThemePicturePath(theme.Path().string(), "NOTE");
  std::vector<uint8_t> bytes = EncodeBmp(Surface(kNoteWidth, kNoteHeight, Rgb(0xFF0000)));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"missing", {}},
      {"truncated", {bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)}},
      {"wrong size", EncodeBmp(Surface(kNoteWidth, kNoteHeight - 1, Rgb(0xFF0000)))},
      {"not a bitmap", {'P', '6', '\n'}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(path);
    if (!c.bytes.empty()) test::WriteBytes(path, c.bytes);
    p = LoadScorePicture(theme.Path().string(), "NOTE");
    EXPECT_EQ(p.source, PictureSource::kBuiltin) << c.what;
    EXPECT_EQ(p.picture.pixels, BuiltinSurface("NOTE").pixels) << c.what;
    EXPECT_FALSE(p.theme_problem.empty()) << c.what;
  }
  EXPECT_EQ(LoadScorePicture("", "music").picture.pixels, builtin.pixels);
}

TEST(ThemePictures, ButtonsComeAtTheRequestedSize) {
  test::TempDir theme;
  Surface two(2, 2, Rgb(0x00FF00));
  two.Set(1, 1, Rgb(0x0000FF));
  ASSERT_TRUE(WriteBmpFile(ThemePicturePath(theme.Path().string(), "B_PLAY"), two));
  LoadedPicture p = LoadButtonBitmap(theme.Path().string(), "B_PLAY", 40, 24);
  EXPECT_EQ(p.source, PictureSource::kTheme);
  ASSERT_EQ(p.picture.width, 40);
  EXPECT_EQ(p.picture.At(39, 23), Rgb(0x0000FF));
  EXPECT_EQ(p.picture.At(0, 0), Rgb(0x00FF00));
  p = LoadButtonBitmap(theme.Path().string(), "B_STOP", 40, 24);
  EXPECT_EQ(p.source, PictureSource::kBuiltin);
  EXPECT_EQ(p.picture.pixels, BuiltinSurface("B_STOP").pixels);
}

}  // namespace
}  // namespace zym
