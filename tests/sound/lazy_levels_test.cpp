// Band-limited levels built only where a render's notes reach: the same samples where they
// reach, far less work and memory, and a sound outside them never reads a level left unbuilt.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/drum_names.h"
#include "sound/sound_buffer.h"
#include "sound/voice_bank.h"
#include "sound_test_support.h"

namespace zym {
namespace {

using namespace zym::test;

std::vector<uint8_t> Saw(size_t n) {
  std::vector<uint8_t> cycle(n);
  for (size_t i = 0; i < n; ++i) cycle[i] = static_cast<uint8_t>(i * 256 / n);
  return cycle;
}

std::vector<uint8_t> Noise(size_t n) {
  std::vector<uint8_t> bytes(n);
  uint32_t x = 12345;
  for (uint8_t& b : bytes) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
  return bytes;
}

// What `data` plays at `hz` for `frames` frames into 48 kHz.
std::vector<float> Play(const SampleData& data, int32_t hz, int frames, PlayMode mode) {
  SoundBuffer b;
  b.Attach(&data);
  b.SetFrequency(hz);
  b.Play(mode);
  std::vector<float> out(2 * static_cast<size_t>(frames), 0.0f);
  b.Mix(out.data(), frames, 48000);
  return out;
}

LevelMask Only(size_t level) {
  return LevelMask{1} << level;
}

TEST(LazyLevels, ABuiltLevelIsTheOneTheFullBuildMakes) {
  const auto cycle = Saw(128);
  const auto full = BuildCycleLevels(cycle, 48000, 2000, 60000);
  const size_t at = full->LevelFor(30000, 48000);
  const auto lazy =
      BuildCycleLevels(cycle, 48000, 2000, 60000, [&](const SampleLevels&) { return Only(at); });
  ASSERT_EQ(lazy->levels.size(), full->levels.size());
  EXPECT_EQ(BuiltLevels(*lazy), Only(at));
  EXPECT_EQ(lazy->levels[at].cells, full->levels[at].cells);
  EXPECT_LT(lazy->Bytes(), full->Bytes());
  const SampleData a(full, 128, 22050), b(lazy, 128, 22050);
  EXPECT_EQ(Play(a, 30000, 500, PlayMode::kLooping), Play(b, 30000, 500, PlayMode::kLooping));

  const auto drum = Noise(3000);
  const auto whole = BuildOneShotLevels(drum, 48000, 76100);
  const size_t fast = whole->LevelFor(70000, 48000);
  ASSERT_GT(fast, 0u);
  const auto one =
      BuildOneShotLevels(drum, 48000, 76100, [&](const SampleLevels&) { return Only(fast); });
  EXPECT_EQ(one->levels[fast].cells, whole->levels[fast].cells);
  EXPECT_TRUE(one->levels[0].cells.empty());
  const SampleData c(whole, 3000, 22050), d(one, 3000, 22050);
  EXPECT_EQ(Play(c, 70000, 800, PlayMode::kOnce), Play(d, 70000, 800, PlayMode::kOnce));
}

TEST(LazyLevels, ASoundOutsideTheBuiltLevelsPlaysTheNearestOrNothing) {
  const auto cycle = Saw(64);
  const auto plan =
      BuildCycleLevels(cycle, 48000, 2000, 60000, [](const SampleLevels&) { return LevelMask{0}; });
  const size_t high = plan->LevelFor(4000, 48000), low = plan->LevelFor(50000, 48000);
  ASSERT_GT(high, low);
  // Only the duller level is built: a slow note plays it instead of empty cells.
  const auto dull =
      BuildCycleLevels(cycle, 48000, 2000, 60000, [&](const SampleLevels&) { return Only(low); });
  EXPECT_EQ(dull->BuiltLevelFor(4000, 48000), &dull->levels[low]);
  const SampleData some(dull, 64, 22050);
  const auto out = Play(some, 4000, 400, PlayMode::kLooping);
  EXPECT_NE(out, std::vector<float>(out.size(), 0.0f));
  // Nothing built: silent, and the buffer stops rather than reading anything.
  const SampleData none(plan, 64, 22050);
  EXPECT_EQ(plan->BuiltLevelFor(4000, 48000), nullptr);
  SoundBuffer b;
  b.Attach(&none);
  b.SetFrequency(4000);
  b.Play(PlayMode::kLooping);
  std::vector<float> silent(800, 0.0f);
  b.Mix(silent.data(), 400, 48000);
  EXPECT_EQ(silent, std::vector<float>(800, 0.0f));
  EXPECT_FALSE(b.Playing());
}

TEST(LazyLevels, ATrackUsesOnlyItsOwnOctavesAndKeys) {
  auto song = NewSong();
  song->Track(0).freq = 1200;
  AppendEvent(*song, 0, 0, 30, 1);  // octave 2
  AppendEvent(*song, 0, 1, 33, 1);
  AppendEvent(*song, 8, 0, 40, 1);
  AppendEvent(*song, 8, 2, 20, 1);
  const VoiceUse melody = UseOfTrack(*song, 0);
  for (int o = 0; o < kOctaves; ++o) EXPECT_EQ(melody.used[static_cast<size_t>(o)], o == 2) << o;
  EXPECT_EQ(melody.hz[2][0], MelodyFrequency(2, 0, 1200));
  EXPECT_EQ(melody.hz[2][1], MelodyFrequency(2, 11, 1200));
  const VoiceUse drum = UseOfTrack(*song, 8);
  EXPECT_TRUE(drum.used[0]);
  EXPECT_EQ(drum.hz[0][0], DrumFrequency(20));
  EXPECT_EQ(drum.hz[0][1], DrumFrequency(40));
  EXPECT_FALSE(UseOfTrack(*song, 1).used[0]);

  // The bank for that use holds far less than the whole one, and more once a wider use asks.
  // Banks share what they build, so the narrowest goes first, at a rate no other test uses.
  WaveTable waves;
  ASSERT_TRUE(waves.LoadWaveTable());
  constexpr int kRate = 47000;
  VoiceBank lazy(kRate), more(kRate), whole(kRate);
  ASSERT_TRUE(lazy.MakeMelodyVoice(waves, 0, 41, 0, &melody));
  // Every octave stays a voice, so that the note rules see the same buffers.
  for (const auto& d : lazy.Data().melody[0]) EXPECT_NE(d, nullptr);
  EXPECT_EQ(BuiltLevels(*lazy.Data().melody[0][5]->levels), 0u);
  VoiceUse wider = melody;
  wider.used[5] = true;
  wider.hz[5] = {MelodyFrequency(5, 0, 1200), MelodyFrequency(5, 11, 1200)};
  ASSERT_TRUE(more.MakeMelodyVoice(waves, 0, 41, 0, &wider));
  EXPECT_GT(more.SampleBytes(), lazy.SampleBytes());
  EXPECT_NE(BuiltLevels(*more.Data().melody[0][5]->levels), 0u);
  ASSERT_TRUE(whole.MakeMelodyVoice(waves, 0, 41, 0));
  EXPECT_LT(more.SampleBytes() * 4, whole.SampleBytes());
  // The narrow bank keeps what it was given, whatever was built since.
  EXPECT_EQ(BuiltLevels(*lazy.Data().melody[0][5]->levels), 0u);
}

}  // namespace
}  // namespace zym
