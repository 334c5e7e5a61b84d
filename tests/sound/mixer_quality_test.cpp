// What the mixer makes of the voice buffers, measured on renders: no aliasing from short
// buffers played fast, brightness that follows the buffers across octaves, one-shots that
// end and restart without a click, ramped volume and pan, and a master stage that never
// clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/song_file.h"
#include "sound/offline_render.h"
#include "sound/voice_bank.h"

#include "sound/limiter.h"
#include "sound_test_support.h"
#include "spectrum.h"

#include <numbers>

namespace zym {
namespace {

using namespace zym::test;

constexpr size_t kWindow = 16384;

// The left channel of a steady normal note of `waveform` at `key`, well after its start.
std::vector<double> SteadyNote(int rate, int waveform, int key, int freq = 1000) {
  SoundEngine engine(rate);
  engine.LoadWaveTable();
  engine.MakeMelodyVoice(0, waveform, 0);
  engine.LiveVoices().StartNormalNote(key, 0, freq);
  const auto out = RenderFrames(engine, static_cast<int>(2048 + kWindow));
  std::vector<double> x(kWindow);
  for (size_t i = 0; i < kWindow; ++i) x[i] = Channel(out, 2048 + i, 0);
  return x;
}

double Fundamental(int key, int freq = 1000) {
  const int o = key / 12;
  return MelodyFrequency(o, key % 12, freq) /
         static_cast<double>(kOctaveTable[static_cast<size_t>(o)].cycle_length);
}

TEST(MixerAlias, EveryWaveformStaysCleanAtHighKeys) {
  for (int rate : {48000, 44100}) {
    for (int key : {60, 84, 95}) {
      double worst = 1e9;
      int worst_wave = -1;
      for (int w = 0; w < kWaveformCount; ++w) {
        const auto s = SplitHarmonics(SteadyNote(rate, w, key), Fundamental(key), rate);
        if (s.AliasDb() < worst) {
          worst = s.AliasDb();
          worst_wave = w;
        }
      }
      EXPECT_GE(worst, key <= 84 ? 60.0 : 50.0) << rate << " key " << key << " wave " << worst_wave;
    }
  }
}

// The brightest the buffer could sound: its own harmonics that fit below Nyquist.
double IdealCentroid(const WaveTable& table, int waveform, int key, int rate) {
  const int o = key / 12;
  const auto bytes = MelodyBufferBytes(table.Waveform(waveform), o, false);
  const size_t n = bytes.size();
  const double f0 = Fundamental(key);
  double num = 0, den = 0;
  for (size_t k = 1; k <= n / 2 && static_cast<double>(k) * f0 < rate / 2.0; ++k) {
    double re = 0, im = 0;
    for (size_t i = 0; i < n; ++i) {
      const double a = 2 * std::numbers::pi * static_cast<double>(k * i) / static_cast<double>(n);
      re += (bytes[i] - 128.0) * std::cos(a);
      im += (bytes[i] - 128.0) * std::sin(a);
    }
    const double p = (re * re + im * im) * (2 * k == n ? 0.25 : 1.0);
    num += static_cast<double>(k) * p;
    den += p;
  }
  return num / den;
}

TEST(MixerSweep, BrightnessFollowsTheBuffersAcrossEveryKey) {
  WaveTable table;
  ASSERT_TRUE(table.LoadWaveTable());
  // Brightness jumps at octave boundaries only as far as the buffers' lengths make it: each
  // key sounds within a few percent of what its buffer holds below Nyquist.
  for (int w : {1, 2, 5, 50, 82}) {
    for (int key = 0; key < 96; ++key) {
      const auto s = SplitHarmonics(SteadyNote(kRate, w, key), Fundamental(key), kRate);
      const double ideal = IdealCentroid(table, w, key, kRate);
      EXPECT_NEAR(s.Centroid() / ideal, 1.0, 0.06) << "wave " << w << " key " << key;
    }
  }
}

// Frames of `drum` struck at key 27 with volume 254, then, `again` frames later (if not 0),
// struck once more; long enough for the sound to end.
std::vector<float> DrumHits(const char* drum, int again, int frames) {
  SoundEngine engine(kRate);
  engine.LoadDrumVoice(drum, 0);
  Voices& v = engine.LiveVoices();
  v.StrikeDrum(27, 0);
  v.SetDrumVolume(254, 0);
  std::vector<float> out = RenderFrames(engine, again > 0 ? again : frames);
  if (again > 0) {
    v.StrikeDrum(27, 0);
    const auto rest = RenderFrames(engine, frames - again);
    out.insert(out.end(), rest.begin(), rest.end());
  }
  return out;
}

float LargestStep(const std::vector<float>& s, size_t from, size_t to) {
  float step = 0;
  for (size_t i = std::max<size_t>(from, 1); i < to; ++i)
    step = std::max(step, std::abs(Channel(s, i, 0) - Channel(s, i - 1, 0)));
  return step;
}

TEST(MixerOneShots, DrumsEndAtTheirLastSampleAndRestartWithoutAStep) {
  for (const char* drum : {"Bass01", "Snare01", "Tom02", "HiOpen", "Crash"}) {
    const auto sample = FindDrumSample(drum);
    ASSERT_TRUE(sample);
    const int length = static_cast<int>(static_cast<double>(sample->byte_count) * kRate / 21700);
    const auto once = DrumHits(drum, 0, length + 4800);
    const float own = LargestStep(once, 0, Frames(once));
    // The end: the sound dies away into silence, with no ramp towards the first sample.
    const size_t end = LastSound(once, Frames(once));
    EXPECT_NEAR(static_cast<double>(end), length + 96, 200) << drum;
    EXPECT_LT(std::abs(Channel(once, end - 1, 0)), 0.002f) << drum << " ends with a step";
    // Struck again while ringing loudest, after its attack.
    size_t loudest = 2400;
    for (size_t i = 2400; i < std::min<size_t>(Frames(once), 9600); ++i)
      if (std::abs(Channel(once, i, 0)) > std::abs(Channel(once, loudest, 0))) loudest = i;
    const int again = static_cast<int>(loudest) - Limiter(kRate).Delay();
    const auto twice = DrumHits(drum, again, again + length + 4800);
    EXPECT_LE(LargestStep(twice, loudest - 8, loudest + 400), own * 1.05f) << drum;
  }
}

// Eight loud melody tracks and eight drums on every step, everything at full volume.
std::unique_ptr<SongData> DenseLoudSong() {
  auto song = NewSong();
  song->info.wait = 60;
  song->info.loop_end = 100;
  for (int t = 0; t < kTrackCount; ++t) {
    song->Track(t).instrument = static_cast<uint8_t>(IsMelodyTrack(t) ? 1 + t * 9 : t - 8);
    for (int s = 0; s < 100; ++s) {
      const int key = IsMelodyTrack(t) ? 36 + (s * 5 + t * 7) % 36 : 27 + s % 5;
      AppendEvent(*song, t, s, key, 2, 254, 6);
    }
  }
  return song;
}

TEST(MixerMaster, DenseSongNeverClipsAndASingleNoteKeepsItsLevel) {
  const auto song = DenseLoudSong();
  std::vector<int16_t> all;
  RenderSong(*song, {},
             [&](std::span<const int16_t> b) { all.insert(all.end(), b.begin(), b.end()); });
  ASSERT_GT(all.size(), 2u * kRate * 5);
  size_t clipped = 0;
  double sum = 0;
  for (int16_t v : all) {
    clipped += v >= 32767 || v <= -32767;
    sum += static_cast<double>(v) * v;
  }
  EXPECT_EQ(clipped, 0u);
  EXPECT_GT(std::sqrt(sum / static_cast<double>(all.size())), 32767 * 0.15)
      << "limited to a whisper";

  // A lone note at full volume is far below the limiter: its peak is the buffer's own,
  // at the mix gain, within a decibel.
  for (int w : {0, 1, 20}) {
    auto one = NewSong();
    one->Track(0).instrument = static_cast<uint8_t>(w);
    AppendEvent(*one, 0, 0, 45, 8, 254, 6);
    WaveTable table;
    ASSERT_TRUE(table.LoadWaveTable());
    int sample_peak = 0;
    for (int8_t v : table.Waveform(w)) sample_peak = std::max(sample_peak, std::abs(int{v}));
    const double expected = sample_peak / 128.0 * kMixGain * AmplitudeOf(DeviceVolume(254));
    double peak = 0;
    RenderSong(*one, {}, [&](std::span<const int16_t> b) {
      for (int16_t v : b) peak = std::max(peak, std::abs(v / 32767.0));
    });
    EXPECT_NEAR(20 * std::log10(peak / expected), 0.0, 1.0) << "wave " << w;
  }
}

TEST(MixerMaster, LimiterTamesPeaksAheadAndPassesQuietSoundUnchanged) {
  Limiter limiter(kRate);
  const int delay = limiter.Delay();
  // A quiet tone, then a burst ten times too loud, then the tone again.
  std::vector<float> in(2 * kRate), out;
  for (size_t i = 0; i < in.size() / 2; ++i) {
    const float tone = 0.3f * std::sin(static_cast<float>(i) * 0.05f);
    const bool burst = i >= 8000 && i < 8400;
    in[2 * i] = burst ? tone * 30 : tone;
    in[2 * i + 1] = -in[2 * i];
  }
  out = in;
  // Any split into calls gives the same samples.
  for (size_t done = 0, n = 1; done < out.size() / 2; done += n, n = n * 3 % 509 + 1)
    limiter.Process(out.data() + 2 * done, static_cast<int>(std::min(n, out.size() / 2 - done)),
                    1.0f);
  float peak = 0, largest_change = 0;
  for (size_t i = 0; i < out.size(); ++i) peak = std::max(peak, std::abs(out[i]));
  EXPECT_LE(peak, Limiter::kCeiling);
  for (size_t i = 0; i + static_cast<size_t>(delay) < 7900; ++i)
    ASSERT_EQ(out[2 * (i + static_cast<size_t>(delay))], in[2 * i]) << "the quiet part changed";
  // The gain goes down before the burst and comes back within a fraction of a second.
  for (size_t i = 1; i < out.size() / 2; ++i)
    largest_change = std::max(largest_change, std::abs(out[2 * i] - out[2 * (i - 1)]));
  EXPECT_LT(largest_change, 1.0f) << "the gain jumps";
  const size_t later = 8400 + kRate * 6 / 10 + static_cast<size_t>(delay);
  EXPECT_NEAR(out[2 * later], in[2 * (later - static_cast<size_t>(delay))], 0.01f);
}

TEST(MixerRamps, VolumePanAndStopsMoveWithoutAStep) {
  SoundEngine engine(kRate);
  engine.LoadWaveTable();
  engine.MakeMelodyVoice(0, 0, 0);  // a sine: its own steps are small
  Voices& v = engine.LiveVoices();
  v.StartNormalNote(45, 0, 1000);
  v.SetMelodyVolume(254, 0);
  auto out = RenderFrames(engine, 4800);
  const float own = LargestStep(out, 2400, 4800);
  for (int change = 0; change < 4; ++change) {
    if (change == 0) v.SetMelodyVolume(0, 0);
    if (change == 1) v.SetMelodyPan(0, 0);
    if (change == 2) v.SetMelodyVolume(254, 0);
    if (change == 3) v.StopAllNotes();
    const auto next = RenderFrames(engine, 4800);
    out.insert(out.end(), next.begin(), next.end());
  }
  EXPECT_LE(LargestStep(out, 1, Frames(out)), own * 1.05f);
  EXPECT_EQ(Channel(out, Frames(out) - 1, 0), 0.0f) << "the stopped note still sounds";
}

}  // namespace
}  // namespace zym
