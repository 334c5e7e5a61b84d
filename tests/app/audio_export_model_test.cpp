// The audio export dialog's model: the rates each format lists, a new format keeping what it
// can, the checks before OK, and the settings file's names of the formats.
#include <gtest/gtest.h>

#include "app/features/audio_export.h"
#include "core/song_file.h"
#include "support/song_fixtures.h"

namespace zym::app {
namespace {

TEST(AudioExportModel, EachFormatListsOnlyTheRatesItTakes) {
  struct Case {
    Container container;
    std::vector<int> rates;
  };
  // Whole vectors are compared, so order counts as well as content: a rate that is added, dropped
  // or moved fails, and the container's name in the output tells which case it was.
  for (const Case& c :
       {Case{Container::kWav, {44100, 48000, 96000}}, Case{Container::kFlac, {44100, 48000, 96000}},
        Case{Container::kOgg, {44100, 48000, 96000}}, Case{Container::kOpus, {48000}},
        Case{Container::kMp3, {44100, 48000}}})
    EXPECT_EQ(DialogRates(c.container), c.rates) << Info(c.container).name;
}

TEST(AudioExportModel, ANewFormatKeepsTheSampleAndRateItTakes) {
  auto song = zym::test::NewSong();
  ExportSettings settings;
  settings.container = Container::kWav;
  settings.sample = SampleType::kInt24;
  settings.rate = 96000;
  AudioExportModel model(settings, *song);

  model.SetContainer(Container::kFlac);
  EXPECT_EQ(model.draft.sample, SampleType::kInt24);
  EXPECT_EQ(model.draft.rate, 96000);
  // Both fields have to move here: the sample type becomes kEncoded, and 96000, which MP3 does not
  // list, drops to 48000, the closer of 44100 and 48000.
  model.SetContainer(Container::kMp3);
  EXPECT_EQ(model.draft.sample, SampleType::kEncoded);
  EXPECT_EQ(model.draft.rate, 48000) << "the nearest MP3 rate";
  // The rate is already 48000 at this point, so without this line the Opus check would pass even
  // if SetContainer left the rate alone.
  model.draft.rate = 44100;
  model.SetContainer(Container::kOpus);
  EXPECT_EQ(model.draft.rate, 48000);
  model.SetContainer(Container::kWav);
  EXPECT_EQ(model.draft.sample, SampleType::kInt16) << "the default once the type was lost";
  EXPECT_EQ(model.draft.rate, 48000);
}

TEST(AudioExportModel, ProblemsAreSaidBeforeOk) {
  auto song = zym::test::NewSong();
  ASSERT_TRUE(LoadSong(*song, zym::test::DemoSongPath()));
  AudioExportModel model(ExportSettings{}, *song);
  EXPECT_EQ(model.Problem(), "");
  // Both ends are tried: 0 and 1001 must each give a problem, and the later cases go back to 1 so
  // that the loop message cannot hide the one they look for.
  model.draft.loops = 0;
  EXPECT_NE(model.Problem().find("loops"), std::string::npos);
  model.draft.loops = 1001;
  EXPECT_NE(model.Problem(), "");
  model.draft.loops = 1;
  // Written straight into the draft, because SetContainer would move 44100 to 48000 and leave no
  // rate problem to report.
  model.draft.container = Container::kOpus;
  model.draft.sample = SampleType::kEncoded;
  model.draft.rate = 44100;
  EXPECT_EQ(model.Problem(), RateProblem(Container::kOpus));
  model.draft.rate = 48000;
  model.draft.fade_seconds = 500;  // longer than the demo
  EXPECT_EQ(model.Problem(), SettingsProblem(*song, model.draft));
  // Needed beside the comparison above, which two empty strings would also satisfy.
  EXPECT_NE(model.Problem(), "");
}

TEST(AudioExportModel, FormatKeysNameContainerAndSampleType) {
  for (const ContainerInfo& info : Containers())
    for (const SampleType sample : info.samples) {
      const std::string key = AudioFormatKey(info.container, sample);
      const auto back = AudioFormatFromKey(key);
      // Stops here on a key that cannot be read back, since the next lines dereference the result.
      ASSERT_TRUE(back) << key;
      EXPECT_EQ(back->first, info.container) << key;
      EXPECT_EQ(back->second, sample) << key;
    }
  EXPECT_EQ(AudioFormatKey(Container::kWav, SampleType::kFloat32), "wav32f");
  EXPECT_EQ(AudioFormatKey(Container::kOgg, SampleType::kEncoded), "ogg");
  EXPECT_EQ(AudioFormatFromKey("flac")->second, SampleType::kInt16);
  // Near misses: a sample type the container does not list, a width on an encoded format, the
  // wrong case, an unknown width and a trailing letter.
  for (const char* bad : {"", "flac32f", "ogg16", "WAV", "wav17", "aiff", "mp3x"})
    EXPECT_FALSE(AudioFormatFromKey(bad)) << bad;
}

}  // namespace
}  // namespace zym::app
