// The streamed writer against the plain algorithm, byte for byte, on many generated songs
// whose notes neither overlap nor leave a loop empty.
#include <gtest/gtest.h>

#include <random>

#include "midi_test_support.h"
#include "plain_writer.h"

namespace zym {
namespace {

// Fills `song` (reset first) with a generated song and picks a repeat count.
void GenerateSong(SongData& song_data, std::mt19937& rng, int& repeat) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  ResetSong(song_data);
  SongData* song = &song_data;
  SongInfo& info = song->info;
  info.beats_per_measure = static_cast<uint8_t>(pick(1, 7));
  info.steps_per_beat = static_cast<uint8_t>(pick(1, 12));
  info.wait = static_cast<uint16_t>(pick(20, 600));
  const int measure = info.StepsPerMeasure();
  info.loop_start = measure * pick(0, 3);
  info.loop_end = info.loop_start + measure * pick(1, 4);
  repeat = pick(1, 4);
  for (int t = 0; t < kTrackCount; ++t) {
    TrackInfo& track = song->Track(t);
    track.freq = static_cast<uint16_t>(pick(800, 1200));
    track.instrument = static_cast<uint8_t>(IsMelodyTrack(t) ? pick(0, 99) : pick(0, 41));
    track.pipi = static_cast<uint8_t>(pick(0, 3) == 0);
    if (pick(0, 4) == 0) continue;  // an empty track
    int32_t pos = pick(0, 3);
    while (pos < info.loop_end + measure * 2) {
      int gap = pick(1, 6);
      // Every track that plays before the loop also has an event at the loop start.
      if (pos < info.loop_start && pos + gap > info.loop_start) gap = info.loop_start - pos;
      const bool event_only = pick(0, 7) == 0;
      const int volumes[] = {255, 0, 1, 2, 100, 254, pick(0, 254)};
      test::AppendEvent(*song, t, pos, event_only ? NO_CHANGE : pick(0, 95),
                        event_only ? 1 : pick(1, gap), volumes[pick(0, 6)],
                        pick(0, 2) == 0 ? NO_CHANGE : pick(0, 12));
      pos += gap;
    }
  }
}

TEST(MidiPlainAlgorithm, SameBytesForOrdinarySongs) {
  std::mt19937 rng(20240611);
  auto song = test::NewSong();
  for (int round = 0; round < 120; ++round) {
    int repeat = 1;
    GenerateSong(*song, rng, repeat);
    MidiExportOptions options = DefaultMidiExportOptions(2024);
    options.repeat = repeat;
    options.programs[static_cast<size_t>(round % 8)] = static_cast<uint8_t>(round % 128);
    if (round % 3 == 0) options.title.clear();
    test::PlainWriter plain{*song, options};
    const std::vector<uint8_t> expected = plain.File();
    ASSERT_FALSE(plain.ran_backwards) << "round " << round;
    // The streamed bytes are the plain ones, then our chunk with the song.
    const std::vector<uint8_t> file = SerializeStandardMidi(*song, options);
    ASSERT_EQ(test::MusicBytes(file), expected) << "round " << round;
    test::ExpectOwnChunk(file, expected, *song);
    ASSERT_FALSE(HasFailure()) << "round " << round;
  }
}

}  // namespace
}  // namespace zym
