// What the built-in waveforms and drums sound like, measured on their data and through the
// engine: the waveforms are all different and about as loud as each other, the drums sound
// like their families, decay to silence on their own and sit level with a melody note.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/drum_names.h"
#include "sound/wave_table.h"
#include "sound_test_support.h"
#include "spectrum.h"

namespace zym {
namespace {

using namespace zym::test;

constexpr int kHarmonics = kWaveformLength / 2 - 1;  // 127, DC left out
using Magnitudes = std::array<double, kHarmonics + 1>;

Magnitudes HarmonicMagnitudes(std::span<const int8_t, kWaveformLength> w) {
  Magnitudes m{};
  for (int h = 1; h <= kHarmonics; ++h) {
    std::complex<double> sum;
    for (int i = 0; i < kWaveformLength; ++i)
      sum += static_cast<double>(w[i]) * std::polar(1.0, -2 * M_PI * h * i / kWaveformLength);
    m[h] = std::abs(sum);
  }
  return m;
}

double CosineSimilarity(const Magnitudes& a, const Magnitudes& b) {
  double dot = 0, aa = 0, bb = 0;
  for (int h = 1; h <= kHarmonics; ++h) {
    dot += a[h] * b[h];
    aa += a[h] * a[h];
    bb += b[h] * b[h];
  }
  return dot / std::sqrt(aa * bb);
}

double Db(double ratio) {
  return 20 * std::log10(ratio);
}

class WaveformSet : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(table_.LoadWaveTable());
    for (int n = 0; n < kWaveformCount; ++n) spectra_.push_back(HarmonicMagnitudes(Wave(n)));
  }
  std::span<const int8_t, kWaveformLength> Wave(int n) const { return table_.Waveform(n); }
  double Rms(int n) const {
    double sum = 0;
    for (int8_t v : Wave(n)) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / kWaveformLength);
  }

  WaveTable table_;
  std::vector<Magnitudes> spectra_;
};

TEST_F(WaveformSet, NoTwoWaveformsShareATimbre) {
  double worst = 0;
  int worst_a = -1, worst_b = -1;
  for (int a = 0; a < kWaveformCount; ++a) {
    for (int b = a + 1; b < kWaveformCount; ++b) {
      const double s = CosineSimilarity(spectra_[a], spectra_[b]);
      EXPECT_LT(s, 0.98) << "waveforms " << a << " and " << b << " have nearly one spectrum";
      if (s > worst) worst = s, worst_a = a, worst_b = b;
    }
  }
  RecordProperty("most_similar_pair", std::to_string(worst_a) + "," + std::to_string(worst_b));
  // Browsing the table, each step changes the sound audibly.
  for (int n = 1; n < kWaveformCount; ++n)
    EXPECT_LT(CosineSimilarity(spectra_[n - 1], spectra_[n]), 0.96) << n - 1 << " then " << n;
}

TEST_F(WaveformSet, EveryWaveformIsAboutAsLoudAsTheSine) {
  const double sine = Rms(0);
  for (int n = 1; n < kWaveformCount; ++n) {
    EXPECT_GT(Db(Rms(n) / sine), -10.0) << "waveform " << n << " is too quiet";
    EXPECT_LT(Db(Rms(n) / sine), 4.0) << "waveform " << n << " is too loud";
  }
}

TEST_F(WaveformSet, SineIsCleanAndEveryCycleLoopsSeamlesslyWithoutDc) {
  double overtones = 0;
  for (int h = 2; h <= kHarmonics; ++h) overtones += spectra_[0][h] * spectra_[0][h];
  EXPECT_LT(10 * std::log10(overtones / (spectra_[0][1] * spectra_[0][1])), -45.0)
      << "waveform 0 is not a pure sine";
  for (int n = 0; n < kWaveformCount; ++n) {
    const auto w = Wave(n);
    double mean = 0;
    int largest_step = 0;
    for (int i = 0; i < kWaveformLength; ++i) {
      mean += w[i];
      if (i > 0) largest_step = std::max(largest_step, std::abs(w[i] - w[i - 1]));
    }
    EXPECT_LT(std::abs(mean / kWaveformLength), 0.5) << "DC in waveform " << n;
    EXPECT_LE(std::abs(w[0] - w[kWaveformLength - 1]), largest_step)
        << "waveform " << n << " jumps where its cycle repeats";
  }
}

TEST_F(WaveformSet, CharacterLiesInTheHarmonicsTheHighOctavesKeep) {
  // Octave 4 plays every 4th sample, a 64-sample cycle: harmonics up to 32 survive.
  for (int n = 0; n < kWaveformCount; ++n) {
    double low = 0, all = 0;
    for (int h = 1; h <= kHarmonics; ++h) {
      const double e = spectra_[n][h] * spectra_[n][h];
      all += e;
      if (h <= 32) low += e;
    }
    EXPECT_GT(low / all, 0.75) << "waveform " << n;
  }
}

// --- drums --------------------------------------------------------------------------------

constexpr double kDrumRate = 22050;

std::vector<double> DrumSignal(std::string_view name) {
  std::vector<double> x;
  const auto d = FindDrumSample(name);
  if (!d) return x;
  for (uint8_t b : d->bytes) x.push_back((b - 128) / 128.0);
  return x;
}

// RMS of the loudest `window` samples (stepping by a 40th of it).
double LoudestRms(const std::vector<double>& x, size_t window) {
  window = std::min(window, x.size());
  double best = 0;
  for (size_t from = 0; from + window <= x.size(); from += std::max<size_t>(1, window / 40)) {
    double sum = 0;
    for (size_t i = from; i < from + window; ++i) sum += x[i] * x[i];
    best = std::max(best, sum / static_cast<double>(window));
  }
  return std::sqrt(best);
}

// Share of the energy of the first 186 ms (4096 samples) that lies between lo and hi Hz.
double BandShare(const std::vector<double>& x, double lo, double hi) {
  constexpr size_t kN = 4096;
  std::vector<std::complex<double>> a(kN);
  for (size_t i = 0; i < kN && i < x.size(); ++i) a[i] = x[i];
  test::Fft(a);
  double in = 0, all = 0;
  for (size_t k = 1; k < kN / 2; ++k) {
    const double f = static_cast<double>(k) * kDrumRate / kN, e = std::norm(a[k]);
    all += e;
    if (f >= lo && f < hi) in += e;
  }
  return all > 0 ? in / all : 0;
}

std::vector<std::string_view> DrumsNamed(std::string_view prefix) {
  std::vector<std::string_view> names;
  for (int n = 0; n < kDrumCount; ++n)
    if (DrumName(n)->name.starts_with(prefix)) names.push_back(DrumName(n)->name);
  return names;
}

TEST(DrumSet, EachDecaysToSilenceOnItsOwnWithoutClipping) {
  for (int n = 0; n < kDrumCount; ++n) {
    const std::string_view name = DrumName(n)->name;
    SCOPED_TRACE(name);
    const auto d = FindDrumSample(name);
    ASSERT_TRUE(d);
    const std::vector<double> x = DrumSignal(name);
    const double loudest = LoudestRms(x, static_cast<size_t>(0.1 * kDrumRate));
    EXPECT_GT(Db(loudest / std::sqrt(0.5)), -20.0) << "nearly silent";
    for (uint8_t b : d->bytes) ASSERT_TRUE(b > 0 && b < 255) << "clipped";
    // The last tenth is a dying tail, not sound that was cut off.
    const size_t tail = x.size() / 10;
    double sum = 0;
    for (size_t i = x.size() - tail; i < x.size(); ++i) sum += x[i] * x[i];
    EXPECT_LT(Db(std::sqrt(sum / static_cast<double>(tail)) / loudest), -30.0);
    // It reaches the centre line from a whisper: 10 ms within 4 steps, then 2 ms of silence.
    const size_t quiet = static_cast<size_t>(0.01 * kDrumRate);
    const size_t silent = static_cast<size_t>(0.002 * kDrumRate);
    for (size_t i = d->bytes.size() - silent; i < d->bytes.size(); ++i)
      ASSERT_EQ(d->bytes[i], 128) << "sample " << i << " of " << d->bytes.size();
    for (size_t i = d->bytes.size() - silent - quiet; i < d->bytes.size() - silent; ++i)
      ASSERT_LE(std::abs(d->bytes[i] - 128), 4) << "cut off at sample " << i;
  }
}

TEST(DrumSet, EachHasTheSpectrumOfItsFamily) {
  struct Case {
    std::string_view prefix;
    double lo_hz, hi_hz, min_share;
    std::string_view what;
  };
  const Case cases[] = {
      {"Bass", 0, 150, 0.75, "a kick's weight is below 150 Hz"},
      {"Tom", 0, 600, 0.85, "a tom is a low pitched drum"},
      {"Snare", 150, 300, 0.12, "a snare has the body of its tuned shell"},
      {"Snare", 2000, 11025, 0.30, "a snare has the rattle of its wires"},
      {"HiClose", 5000, 11025, 0.8, "a closed hat is high and metallic"},
      {"HiOpen", 5000, 11025, 0.8, "an open hat is high and metallic"},
      {"Crash", 2000, 11025, 0.8, "a crash is a bright wash"},
      {"Ride", 2000, 11025, 0.6, "a ride shimmers above its bell"},
      {"Ride", 300, 2000, 0.1, "a ride has a bell ping"},
      {"OrcDrm", 0, 150, 0.8, "an orchestral bass drum booms"},
  };
  for (const Case& c : cases) {
    const auto names = DrumsNamed(c.prefix);
    ASSERT_FALSE(names.empty()) << c.prefix;
    for (std::string_view name : names)
      EXPECT_GT(BandShare(DrumSignal(name), c.lo_hz, c.hi_hz), c.min_share)
          << name << ": " << c.what;
  }
  // The reversed cymbal swells: it is far louder in its last third than in its first.
  const auto rev = DrumSignal("RevSym01");
  const auto third = static_cast<std::ptrdiff_t>(rev.size() / 3);
  const size_t window = static_cast<size_t>(0.1 * kDrumRate);
  EXPECT_GT(LoudestRms({rev.end() - third, rev.end()}, window),
            4 * LoudestRms({rev.begin(), rev.begin() + third}, window));
}

// RMS of the loudest 100 ms of the left channel.
double LoudestRenderedRms(const std::vector<float>& out) {
  std::vector<double> left;
  for (size_t i = 0; i < Frames(out); ++i) left.push_back(Channel(out, i, 0));
  return LoudestRms(left, kRate / 10);
}

TEST(DrumSet, SitsLevelWithAMelodyNoteAtTheSameVolume) {
  constexpr int kVolume = 200;
  // The reference: a sine note, measured once it has settled.
  auto note_song = NewSong();
  note_song->Track(0).instrument = 0;
  AppendEvent(*note_song, 0, 0, 45, 8, kVolume);
  auto note_engine = EngineFor(*note_song);
  note_engine->StartSequencer(*note_song, note_song->info.wait);
  const auto note = RenderFrames(*note_engine, kRate / 2);
  const double reference = Rms(note, kRate / 10, kRate / 2, 0);
  ASSERT_GT(reference, 0.05);

  for (int n = 0; n < kDrumCount; ++n) {
    const std::string_view name = DrumName(n)->name;
    auto song = NewSong();
    song->Track(8).instrument = static_cast<uint8_t>(n);
    AppendEvent(*song, 8, 0, 27, 1, kVolume);  // key 27: nearly the drum's own speed
    auto engine = EngineFor(*song);
    engine->StartSequencer(*song, song->info.wait);
    const auto out = RenderFrames(*engine, kRate * 3);
    const double level = Db(LoudestRenderedRms(out) / reference);
    RecordProperty(std::string(name), std::to_string(level));
    if (name.starts_with("Bass") || name.starts_with("Snare") || name.starts_with("Tom")) {
      EXPECT_NEAR(level, 0.0, 3.0) << name;
    } else {
      // Hats, cymbals and small percussion may sit lower, but not out of the mix.
      EXPECT_GT(level, -12.0) << name;
      EXPECT_LT(level, 3.0) << name;
    }
  }
}

}  // namespace
}  // namespace zym
