// Our exports carry the song in a chunk of their own: importing them gives back that song, an
// export whose music was edited since comes back from its notes and says so, and a damaged or
// lying chunk never does more than fall back to the notes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/own_texts.h"
#include "core/song_file.h"
#include "midi/midi_import.h"
#include "midi_test_support.h"

namespace zym {
namespace {

// Anything the editor can make: empty first measures, any tracks used in any order, volume and
// pan events, pipi, a loop anywhere, drums on any drum track.
std::unique_ptr<SongData> AnySong(std::mt19937& rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto song = test::NewSong();
  SongInfo& info = song->info;
  info.beats_per_measure = static_cast<uint8_t>(pick(1, 8));
  info.steps_per_beat = static_cast<uint8_t>(pick(1, 16));
  info.wait = static_cast<uint16_t>(pick(1, 2000));
  const int measure = info.StepsPerMeasure();
  const int first = measure * pick(0, 3);  // empty measures before the first event
  for (int t = 0; t < kTrackCount; ++t) {
    TrackInfo& track = song->Track(t);
    track.freq = static_cast<uint16_t>(pick(100, 1900));
    track.instrument = static_cast<uint8_t>(IsMelodyTrack(t) ? pick(0, 99) : pick(0, 41));
    track.pipi = static_cast<uint8_t>(pick(0, 2) == 0);
    if (pick(0, 2) == 0) continue;  // an empty track, anywhere in the order
    int32_t pos = first + pick(0, measure * 2);
    for (int n = pick(1, 40); n > 0; --n) {
      const bool change_only = pick(0, 5) == 0;
      const int length = change_only ? 1 : pick(1, 255);
      test::AppendEvent(*song, t, pos, change_only ? NO_CHANGE : pick(0, kKeyCount - 1), length,
                        pick(0, 4) == 0 ? NO_CHANGE : pick(0, 254),
                        pick(0, 4) == 0 ? NO_CHANGE : pick(0, kMaxPan));
      pos += length + pick(0, 9);
    }
  }
  info.loop_start = measure * pick(0, 6);
  info.loop_end = info.loop_start + measure * pick(1, 8);
  return song;
}

MidiExportOptions AnyOptions(std::mt19937& rng) {
  MidiExportOptions options = DefaultMidiExportOptions(2024);
  options.repeat = static_cast<int>(rng() % 4) + 1;
  for (uint8_t& program : options.programs) program = static_cast<uint8_t>(rng() % 128);
  return options;
}

struct Imported {
  std::unique_ptr<SongData> song = test::NewSong();
  ImportReport report;
};

Imported ImportBytes(const std::vector<uint8_t>& bytes, int steps = kAutomaticImportSteps) {
  Imported i;
  SmfFile file;
  EXPECT_TRUE(ParseMidiBytes(bytes, file));
  i.report = BuildSongFromSmf(file, {steps}, *i.song);
  return i;
}

void ExpectSameSong(const SongData& back, const SongData& song, const std::string& what) {
  EXPECT_EQ(back.info.wait, song.info.wait) << what;
  EXPECT_EQ(back.info.beats_per_measure, song.info.beats_per_measure) << what;
  EXPECT_EQ(back.info.steps_per_beat, song.info.steps_per_beat) << what;
  EXPECT_EQ(back.info.loop_start, song.info.loop_start) << what;
  EXPECT_EQ(back.info.loop_end, song.info.loop_end) << what;
  for (int t = 0; t < kTrackCount; ++t) {
    const std::string where = what + ", track " + std::string(1, TrackName(t));
    EXPECT_EQ(back.Track(t).instrument, song.Track(t).instrument) << where;
    EXPECT_EQ(back.Track(t).freq, song.Track(t).freq) << where;
    EXPECT_EQ(back.Track(t).pipi, song.Track(t).pipi) << where;
    EXPECT_EQ(test::Events(back, t), test::Events(song, t)) << where;
  }
  EXPECT_EQ(SerializeSong(back), SerializeSong(song)) << what;
}

TEST(MidiOwnChunk, AnySongComesBackEventForEventWhateverTheOptions) {
  std::mt19937 rng(2727);
  for (int round = 0; round < 60; ++round) {
    const auto song = AnySong(rng);
    const MidiExportOptions options = AnyOptions(rng);
    const std::vector<uint8_t> midi = SerializeStandardMidi(*song, options);
    const std::string what = "round " + std::to_string(round);
    // The repeat and the programs change the music, never the song carried.
    test::ExpectOwnChunk(midi, test::MusicBytes(midi), *song);
    const Imported back = ImportBytes(midi);
    EXPECT_TRUE(back.report.Empty()) << what << "\n" << DescribeLeftOut(back.report);
    ExpectSameSong(*back.song, *song, what);
    if (HasFailure()) return;
  }
}

TEST(MidiOwnChunk, TheDemoComesBackAsItWas) {
  auto demo = test::NewSong();
  ASSERT_TRUE(LoadSong(*demo, test::DemoSongPath()));
  const Imported back = ImportBytes(SerializeStandardMidi(*demo, DefaultMidiExportOptions(2024)));
  EXPECT_TRUE(back.report.Empty()) << DescribeLeftOut(back.report);
  ExpectSameSong(*back.song, *demo, "demo");
}

// Another grid than the song's is a request for its notes on that grid; the song's own grid
// gives the song.
TEST(MidiOwnChunk, AChosenGridOtherThanTheSongsImportsTheNotes) {
  auto demo = test::NewSong();
  ASSERT_TRUE(LoadSong(*demo, test::DemoSongPath()));
  const std::vector<uint8_t> midi = SerializeStandardMidi(*demo, DefaultMidiExportOptions(2024));
  ExpectSameSong(*ImportBytes(midi, demo->info.steps_per_beat).song, *demo, "same grid");
  const int other = demo->info.steps_per_beat == 8 ? 4 : 8;
  const Imported regrid = ImportBytes(midi, other);
  EXPECT_EQ(regrid.song->info.steps_per_beat, other);
  EXPECT_FALSE(regrid.report.edited_since_export);
}

// The notes path's song of `music` alone, to compare a fallback with.
std::vector<uint8_t> FromNotes(const std::vector<uint8_t>& music) {
  return SerializeSong(*ImportBytes(music).song);
}

TEST(MidiOwnChunk, MusicEditedSinceExportComesFromItsNotesAndSaysSo) {
  auto song = test::NewSong();
  for (int i = 0; i < 8; ++i) test::AppendEvent(*song, 2, i * 4, 30 + i, 2, 200, 3);
  song->info.loop_end = 32;
  std::vector<uint8_t> midi = SerializeStandardMidi(*song, DefaultMidiExportOptions(2024));
  std::vector<uint8_t> music = test::MusicBytes(midi);
  // Another program raised the last note of track 3 (the file's fifth track) by two keys.
  const test::Smf smf = test::ParseSmf(midi);
  ASSERT_TRUE(smf.ok);
  size_t body = 14 + 8;
  for (size_t t = 0; t < 4; ++t) body += 8 + smf.tracks[t].body.size();
  const std::vector<uint8_t>& track = smf.tracks[4].body;
  int changed = 0;
  for (size_t i = 0; i < track.size(); ++i) {
    if (track[i] != 30 + 7 + 12) continue;  // its note on and its note off
    midi[body + i] = music[body + i] = 30 + 9 + 12;
    ++changed;
  }
  ASSERT_EQ(changed, 2);

  const Imported back = ImportBytes(midi);
  EXPECT_TRUE(back.report.edited_since_export);
  EXPECT_EQ(DescribeLeftOut(back.report), OwnTextOf(OwnText::kImportEditedSinceExport));
  EXPECT_EQ(std::get<1>(test::Events(*back.song, 2).back()), 39);
  EXPECT_EQ(SerializeSong(*back.song), FromNotes(music));
}

// Each damage falls back to the notes, with nothing said of an edit; none reads past the file.
TEST(MidiOwnChunk, ADamagedOrLyingChunkFallsBackToTheNotes) {
  auto demo = test::NewSong();
  ASSERT_TRUE(LoadSong(*demo, test::DemoSongPath()));
  const std::vector<uint8_t> midi = SerializeStandardMidi(*demo, DefaultMidiExportOptions(2024));
  const std::vector<uint8_t> music = test::MusicBytes(midi);
  const std::vector<uint8_t> notes = FromNotes(music);
  const size_t chunk = music.size();
  const auto with = [&](auto change) {
    std::vector<uint8_t> bytes = midi;
    change(bytes);
    return bytes;
  };
  // A song whose checksum is right but whose bytes are not a song.
  const auto garbage = [&](size_t keep) {
    return with([&](std::vector<uint8_t>& b) {
      b.resize(chunk + 13 + keep);
      for (size_t i = chunk + 13; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 37);
      const uint32_t length = static_cast<uint32_t>(b.size() - chunk - 8);
      for (int i = 0; i < 4; ++i) b[chunk + 4 + i] = static_cast<uint8_t>(length >> (24 - 8 * i));
    });
  };
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"cut in the song", with([&](auto& b) { b.resize(b.size() - 100); })},
      {"cut in the head", with([&](auto& b) { b.resize(chunk + 6); })},
      {"only its kind", with([&](auto& b) { b.resize(chunk + 4); })},
      {"longer than the file", with([&](auto& b) { b[chunk + 4] = 0x7F; })},
      {"shorter than its head", with([&](auto& b) {
         b.resize(chunk + 10);
         b[chunk + 4] = b[chunk + 5] = b[chunk + 6] = 0;
         b[chunk + 7] = 2;
       })},
      {"a version to come", with([&](auto& b) { b[chunk + 8] = kOwnChunkVersion + 1; })},
      {"garbage", garbage(300)},
      {"an empty song", garbage(0)},
      {"a header only", garbage(kSongHeaderBytes)},
  };
  for (const auto& c : cases) {
    const Imported back = ImportBytes(c.bytes);
    EXPECT_FALSE(back.report.edited_since_export) << c.what;
    EXPECT_EQ(SerializeSong(*back.song), notes) << c.what;
  }
}

}  // namespace
}  // namespace zym
