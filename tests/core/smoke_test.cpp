/*
 * Builds a new song and expects 4096 free records on track 0.
 */
#include <gtest/gtest.h>

#include "support/song_fixtures.h"

TEST(Smoke, NewSongIsEmpty) {
  auto song = zym::test::NewSong();
  EXPECT_EQ(zym::CountPoolUsage(*song, 0).free, 4096);
}
