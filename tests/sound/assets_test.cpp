// The built-in waveforms, drums and clicks, and the readers of their layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/drum_names.h"
#include "sound/sound_resources.h"
#include "sound/wave_table.h"

namespace zym {
namespace {

TEST(WaveTable, SineIsFirstAndEveryWaveLoopsWithoutDc) {
  WaveTable table;
  ASSERT_TRUE(table.LoadWaveTable());
  const auto sine = table.Waveform(0);
  for (int i = 0; i < kWaveformLength; ++i)
    EXPECT_NEAR(sine[i], 127.0 * std::sin(2 * M_PI * i / 256.0), 1.0) << i;
  int distinct = 0;
  for (int n = 0; n < kWaveformCount; ++n) {
    const auto w = table.Waveform(n);
    double mean = 0;
    int peak = 0;
    for (int i = 0; i < kWaveformLength; ++i) {
      mean += w[i];
      peak = std::max(peak, std::abs(int{w[i]}));
    }
    EXPECT_LT(std::abs(mean / kWaveformLength), 2.0) << "DC in waveform " << n;
    EXPECT_GE(peak, 120) << "waveform " << n << " is not full scale";
    // The cycle starts near the centre line, so a note that ends at a cycle boundary is quiet.
    EXPECT_LT(std::abs(int{w[0]}), 40) << n;
    if (n > 0 && std::memcmp(w.data(), table.Waveform(n - 1).data(), kWaveformLength) != 0)
      ++distinct;
  }
  EXPECT_EQ(distinct, kWaveformCount - 1);
}

TEST(WaveTable, ShortResourceLeavesTableAsItWas) {
  WaveTable table;
  std::vector<uint8_t> bytes(100 * 256, 7);
  ASSERT_TRUE(table.LoadWaveTable(bytes));
  EXPECT_EQ(table.Waveform(99)[255], 7);
  EXPECT_FALSE(table.LoadWaveTable(std::span(bytes).first(1000)));
  EXPECT_EQ(table.Waveform(0)[0], 7);
}

TEST(DrumResources, AllFortyTwoInTheFixedLayout) {
  for (int n = 0; n < kDrumCount; ++n) {
    const auto entry = DrumName(n);
    ASSERT_TRUE(entry);
    const auto bytes = FindSoundResource(entry->resource);
    ASSERT_TRUE(bytes) << entry->name;
    const uint8_t* b = bytes->data();
    EXPECT_EQ(std::memcmp(b, "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(b + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(b[16], 18);
    EXPECT_EQ(std::memcmp(b + 38, "fact", 4), 0);
    EXPECT_EQ(std::memcmp(b + 50, "data", 4), 0);
    const auto drum = FindDrumSample(entry->name);  // found by its mixed-case name
    ASSERT_TRUE(drum) << entry->name;
    EXPECT_EQ(drum->format.format_tag, 1);
    EXPECT_EQ(drum->format.channels, 1);
    EXPECT_EQ(drum->format.samples_per_second, 22050u);
    EXPECT_EQ(drum->format.average_bytes_per_second, 22050u);
    EXPECT_EQ(drum->format.block_align, 1);
    EXPECT_EQ(drum->format.bits_per_sample, 8);
    EXPECT_EQ(drum->format.extra_size, 0);
    EXPECT_EQ(drum->bytes.data(), b + 58);
    EXPECT_GT(drum->byte_count, 500u);
    // Cymbals ring for up to 2.5 s; everything else is over within 1.2 s, a kick within 0.75 s.
    const bool cymbal = entry->name.starts_with("Crash") || entry->name.starts_with("Ride") ||
                        entry->name.starts_with("RevSym");
    EXPECT_LE(drum->byte_count, 22050u * (cymbal ? 25 : 12) / 10) << entry->name << " is too long";
    if (entry->name.starts_with("Bass")) {
      EXPECT_LT(drum->byte_count, 22050u * 3 / 4) << entry->name;
    }
    // It begins and ends on silence, so a strike or its end does not click.
    EXPECT_NEAR(drum->bytes.back(), 128, 2) << entry->name;
  }
  EXPECT_TRUE(FindDrumSample("hiclose05"));
  EXPECT_FALSE(FindDrumSample("HiClose06"));
}

TEST(DrumResources, ReaderUsesFixedOffsetsWhateverTheChunksSay) {
  std::vector<uint8_t> r(58 + 2404 + 10, 0);
  std::memcpy(r.data(), "RIFF\xff\xff\xff\xffWAVEfmt \x10\0\0\0", 20);  // claims 16 bytes
  r[22] = 1;
  r[24] = 0x22;
  r[25] = 0x56;
  r[54] = 2404 & 0xff;
  r[55] = 2404 >> 8;
  for (size_t i = 58; i < r.size(); ++i) r[i] = static_cast<uint8_t>(i);
  const auto d = ReadDrumSample(r);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->byte_count, 2404u);
  EXPECT_EQ(d->bytes.size(), 2404u);
  EXPECT_EQ(d->bytes.data(), r.data() + 58);
  EXPECT_EQ(d->format.channels, 1);
  EXPECT_EQ(d->format.samples_per_second, 22050u);
  // A count past the end of the resource is refused instead of read out of bounds.
  r[56] = 1;
  EXPECT_FALSE(ReadDrumSample(r));
  EXPECT_FALSE(ReadDrumSample(std::span(r).first(57)));
}

TEST(PlayerSounds, ClicksUseThePlain44ByteLayoutAndCatIsReadable) {
  for (const char* name : {"METRO01", "metro02"}) {
    const auto bytes = FindSoundResource(name);
    ASSERT_TRUE(bytes) << name;
    EXPECT_EQ(std::memcmp(bytes->data() + 36, "data", 4), 0);
    const auto sound = ParseRiffSound(*bytes);
    ASSERT_TRUE(sound) << name;
    EXPECT_EQ(sound->bytes.data(), bytes->data() + 44);
    EXPECT_LT(sound->byte_count, 22050u / 5);
  }
  const auto cat = ParseRiffSound(*FindSoundResource("CAT"));
  ASSERT_TRUE(cat);
  EXPECT_EQ(cat->byte_count, FindDrumSample("Cat")->byte_count);
  // Damaged: a chunk that claims more than there is.
  std::vector<uint8_t> bad(FindSoundResource("METRO01")->begin(),
                           FindSoundResource("METRO01")->end());
  bad[16] = 0xff;
  bad[17] = 0xff;
  EXPECT_FALSE(ParseRiffSound(bad));
  EXPECT_FALSE(ParseRiffSound(std::span(bad).first(11)));
}

}  // namespace
}  // namespace zym
