// The software sound buffer: the start, stop and rewind rules the voices rely on, and the
// pan and volume laws.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sound/sound_buffer.h"

namespace zym {
namespace {

// A 4-sample buffer played at the output rate: one sample per frame, no interpolation.
struct Fixture {
  SampleData data{std::vector<uint8_t>{192, 160, 96, 64}, 48000};
  SoundBuffer b;
  Fixture() {
    b.Attach(&data);
    b.SetFrequency(48000);
  }
  std::vector<float> Left(int frames) {
    std::vector<float> out(2 * static_cast<size_t>(frames), 0.0f), left;
    b.Mix(out.data(), frames, 48000);
    for (int i = 0; i < frames; ++i) left.push_back(out[2 * static_cast<size_t>(i)]);
    return left;
  }
};

TEST(SoundBuffer, OncePlaysToTheEndThenRestartsAtTheFirstSample) {
  Fixture f;
  f.b.Play(PlayMode::kOnce);
  EXPECT_EQ(f.Left(6), (std::vector<float>{0.5f, 0.25f, -0.25f, -0.5f, 0, 0}));
  EXPECT_FALSE(f.b.Playing());
  EXPECT_EQ(f.b.Position(), 0u);
  f.b.Play(PlayMode::kOnce);
  EXPECT_EQ(f.Left(1)[0], 0.5f);
}

TEST(SoundBuffer, OnceStartOfALoopingBufferFinishesThePass) {
  Fixture f;
  f.b.Play(PlayMode::kLooping);
  EXPECT_EQ(f.Left(6), (std::vector<float>{0.5f, 0.25f, -0.25f, -0.5f, 0.5f, 0.25f}));
  f.b.Play(PlayMode::kOnce);  // keeps playing from sample 2
  EXPECT_EQ(f.Left(4), (std::vector<float>{-0.25f, -0.5f, 0, 0}));
  EXPECT_FALSE(f.b.Playing());
}

TEST(SoundBuffer, StopKeepsThePositionUntilRewound) {
  Fixture f;
  f.b.Play(PlayMode::kLooping);
  f.Left(3);
  f.b.Stop();
  EXPECT_FALSE(f.b.Playing());
  EXPECT_EQ(f.b.Position(), 3u);
  f.Left(400);  // what was sounding fades out; the buffer itself stays put
  EXPECT_FALSE(f.b.Sounding());
  EXPECT_EQ(f.b.Position(), 3u);
  f.b.Play(PlayMode::kLooping);
  EXPECT_EQ(f.Left(1)[0], -0.5f);
  f.b.Stop();
  f.Left(400);
  f.b.Rewind();
  f.b.Play(PlayMode::kOnce);
  EXPECT_EQ(f.Left(1)[0], 0.5f);
}

TEST(SoundBuffer, ResamplesThroughItsSamplesAndNotPastItsEnd) {
  Fixture f;
  f.b.SetFrequency(24000);  // half speed: every other frame lies between two samples
  f.b.Play(PlayMode::kLooping);
  const auto left = f.Left(8);
  EXPECT_EQ(left[0], 0.5f);
  EXPECT_EQ(left[2], 0.25f);
  EXPECT_EQ(left[4], -0.25f);
  EXPECT_EQ(left[6], -0.5f);
  // Between the last sample and the end the sound heads for silence, not back to the first
  // sample (a linear mix of the two would give 0).
  EXPECT_LT(left[7], -0.2f);
  f.b.SetFrequency(1);
  EXPECT_EQ(f.b.Frequency(), kMinFrequency);
  f.b.SetFrequency(1'000'000);
  EXPECT_EQ(f.b.Frequency(), kMaxFrequency);
}

TEST(SoundBuffer, PanAttenuatesTheOppositeChannelAndVolumeBoth) {
  SampleData data{std::vector<uint8_t>(64, 255), 48000};
  struct Case {
    int pan, volume;
    double left_db, right_db;
  };
  for (const Case c : {Case{-2560, 0, 0, -25.6}, Case{2560, 0, -25.6, 0}, Case{0, -440, -4.4, -4.4},
                       Case{-410, -2040, -20.4, -24.5}}) {
    SoundBuffer b;
    b.Attach(&data);
    b.SetPan(c.pan);
    b.SetVolume(c.volume);
    b.SetFrequency(48000);
    b.Play(PlayMode::kLooping);
    float out[2] = {0, 0};
    b.Mix(out, 1, 48000);
    const double full = 127.0 / 128.0;
    EXPECT_NEAR(20 * std::log10(out[0] / full), c.left_db, 0.01) << c.pan << " " << c.volume;
    EXPECT_NEAR(20 * std::log10(out[1] / full), c.right_db, 0.01) << c.pan << " " << c.volume;
  }
}

TEST(SoundBuffer, EmptyBufferIgnoresPlay) {
  SoundBuffer b;
  b.Play(PlayMode::kLooping);
  EXPECT_FALSE(b.Playing());
  float out[2] = {0, 0};
  b.Mix(out, 1, 48000);
  EXPECT_EQ(out[0], 0.0f);
}

}  // namespace
}  // namespace zym
