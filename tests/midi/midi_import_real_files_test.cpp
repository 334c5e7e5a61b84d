// The import on MIDI files that nobody here wrote: the game music of Debian's
// planetblupi-music-midi. Skips where that package is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "midi/midi_import.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

// Measures how much of each file's melody survives the import. Each file is read, parsed and built
// into a new song; one helper counts the notes in the parsed file that a song could hold, another
// the notes that reached the melody tracks. Their ratio is a percentage per file, and the test
// passes or fails on the median of these.
constexpr const char* kMusicFolder = "/usr/share/planetblupi/music";

std::vector<std::string> RealFiles() {
  std::vector<std::string> files;
  std::error_code error;
  // With an error code, a missing folder gives an empty range instead of an exception, so the list
  // stays empty and the test skips.
  for (const auto& entry : std::filesystem::directory_iterator(kMusicFolder, error))
    if (entry.path().extension() == ".mid") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// Melody notes of the file that a melody track can hold: keys 0 .. 95 at true pitch, within
// the score's 256 measures from the measure of the first note.
int MelodyNotesThatFit(const SmfFile& file) {
  int64_t first = INT64_MAX;
  // Drum notes count here too, so the window may open before the first melody note.
  for (const SmfTrack& track : file.tracks)
    for (const SmfEvent& e : track.events)
      if (e.Kind() == 0x90 && e.data2 > 0) first = std::min(first, e.tick);
  const SmfMeter meter = file.meters.empty() ? SmfMeter{} : file.meters.front();
  // Ticks in a measure: 6/8 at division 96 gives 6 * 4 * 96 >> 3 = 288. A first note at tick 700
  // then puts the start at 576.
  const int64_t measure = (int64_t{meter.numerator} * 4 * file.division) >> meter.denominator_power;
  const int64_t start = first / measure * measure;
  int notes = 0;
  for (const SmfTrack& track : file.tracks)
    for (const SmfEvent& e : track.events)
      if (e.Kind() == 0x90 && e.data2 > 0 && e.Channel() != kDrumChannel && e.data1 >= 24 &&
          e.data1 < 24 + kKeyCount && e.tick < start + kImportMeasures * measure)
        ++notes;
  return notes;
}

// Sums over the melody tracks because a chord is spread across several; events without a key only
// change volume or pan.
int MelodyNotesKept(const SongData& song) {
  int notes = 0;
  for (int t = 0; t < kMelodyTracks; ++t)
    for (const auto& [pos, key, length, volume, pan] : test::Events(song, t))
      if (key != NO_CHANGE) ++notes;
  return notes;
}

TEST(MidiImportRealFiles, KeepsNearlyAllMelodyNotes) {
  const std::vector<std::string> files = RealFiles();
  if (files.empty()) GTEST_SKIP() << "no files in " << kMusicFolder;
  std::vector<double> kept;
  for (const std::string& path : files) {
    std::vector<uint8_t> bytes;
    SmfFile file;
    ASSERT_TRUE(ReadMidiFile(path, bytes)) << path;
    ASSERT_TRUE(ParseMidiBytes(bytes, file)) << path;
    auto song = test::NewSong();
    MidiImportOptions options;
    BuildSongFromSmf(file, options, *song);
    const int in_range = MelodyNotesThatFit(file);
    // Avoids dividing by zero below.
    if (in_range == 0) continue;
    kept.push_back(100.0 * MelodyNotesKept(*song) / in_range);
    std::printf("%s: %d melody notes, %.1f %% kept\n", path.c_str(), in_range, kept.back());
  }
  // Must stop here: the median of an empty list would index out of bounds.
  ASSERT_FALSE(kept.empty());
  std::sort(kept.begin(), kept.end());
  // Four values average indexes 1 and 2; five take index 2.
  const double median = kept.size() % 2 ? kept[kept.size() / 2]
                                        : (kept[kept.size() / 2 - 1] + kept[kept.size() / 2]) / 2;
  std::printf("median %.1f %% of the melody notes kept over %zu files\n", median, kept.size());
  EXPECT_GE(median, 95.0);
}

}  // namespace
}  // namespace zym
