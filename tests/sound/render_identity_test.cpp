// The render's samples are pinned: every waveform octave and every drum, played through
// the keys at several output rates, hash to what they did when the voice tables were first
// made this way. A faster or lazier table build must not change a single sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/drum_names.h"
#include "sound_test_support.h"

namespace zym {
namespace {

using namespace zym::test;

// Song `part` of six: the melody tracks walk the keys on waveforms spread over the table
// (half of them pipi, some retuned), the drum tracks strike drums 8 * part .. 8 * part + 7.
std::unique_ptr<SongData> Tour(int part) {
  auto song = NewSong();
  song->info.wait = 30;
  song->info.loop_end = 48;
  for (int t = 0; t < 8; ++t) {
    song->Track(t).instrument = static_cast<uint8_t>((part * 8 + t) * 7 % 100);
    song->Track(t).pipi = static_cast<uint8_t>(t & 1);
    song->Track(t).freq = static_cast<uint16_t>(t == 3 ? 1400 : t == 5 ? 700 : 1000);
    for (int s = 0; s < 48; s += 3)
      AppendEvent(*song, t, s, (s * 2 + t * 12 + part * 5) % 96, 2, 150 + t * 10, (s + t) % 13);
  }
  for (int d = 0; d < 8; ++d) {
    song->Track(8 + d).instrument = static_cast<uint8_t>((part * 8 + d) % kDrumCount);
    for (int s = d; s < 48; s += 4) AppendEvent(*song, 8 + d, s, (s * 5 + d * 11) % 96, 1);
  }
  return song;
}

uint64_t Fnv1a(const std::vector<int16_t>& samples) {
  uint64_t h = 14695981039346656037ull;
  for (const int16_t s : samples) {
    for (const int shift : {0, 8}) {
      h ^= static_cast<uint8_t>(static_cast<uint16_t>(s) >> shift);
      h *= 1099511628211ull;
    }
  }
  return h;
}

uint64_t RenderHash(int rate) {
  uint64_t h = 0;
  for (int part = 0; part < 6; ++part) {
    auto song = Tour(part);
    auto engine = EngineFor(*song, rate);
    engine->StartSequencer(*song, song->info.wait);
    const int frames = rate * 48 * 30 / 1000;
    std::vector<int16_t> out(2 * static_cast<size_t>(frames));
    engine->RenderS16(out.data(), frames);
    h = h * 31 + Fnv1a(out);
  }
  return h;
}

TEST(RenderIdentity, EveryVoiceRendersTheSamplesItAlwaysDid) {
  const struct {
    int rate;
    uint64_t hash;
  } cases[] = {
      {22050, 12716254168551331840ull},
      {44100, 6549283960940394411ull},
      {48000, 17955229338295363330ull},
      {96000, 1419299832785921892ull},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    EXPECT_EQ(RenderHash(c.rate), c.hash);
  }
}

std::vector<int16_t> Play(SoundEngine& engine, const SongData& song, int frames) {
  std::vector<int16_t> out(2 * static_cast<size_t>(frames));
  engine.StartSequencer(song, song.info.wait);
  engine.RenderS16(out.data(), frames);
  engine.StopSequencer();
  return out;
}

TEST(DeferredVoices, BuildWhenASoundNeedsThemAndSoundAsIfBuiltAtOnce) {
  auto song = Tour(2);
  auto direct = EngineFor(*song);
  SoundEngine deferred(kRate);
  deferred.LoadWaveTable();
  deferred.DeferVoiceBuilds(true);
  deferred.RebuildAllVoices(*Tour(4));  // replaced before anything sounds
  deferred.RebuildAllVoices(*song);
  deferred.SetPlayPosition(*song, 0);
  EXPECT_EQ(Play(deferred, *song, 9600), Play(*direct, *song, 9600));
  EXPECT_FALSE(deferred.BuildPendingVoices()) << "Play built what waited";

  // A changed voice waits again, and a piano note builds it.
  EXPECT_TRUE(deferred.MakeMelodyVoice(0, 77, 0));
  EXPECT_TRUE(direct->MakeMelodyVoice(0, 77, 0));
  for (SoundEngine* e : {&deferred, direct.get()}) e->PianoNoteOn(50, 0, 1000, 0);
  std::vector<int16_t> a(9600), b(9600);
  deferred.RenderS16(a.data(), 4800);
  direct->RenderS16(b.data(), 4800);
  EXPECT_EQ(a, b);
  EXPECT_GT(*std::max_element(a.begin(), a.end()), 0);
  EXPECT_FALSE(deferred.BuildPendingVoices());
}

TEST(DeferredVoices, OnlyTracksWithEventsAreBuiltForPlay) {
  auto song = NewSong();
  song->info.wait = 30;
  song->info.loop_end = 8;
  AppendEvent(*song, 2, 0, 40, 4);
  SoundEngine engine(kRate);
  engine.LoadWaveTable();
  engine.DeferVoiceBuilds(true);
  engine.RebuildAllVoices(*song);
  engine.StartSequencer(*song, song->info.wait);
  engine.StopSequencer();
  // Track 3 (a melody track without notes) and every drum still wait; a piano note builds one.
  engine.PianoNoteOn(40, 3, 1000, 0);
  std::vector<int16_t> out(2 * 4800);
  engine.RenderS16(out.data(), 4800);
  EXPECT_GT(*std::max_element(out.begin(), out.end()), 0) << "the note found no voice";
  EXPECT_TRUE(engine.BuildPendingVoices()) << "the drums waited";
  EXPECT_FALSE(engine.BuildPendingVoices());
}

TEST(DeferredVoices, RefuseWhatABuildAtOnceRefuses) {
  SoundEngine deferred(kRate), direct(kRate);
  deferred.DeferVoiceBuilds(true);
  for (SoundEngine* e : {&deferred, &direct}) e->LoadWaveTable();
  const struct {
    int track, waveform;
  } melody[] = {{0, 0}, {7, 99}, {0, 100}, {8, 1}, {-1, 1}, {3, -1}};
  for (const auto& c : melody)
    EXPECT_EQ(deferred.MakeMelodyVoice(c.track, c.waveform, 0),
              direct.MakeMelodyVoice(c.track, c.waveform, 0))
        << c.track << " " << c.waveform;
  for (const int instrument : {0, 1, 41, 42, 200})
    EXPECT_EQ(deferred.RebuildDrumVoice(3, instrument), direct.RebuildDrumVoice(3, instrument))
        << instrument;
  for (const char* name : {"BASS1", "no such drum", ""})
    EXPECT_EQ(deferred.LoadDrumVoice(name, 2), direct.LoadDrumVoice(name, 2)) << name;
}

}  // namespace
}  // namespace zym
