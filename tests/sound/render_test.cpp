// Offline renders measured sample by sample: pitch, onsets, note ends, pan, volume, mute
// and drums.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/song_file.h"
#include "sound/offline_render.h"
#include "sound_test_support.h"

namespace zym {
namespace {

using namespace zym::test;

// One note of `key` on track 0 with waveform 0 (a sine), played for `frames`.
std::vector<float> RenderNote(int key, int freq, int frames, int volume = 200, int pan = 6) {
  auto song = NewSong();
  song->Track(0).instrument = 0;
  song->Track(0).freq = static_cast<uint16_t>(freq);
  AppendEvent(*song, 0, 0, key, 255, volume, pan);
  auto engine = EngineFor(*song);
  engine->StartSequencer(*song, song->info.wait);
  return RenderFrames(*engine, frames);
}

TEST(RenderPitch, KeysSoundAtTheirTableFrequencies) {
  struct Case {
    int key, freq;
    double hz;
  };
  // The freq offset adds to the playback rate: (1100 - 1000) / 8 Hz on octave 7's 8-sample
  // cycle. Key 95 is B8: 63,217 Hz over 8 samples.
  for (const Case c :
       {Case{45, 1000, 440.0}, Case{0, 1000, 32.70}, Case{57, 1000, 880.0}, Case{93, 1000, 7040.0},
        Case{93, 1100, (7040.0 * 8 + 100) / 8}, Case{95, 1000, 63217.0 / 8}}) {
    const auto s = RenderNote(c.key, c.freq, kRate);
    EXPECT_NEAR(MeasuredFrequency(s, 1000, Frames(s), kRate), c.hz, c.hz * 0.002)
        << "key " << c.key << " freq " << c.freq;
  }
}

TEST(RenderOnsets, NotesStartOnTheFirstSampleOfTheirStep) {
  // 7 ms at 44.1 kHz is 308.7 samples: the fraction must be carried, not rounded per step.
  constexpr int kRate44 = 44100, kWait = 7;
  auto song = NewSong();
  song->info.wait = kWait;
  song->Track(0).instrument = 0;
  const int steps[] = {3, 10, 101, 333};
  for (int s : steps) AppendEvent(*song, 0, s, 81, 1);
  auto engine = EngineFor(*song, kRate44);
  engine->StartSequencer(*song, kWait);
  const auto out = RenderFrames(*engine, static_cast<int>(StepFrame(340, kWait, kRate44)));
  size_t from = 0;
  for (int s : steps) {
    // Heard after the master limiter's look-ahead.
    const size_t onset = StepFrame(s, kWait, kRate44) + static_cast<size_t>(engine->OutputDelay());
    // A sine starts on the centre line: its first sample is 0, the next is not.
    EXPECT_EQ(FirstSound(out, from), onset + 1) << "step " << s;
    // Far enough on that the note has ended: the next sound found must be the next note.
    from = onset + 400;
  }
}

TEST(RenderNoteEnd, NormalNoteFinishesItsCycleWithoutAClick) {
  auto song = NewSong();
  song->Track(0).instrument = 0;
  AppendEvent(*song, 0, 0, 33, 1);  // 220 Hz, a 256-sample cycle at 56,320 / 2 Hz
  auto engine = EngineFor(*song);
  engine->StartSequencer(*song, song->info.wait);
  const auto out = RenderFrames(*engine, kRate / 2);
  const size_t step_end =
      StepFrame(1, song->info.wait) + static_cast<size_t>(engine->OutputDelay());
  const size_t last = LastSound(out, Frames(out));
  const double cycle = kRate / 220.0;
  EXPECT_GT(last, step_end);
  EXPECT_LE(last, step_end + static_cast<size_t>(cycle) + 2);
  EXPECT_LT(std::abs(Channel(out, last - 1, 0)), 0.03f) << "the note ends near the centre line";
}

TEST(RenderBalance, PanAndVolumeFollowTheDeviceLaws) {
  const double full = 127.0 / 128.0 / std::sqrt(2.0) * kMixGain;  // rms of a full-scale sine
  const auto centre = RenderNote(45, 1000, kRate / 4, 200, 6);
  EXPECT_NEAR(20 * std::log10(Rms(centre, 2000, Frames(centre), 0) / full), -4.4, 0.05);
  const auto left = RenderNote(45, 1000, kRate / 4, 254, 0);
  const double l = Rms(left, 2000, Frames(left), 0), r = Rms(left, 2000, Frames(left), 1);
  EXPECT_NEAR(20 * std::log10(l / full), -0.08, 0.05);
  EXPECT_NEAR(20 * std::log10(r / l), -25.6, 0.05);
}

TEST(RenderMute, MutedTrackStartsNoNote) {
  auto song = NewSong();
  AppendEvent(*song, 0, 0, 45, 4);
  AppendEvent(*song, 8, 0, 27, 1);
  song->muted[0] = 1;
  song->muted[8] = 1;
  auto engine = EngineFor(*song);
  engine->StartSequencer(*song, song->info.wait);
  const auto out = RenderFrames(*engine, kRate / 4);
  EXPECT_EQ(FirstSound(out), Frames(out));
}

TEST(RenderDrums, KeyTwentySevenPlaysNearlyAtTheDrumsOwnSpeed) {
  auto song = NewSong();
  song->Track(8).instrument = 0;  // Bass01
  AppendEvent(*song, 8, 0, 27, 1);
  song->Track(9).instrument = 200;  // no such drum: the track stays silent
  AppendEvent(*song, 9, 40, 27, 1);
  auto engine = EngineFor(*song);
  engine->StartSequencer(*song, song->info.wait);
  const auto out = RenderFrames(*engine, kRate * 2);
  const auto bass = FindDrumSample("Bass01");
  ASSERT_TRUE(bass);
  const double expected = bass->byte_count / 21700.0 * kRate;
  const double heard = static_cast<double>(LastSound(out, Frames(out)) - FirstSound(out));
  EXPECT_NEAR(heard, expected, expected * 0.02);
  EXPECT_LT(LastSound(out, Frames(out)), StepFrame(40, song->info.wait))
      << "the track without a drum sounds";
}

TEST(RenderSong, DemoSoundsLikeMusicWithoutClipping) {
  auto song = NewSong();
  ASSERT_TRUE(LoadSong(*song, DemoSongPath()).ok);
  std::vector<int16_t> all;
  const uint64_t frames = RenderSong(
      *song, {}, [&](std::span<const int16_t> b) { all.insert(all.end(), b.begin(), b.end()); });
  ASSERT_EQ(all.size(), 2 * frames);
  const uint64_t loop = StepFrame(song->info.loop_end, song->info.wait);
  EXPECT_GE(frames, loop);
  EXPECT_LT(frames, loop + 3 * kRate + 4096);
  int peak = 0;
  double sum = 0;
  for (int16_t v : all) {
    peak = std::max(peak, std::abs(int{v}));
    sum += static_cast<double>(v) * v;
  }
  EXPECT_LT(peak, 32767) << "clipped";
  EXPECT_GT(std::sqrt(sum / static_cast<double>(all.size())), 32767 * 0.05) << "too quiet";
  EXPECT_EQ(RenderedSteps(song->info, 2),
            static_cast<uint64_t>(2 * song->info.loop_end - song->info.loop_start));
}

TEST(RenderSong, LengthOfADamagedHeaderSaturatesInsteadOfWrapping) {
  SongInfo info;
  info.wait = 7;
  info.loop_start = 0;
  info.loop_end = 100;
  EXPECT_EQ(RenderedFrames(info, {.loops = 1, .rate = 44100}), 100u * 7 * 44100 / 1000);
  info.wait = 65535;
  info.loop_start = std::numeric_limits<int32_t>::min();
  info.loop_end = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(RenderedFrames(info, {.loops = 1000, .rate = 192000}),
            std::numeric_limits<uint64_t>::max());
}

}  // namespace
}  // namespace zym
