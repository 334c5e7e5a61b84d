// zymbala-cli score and export-assets, end to end: the PNG holds exactly what DrawScore draws.
#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/song_file.h"
#include "render_fixture.h"
#include "view/bmp.h"
#include "view/builtin_pictures.h"

namespace zym::test {
namespace {

int RunCli(const std::string& args) {
  const int status = std::system((std::string(ZYM_CLI) + " " + args + " 2>/dev/null").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ReadPng(const std::string& path, Surface& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_BGRA;  // memory order of 0xAARRGGBB on little-endian machines
  out = Surface(static_cast<int32_t>(image.width), static_cast<int32_t>(image.height));
  return !out.Empty() && png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr);
}

TEST_F(RenderTest, ScoreCommandDrawsTheDemoAsTheRendererDoes) {
  TempDir dir;
  const std::string png = dir.File("demo.png");
  ASSERT_EQ(RunCli("score " + DemoSongPath() + " -o " + png +
                   " --size 700x560 --step 20 --row 40 --zoom 10 --track 2"),
            0);
  Surface written;
  ASSERT_TRUE(ReadPng(png, written));
  ASSERT_EQ(written.width, 700);
  ASSERT_EQ(written.height, 560);

  ASSERT_TRUE(LoadSong(*song, DemoSongPath()).ok);
  song->current_track = 1;
  renderer.BringTrackToFront(1);
  view.row_offset = 40;
  view.left_step = 20;
  Draw(10, 700, 560);
  Surface expected(700, 560);
  renderer.PaintScore(expected);
  EXPECT_EQ(written.pixels, expected.pixels);
}

TEST(ScoreCommand, RefusesBadArguments) {
  TempDir dir;
  const std::string out = " -o " + dir.File("x.png");
  EXPECT_EQ(RunCli("score " + DemoSongPath()), 2);
  EXPECT_EQ(RunCli("score " + DemoSongPath() + out + " --zoom 3"), 2);
  EXPECT_EQ(RunCli("score " + DemoSongPath() + out + " --size 10y10"), 2);
  EXPECT_EQ(RunCli("score " + DemoSongPath() + out + " --track 9"), 2);
  EXPECT_EQ(RunCli("score " + dir.File("missing.zym") + out), 1);
}

TEST(ExportAssets, WritesEveryPictureAsABitmap) {
  TempDir dir;
  ASSERT_EQ(RunCli("export-assets " + dir.Path().string()), 0);
  for (const BuiltinPicture& p : BuiltinPictures()) {
    Surface read;
    ASSERT_TRUE(ReadBmpFile(dir.File(std::string(p.name) + ".pbm"), read).ok) << p.name;
    EXPECT_EQ(read.pixels, BuiltinSurface(p.name).pixels) << p.name;
  }
}

}  // namespace
}  // namespace zym::test
