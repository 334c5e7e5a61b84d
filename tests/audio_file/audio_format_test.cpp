// The table of file types: names, extensions and the rates and samples each takes, as the
// command line and the editor's list use them.
#include "audio_file/audio_format.h"

#include <gtest/gtest.h>

namespace zym {
namespace {

// The paths show how the type is found: the last extension of the file name decides, in either
// case, so "a/b.c/OUT.FLAC" is FLAC while "x.wav.txt" has no type. A bare "wav", the hidden name
// ".wav", a dot in a folder's name and a trailing dot give nullopt.
TEST(AudioFormat, TheExtensionNamesTheType) {
  struct Case {
    const char* path;
    std::optional<Container> container;
  };
  const Case cases[] = {
      {"out.wav", Container::kWav},
      {"a/b.c/OUT.FLAC", Container::kFlac},
      {"x.ogg", Container::kOgg},
      {"x.opus", Container::kOpus},
      {"x.Mp3", Container::kMp3},
      {"x.wav.txt", std::nullopt},
      {"wav", std::nullopt},
      {".wav", std::nullopt},
      {"folder.wav/name", std::nullopt},
      {"x.", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ContainerForPath(c.path), c.container);
  }
  // Each row of the table must be found again by its own name and by its own extension, so a row
  // added without a working lookup fails here.
  for (const ContainerInfo& info : Containers()) {
    EXPECT_EQ(ContainerForName(info.name), info.container);
    EXPECT_EQ(ContainerForPath(std::string("song") + std::string(info.extension)), info.container);
  }
}

TEST(AudioFormat, EachTypeTakesItsOwnRatesAndSamples) {
  // The rates are samples from both sides of each limit, but `samples` is the complete list for
  // the type, in the table's order.
  struct Case {
    Container container;
    std::vector<int> takes, refuses;
    std::vector<SampleType> samples;
  };
  const Case cases[] = {
      {Container::kWav,
       {8000, 44100, 48000, 96000, 192000},
       {7999, 192001},
       {SampleType::kInt16, SampleType::kInt24, SampleType::kFloat32}},
      {Container::kFlac,
       {8000, 44100, 192000},
       {7999, 192001},
       {SampleType::kInt16, SampleType::kInt24}},
      {Container::kOgg, {8000, 48000, 96000}, {192001}, {SampleType::kEncoded}},
      {Container::kOpus, {48000}, {8000, 44100, 96000}, {SampleType::kEncoded}},
      {Container::kMp3, {8000, 22050, 44100, 48000}, {9000, 88200, 96000}, {SampleType::kEncoded}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Info(c.container).name));
    for (const int r : c.takes) EXPECT_TRUE(TakesRate(c.container, r)) << r;
    for (const int r : c.refuses) EXPECT_FALSE(TakesRate(c.container, r)) << r;
    // A list offers only rates the type takes, 48000 among them.
    const std::vector<int> offered = OfferedRates(c.container);
    EXPECT_FALSE(offered.empty());
    for (const int r : offered) EXPECT_TRUE(TakesRate(c.container, r)) << r;
    EXPECT_NE(std::find(offered.begin(), offered.end(), 48000), offered.end());
    // Asking for all four sample types catches one accepted by mistake as well as one missing.
    for (const SampleType s :
         {SampleType::kInt16, SampleType::kInt24, SampleType::kFloat32, SampleType::kEncoded}) {
      const bool listed = std::find(c.samples.begin(), c.samples.end(), s) != c.samples.end();
      EXPECT_EQ(TakesSample(c.container, s), listed) << SampleName(s);
    }
    // Order matters here: the writer's tests open each file with the first listed sample type.
    EXPECT_EQ(Info(c.container).samples.front(), c.samples.front());
  }
  EXPECT_EQ(OfferedRates(Container::kOpus), std::vector<int>{48000});
  for (const char* bits : {"16", "24", "32f"}) EXPECT_EQ(SampleName(*SampleForName(bits)), bits);
  // The 32-bit type is float and is spelt "32f", so a bare "32" is refused.
  EXPECT_FALSE(SampleForName("32"));
  EXPECT_FALSE(SampleForName("8"));
}

}  // namespace
}  // namespace zym
