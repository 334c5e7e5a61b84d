#include "view/surface.h"

#include <gtest/gtest.h>

namespace zym {
namespace {

// A rectangle that reaches past the source's top-left corner copies only the part that
// exists, and that part lands where the whole rectangle placed it.
TEST(Blit, SourceRectanglePastTheCornerKeepsItsPlace) {
  Surface source(4, 4);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) source.Set(x, y, Rgb(static_cast<uint32_t>(0x10 * y + x + 1)));
  const uint32_t background = Rgb(0xABCDEF);
  Surface target(20, 20, background);

  Blit(target, 10, 10, source, {-2, -2, 2, 2});

  EXPECT_EQ(target.At(10, 10), background);
  EXPECT_EQ(target.At(11, 11), background);
  EXPECT_EQ(target.At(12, 12), source.At(0, 0));
  EXPECT_EQ(target.At(13, 13), source.At(1, 1));
  EXPECT_EQ(target.At(13, 12), source.At(1, 0));
  EXPECT_EQ(target.At(14, 14), background);
}

}  // namespace
}  // namespace zym
