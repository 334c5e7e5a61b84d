// The built-in pictures: every name at its size, and the colours the score relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/builtin_pictures.h"

namespace zym {
namespace {

TEST(BuiltinPictures, EveryNamedPictureHasItsSize) {
  struct Size {
    const char* name;
    int32_t w, h;
  };
  std::vector<std::string> names;
  names.reserve(16);
  std::vector<Size> sizes = {
      {"MUSIC", 272, 144},      {"NOTE", 64, 384},        {"NUMBER", 80, 24},
      {"PAN", 112, 160},        {"B_HEAD", 24, 24},       {"B_LEFT", 24, 24},
      {"B_LEFTSTEP", 24, 24},   {"B_RIGHTSTEP", 24, 24},  {"B_RIGHT", 24, 24},
      {"B_PLAY", 40, 24},       {"B_STOP", 40, 24},       {"B_SOLO", 31, 17},
      {"B_LOUPE_PLUS", 24, 24}, {"B_LOUPE_MINUS", 24, 24}};
  for (char t : std::string("12345678QWERTYUI")) names.push_back(std::string("B_TRACK_") + t);
  for (const std::string& n : names) sizes.push_back({n.c_str(), 14, 21});
  for (const Size& s : sizes) {
    const BuiltinPicture* p = FindBuiltinPicture(s.name);
    ASSERT_NE(p, nullptr) << s.name;
    EXPECT_EQ(p->width, s.w) << s.name;
    EXPECT_EQ(p->height, s.h) << s.name;
  }
  EXPECT_NE(FindBuiltinPicture("b_play"), nullptr);
  EXPECT_EQ(FindBuiltinPicture("B_PLAYX"), nullptr);
  EXPECT_NE(FindBuiltinPicture(kIconName), nullptr);
}

TEST(BuiltinPictures, KeyboardAndRowColours) {
  const Surface music = BuiltinSurface("MUSIC");
  // Row block 0 is pitch 11 (B, white), block 1 pitch 10 (A#, black), block 11 pitch 0 (C).
  EXPECT_EQ(music.At(10, 5), Rgb(0xFFFFF7));
  EXPECT_EQ(music.At(10, 12 + 5), Rgb(0x072442));
  EXPECT_EQ(music.At(50, 12 + 3), Rgb(0xFFFFF7));  // the white key beyond the black one
  EXPECT_EQ(music.At(70, 5), Rgb(0x2E3838));
  EXPECT_EQ(music.At(70, 12 + 5), Rgb(0x1F2425));
  EXPECT_EQ(music.At(70, 11), Rgb(0x222B32));
  EXPECT_EQ(music.At(64, 40), Rgb(0x7E9F77));
  EXPECT_EQ(music.At(112 + 10, 132 + 5), Rgb(0xFA9ED8));  // pink C
  EXPECT_EQ(music.At(112 + 10, 120 + 5), Rgb(0xFA9ED8));  // pink C#
  EXPECT_EQ(music.At(208 + 10, 132 + 5), Rgb(0xFFF0DB));  // orange C
  EXPECT_EQ(music.At(176, 5), Rgb(0xA24158));             // the glow starts red
  const Surface note = BuiltinSurface("NOTE");
  EXPECT_EQ(note.At(60, 100), Rgb(0x004C00));
  EXPECT_EQ(note.At(40, 4 * 1 + 1), Rgb(0xFF2549));       // bright tail, colour 1
  EXPECT_EQ(note.At(40, 32 + 4 * 0 + 1), Rgb(0x1A17CD));  // dark tail, colour 0
}

}  // namespace
}  // namespace zym
