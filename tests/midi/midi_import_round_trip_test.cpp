// Songs through our own MIDI export and back: the demo, other grids, chords over several
// tracks, the grid a file gives, and random songs event for event.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/song_file.h"
#include "midi/midi_import.h"
#include "midi/midi_keys.h"
#include "midi/midi_writer.h"
#include "midi_import_fixture.h"
#include "midi_test_support.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

using test::FileBuilder;
using test::Import;
using test::Imported;

using E = test::Event;  // (pos, key, length, volume, pan)

// --- Round trip through our own export ---

// The melody notes (pos, key, length) of each track that has any, as the export plays them:
// cut at the loop end, nothing from it on.
std::multiset<std::vector<std::tuple<int, int, int>>> MelodyTracks(const SongData& song,
                                                                   bool cut_at_loop_end) {
  std::multiset<std::vector<std::tuple<int, int, int>>> tracks;
  for (int t = 0; t < kMelodyTracks; ++t) {
    std::vector<std::tuple<int, int, int>> notes;
    for (const auto& [pos, key, length, volume, pan] : test::Events(song, t)) {
      if (key == NO_CHANGE) continue;
      if (cut_at_loop_end && pos >= song.info.loop_end) continue;
      const int end = cut_at_loop_end ? std::min(pos + length, song.info.loop_end) : pos + length;
      notes.emplace_back(pos, key, end - pos);
    }
    if (!notes.empty()) tracks.insert(notes);
  }
  return tracks;
}

// Every drum hit the export writes, as (step, percussion key, velocity).
std::set<std::tuple<int, int, int>> DrumSounds(const SongData& song) {
  std::set<std::tuple<int, int, int>> hits;
  for (int t = kMelodyTracks; t < kTrackCount; ++t)
    for (const auto& [pos, key, length, volume, pan] : test::Events(song, t))
      if (key != NO_CHANGE && volume > 0 && volume < 255 && pos < song.info.loop_end)
        hits.insert({pos, DrumMidiKey(song.Track(t).instrument, key), NoteOnVelocity(volume)});
  return hits;
}

// From the notes alone: an export without our chunk, as earlier versions wrote them.
void ExpectRoundTrip(const SongData& original, const std::string& what) {
  const std::vector<uint8_t> midi =
      test::MusicBytes(SerializeStandardMidi(original, DefaultMidiExportOptions(2024)));
  SmfFile file;
  ASSERT_TRUE(ParseMidiBytes(midi, file)) << what;
  EXPECT_TRUE(IsOwnExport(file)) << what;
  const Imported back = Import(file, original.info.steps_per_beat);
  const SongData& song = *back.song;
  EXPECT_TRUE(back.report.Empty()) << what << "\n" << DescribeLeftOut(back.report);
  EXPECT_EQ(song.info.wait, original.info.wait) << what;
  EXPECT_EQ(song.info.beats_per_measure, original.info.beats_per_measure) << what;
  EXPECT_EQ(MelodyTracks(song, false), MelodyTracks(original, true)) << what;
  EXPECT_EQ(DrumSounds(song), DrumSounds(original)) << what;
  // Each melody track comes back with its waveform, its frequency and volumes within 1 (the
  // export halves them); a track is found by its notes.
  const auto first_note = [](const std::vector<test::Event>& events) {
    for (const auto& [pos, key, length, volume, pan] : events)
      if (key != NO_CHANGE) return std::pair<int, int>(pos, key);
    return std::pair<int, int>(-1, -1);
  };
  for (int t = 0; t < kMelodyTracks; ++t) {
    const auto notes = test::Events(original, t);
    if (first_note(notes).first < 0) continue;
    int found = -1;
    for (int u = 0; u < kMelodyTracks && found < 0; ++u)
      if (first_note(test::Events(song, u)) == first_note(notes) &&
          song.Track(u).instrument == original.Track(t).instrument)
        found = u;
    ASSERT_GE(found, 0) << what << ": track " << t;
    EXPECT_EQ(song.Track(found).freq, original.Track(t).freq) << what;
    std::map<int, int> volume_at;
    for (const auto& [pos, key, length, volume, pan] : test::Events(song, found))
      if (key != NO_CHANGE) volume_at[pos] = volume;
    for (const auto& [pos, key, length, volume, pan] : notes) {
      if (key == NO_CHANGE || volume == NO_CHANGE || pos >= original.info.loop_end) continue;
      EXPECT_LE(std::abs(volume_at[pos] - volume), 1) << what << ": track " << t << " step " << pos;
    }
  }
}

TEST(MidiImportRoundTrip, TheDemoComesBackFromItsExport) {
  auto demo = test::NewSong();
  ASSERT_TRUE(LoadSong(*demo, test::DemoSongPath()));
  ExpectRoundTrip(*demo, "demo");
}

TEST(MidiImportRoundTrip, SongsOfOtherGridsComeBackFromTheirExports) {
  struct Grid {
    uint8_t beats, steps;
    uint16_t wait;
  };
  std::mt19937 random(20240611);
  // Drums whose exports share no percussion key, so that no two hits of a step merge.
  std::array<uint8_t, 8> drums{0, 2, 4, 5, 6, 7, 8, 9};
  for (const Grid& g : {Grid{4, 4, 90}, Grid{3, 6, 70}, Grid{5, 3, 333}, Grid{7, 12, 17}}) {
    std::shuffle(drums.begin(), drums.end(), random);
    auto song = test::NewSong();
    song->info.beats_per_measure = g.beats;
    song->info.steps_per_beat = g.steps;
    song->info.wait = g.wait;
    const int measure = g.beats * g.steps;
    song->info.loop_end = 12 * measure;
    song->Track(2).pipi = 1;
    song->Track(5).freq = 1234;
    song->Track(6).instrument = 99;
    for (int t = 0; t < kTrackCount; ++t) {
      if (t == 3) continue;  // an empty track stays out
      if (IsDrumTrack(t)) song->Track(t).instrument = drums[static_cast<size_t>(t - kMelodyTracks)];
      // A note in the first measure, then notes and volume events up to past the loop end.
      int pos = static_cast<int>(random() % measure);
      while (pos < 13 * measure) {
        const int length = IsDrumTrack(t) ? 1 : 1 + static_cast<int>(random() % 9);
        const int key = static_cast<int>(random() % kKeyCount);
        const int volume = 1 + static_cast<int>(random() % 254);
        if (random() % 5 == 0)
          test::AppendEvent(*song, t, pos, NO_CHANGE, 1, volume, NO_CHANGE);
        else
          test::AppendEvent(*song, t, pos, key, length, volume,
                            static_cast<int>(random() % (kMaxPan + 1)));
        pos += length + static_cast<int>(random() % 4);
      }
    }
    ExpectRoundTrip(*song, std::to_string(g.beats) + "/" + std::to_string(g.steps));
  }
}

TEST(MidiImportRoundTrip, OnlyOurOwnExportsComeBackAnOctaveDown) {
  auto song = test::NewSong();
  test::AppendEvent(*song, 0, 0, 45, 4);
  SmfFile file;
  ASSERT_TRUE(ParseMidiBytes(
      test::MusicBytes(SerializeStandardMidi(*song, DefaultMidiExportOptions(2024))), file));
  EXPECT_EQ(std::get<1>(test::Events(*Import(file).song, 0).front()), 45);
  // The same notes from another writer (no set-up track) are taken at their pitch: the export
  // writes key 45 as MIDI note 57, an octave below A 440 Hz.
  file.tracks[1].name = "Setup";
  EXPECT_EQ(std::get<1>(test::Events(*Import(file).song, 0).front()), 33);
}

}  // namespace
}  // namespace zym

namespace zym {
namespace {

TEST(MidiImportVoices, AChordOfThreeNotesFillsThreeTracksWithOneInstrument) {
  FileBuilder b;
  b.Note(3, 0, 4, 72).Note(3, 0, 4, 67).Note(3, 0, 4, 64).Note(3, 4, 4, 74);
  b.Control(3, 0, 0xC0, 40);
  const Imported i = Import(b.file);
  EXPECT_EQ(test::Events(*i.song, 0), (std::vector<E>{{0, 48, 4, 200, 6}, {4, 50, 4, 200, 255}}));
  EXPECT_EQ(test::Events(*i.song, 1), (std::vector<E>{{0, 43, 4, 200, 6}}));
  EXPECT_EQ(test::Events(*i.song, 2), (std::vector<E>{{0, 40, 4, 200, 6}}));
  for (int t = 0; t < 3; ++t) EXPECT_EQ(i.song->Track(t).instrument, WaveformForProgram(40));
  EXPECT_TRUE(i.report.Empty()) << DescribeLeftOut(i.report);

  // A doubled note (same channel, step and key) adds no sound and takes no track.
  b.Note(3, 4, 2, 74);
  const Imported doubled = Import(b.file);
  EXPECT_EQ(test::Events(*doubled.song, 0), test::Events(*i.song, 0));
  EXPECT_TRUE(test::Events(*doubled.song, 3).empty());
  EXPECT_EQ(doubled.report.notes_doubled, 1);
  EXPECT_NE(DescribeLeftOut(doubled.report)
                .find("notes on the step and key of another note of their channel: 1"),
            std::string::npos);
}

TEST(MidiImportVoices, AChordInAFileThatLooksLikeOursKeepsTheListsSound) {
  // Our export never writes two notes of a channel on one step; a file with its set-up track
  // may, and once gave a track a note of no length.
  FileBuilder b;
  b.Note(0, 16, 4, 72).Note(0, 16, 4, 67);
  SmfTrack setup;
  setup.name = "System Setup";
  b.file.tracks.insert(b.file.tracks.begin() + 1, setup);
  ASSERT_TRUE(IsOwnExport(b.file));
  const Imported i = Import(b.file);  // checks the lists
  EXPECT_EQ(test::Events(*i.song, 0), (std::vector<E>{{0, 60, 4, 200, 6}}));
  EXPECT_EQ(i.report.channels, (std::vector<ImportReport::Channel>{{1, 1}}));
}

TEST(MidiImportGrid, StepsPerBeatFollowTheFile) {
  struct Case {
    const char* what;
    std::vector<int64_t> onsets;  // at 24 ticks a quarter
    int steps;
  };
  const Case cases[] = {
      {"quarters", {0, 24, 48, 72}, 2},
      {"eighths", {0, 12, 24, 36}, 2},
      {"sixteenths", {0, 6, 12, 18, 24}, 4},
      {"triplets", {0, 8, 16, 24, 32}, 3},
      {"sixteenth triplets", {0, 4, 8, 12, 16}, 6},
      {"thirty-seconds", {0, 3, 6, 9, 12}, 8},
  };
  for (const Case& c : cases) {
    FileBuilder b;
    b.file.division = 24;
    for (const int64_t on : c.onsets) b.Note(0, on, 2, 60);
    auto song = test::NewSong();
    BuildSongFromSmf(b.file, {kAutomaticImportSteps}, *song);
    EXPECT_EQ(song->info.steps_per_beat, c.steps) << c.what;
    EXPECT_EQ(test::Events(*song, 0).size(), c.onsets.size()) << c.what;
  }
}

TEST(MidiImportGrid, ATempoChangeIsToldWithBothLengths) {
  FileBuilder b;
  for (int n = 0; n < 16; ++n) b.Note(0, n * 4, 4, 60);  // 16 quarters
  b.file.tempos = {{0, 500000}, {32, 1000000}};          // twice as slow after eight
  const Imported i = Import(b.file);
  EXPECT_EQ(i.song->info.wait, 125);
  EXPECT_EQ(i.report.later_tempos, 1);
  ASSERT_TRUE(i.report.tempo_differs);
  EXPECT_EQ(i.report.song_ms, 8000);   // 64 steps of 125 ms
  EXPECT_EQ(i.report.file_ms, 12000);  // 8 quarters of 0.5 s, 8 of 1 s
  EXPECT_NE(
      DescribeLeftOut(i.report).find("the song plays for 8.0 s where the file plays for 12.0 s"),
      std::string::npos);
  // A wait close to the file's tempo is no news; one more than 1 % away is.
  b.file.tempos = {{0, 501000}};  // 125.25 ms a step
  EXPECT_FALSE(Import(b.file).report.tempo_differs);
  b.file.tempos = {{0, 506000}};  // 126.5 ms a step, 127 is 0.4 % off
  EXPECT_FALSE(Import(b.file).report.tempo_differs);
  b.file.tempos = {{0, 40000}};  // 10 ms a step exactly
  EXPECT_FALSE(Import(b.file).report.tempo_differs);
  b.file.tempos = {{0, 6000}};  // 1.5 ms a step: 2 is a third off
  EXPECT_TRUE(Import(b.file).report.tempo_differs);
}

// A song as the editor makes them, of what our export carries: notes with their pan and an
// even volume; drums of the instruments each percussion key comes back as, at the key that
// gives them, centred (the drum channel has no pan); the loop from the start to the end of
// the last measure with notes. Channel 10 holds all drums, so which drum track a drum was on
// comes back in two cases: drums a new song does not have, on the tracks from Q on; or the
// drums of a new song where a new song has them, any of them empty.
std::unique_ptr<SongData> RandomSong(std::mt19937& random, int beats, int steps) {
  auto song = test::NewSong();
  song->info.beats_per_measure = static_cast<uint8_t>(beats);
  song->info.steps_per_beat = static_cast<uint8_t>(steps);
  song->info.wait = static_cast<uint16_t>(20 + random() % 300);
  const int measure = beats * steps;
  const int empty_measures = static_cast<int>(random() % 3);  // 0 .. 2 empty measures first
  // Crash, Per02, Ride01, Clap01, Pesi01, Quick01, Bell, Cat.
  std::array<int, 8> drums{7, 9, 22, 36, 37, 38, 26, 27};
  std::shuffle(drums.begin(), drums.end(), random);
  const bool new_song_drums = random() % 2 == 0;
  int last = 0;
  const int drum_tracks = static_cast<int>(random() % 9);
  for (int t = 0; t < kTrackCount; ++t) {
    const bool drum = IsDrumTrack(t);
    if (drum) {
      if (!new_song_drums)
        song->Track(t).instrument = static_cast<uint8_t>(drums[static_cast<size_t>(t - 8)]);
    } else {
      song->Track(t).instrument = static_cast<uint8_t>(random() % 100);
      song->Track(t).freq = static_cast<uint16_t>(900 + random() % 200);
    }
    // Some tracks empty, the melody tracks anywhere in the order.
    // (U and I of a new song repeat Q's drum.)
    const bool empty = !drum            ? random() % 3 == 0
                       : new_song_drums ? t >= 14 || random() % 3 == 0
                                        : t - kMelodyTracks >= drum_tracks;
    if (empty) continue;
    const bool pipi = !drum && random() % 4 == 0;
    song->Track(t).pipi = pipi ? 1 : 0;
    int pos = empty_measures * measure + static_cast<int>(random() % measure);
    const int end = (empty_measures + 4) * measure;
    while (pos < end) {
      const int length = drum ? 1 : 1 + static_cast<int>(random() % 6);
      const int key = drum ? 27 : static_cast<int>(random() % kKeyCount);
      const int volume = 2 * (1 + static_cast<int>(random() % 127));
      const int pan = drum ? kCentrePan : static_cast<int>(random() % 13);
      test::AppendEvent(*song, t, pos, key, length, volume, pan);
      last = std::max(last, pos + length);
      pos += length + static_cast<int>(random() % 3);
    }
  }
  song->info.loop_start = 0;
  song->info.loop_end = std::max(1, (last + measure - 1) / measure) * measure;
  return song;
}

TEST(MidiImportRoundTrip, RandomSongsComeBackEventForEvent) {
  std::mt19937 random(27);
  const std::pair<int, int> grids[] = {{4, 4}, {3, 6}, {5, 3}, {7, 12}, {4, 8}, {2, 2}};
  for (int round = 0; round < 24; ++round) {
    const auto [beats, steps] = grids[round % 6];
    const auto song = RandomSong(random, beats, steps);
    // From the notes alone, as an export without our chunk.
    SmfFile file;
    ASSERT_TRUE(ParseMidiBytes(
        test::MusicBytes(SerializeStandardMidi(*song, DefaultMidiExportOptions(2024))), file));
    auto back = test::NewSong();
    const ImportReport report = BuildSongFromSmf(file, {}, *back);
    const std::string what = "round " + std::to_string(round);
    EXPECT_TRUE(report.Empty()) << what << "\n" << DescribeLeftOut(report);
    EXPECT_EQ(back->info.wait, song->info.wait) << what;
    EXPECT_EQ(back->info.beats_per_measure, song->info.beats_per_measure) << what;
    EXPECT_EQ(back->info.steps_per_beat, song->info.steps_per_beat) << what;
    EXPECT_EQ(back->info.loop_start, song->info.loop_start) << what;
    EXPECT_EQ(back->info.loop_end, song->info.loop_end) << what;
    for (int t = 0; t < kTrackCount; ++t) {
      const std::string where = what + ", track " + std::string(1, TrackName(t));
      EXPECT_EQ(test::Events(*back, t), test::Events(*song, t)) << where;
      const bool used = !test::Events(*song, t).empty();
      if (!IsDrumTrack(t) || used) {
        EXPECT_EQ(back->Track(t).instrument, song->Track(t).instrument) << where;
      }
      if (!IsDrumTrack(t)) {
        EXPECT_EQ(back->Track(t).freq, song->Track(t).freq) << where;
        if (used) {
          EXPECT_EQ(back->Track(t).pipi, song->Track(t).pipi) << where;
        }
      }
    }
  }
}

}  // namespace
}  // namespace zym

namespace zym {
namespace {

// From its notes alone (an export without our chunk), the demo comes back with all that its
// export holds: not its volume and pan events (the
// export leaves them out), its drums' lengths (each hit is written one step long) and the
// note keys of drums whose percussion key does not depend on them.
TEST(MidiImportRoundTrip, TheDemoComesBackWithAllItsExportHolds) {
  auto demo = test::NewSong();
  ASSERT_TRUE(LoadSong(*demo, test::DemoSongPath()));
  SmfFile file;
  ASSERT_TRUE(ParseMidiBytes(
      test::MusicBytes(SerializeStandardMidi(*demo, DefaultMidiExportOptions(2024))), file));
  auto back = test::NewSong();
  EXPECT_TRUE(BuildSongFromSmf(file, {}, *back).Empty());
  EXPECT_EQ(back->info.wait, demo->info.wait);
  EXPECT_EQ(back->info.steps_per_beat, demo->info.steps_per_beat);
  EXPECT_EQ(back->info.beats_per_measure, demo->info.beats_per_measure);
  EXPECT_EQ(back->info.loop_start, demo->info.loop_start);
  EXPECT_EQ(back->info.loop_end, demo->info.loop_end);
  for (int t = 0; t < kTrackCount; ++t) {
    std::vector<E> held;
    for (auto [pos, key, length, volume, pan] : test::Events(*demo, t)) {
      if (key == NO_CHANGE) continue;
      if (IsDrumTrack(t)) {
        length = 1;
        key = DrumForMidiKey(DrumMidiKey(demo->Track(t).instrument, key)).key;
      }
      held.emplace_back(pos, key, length, volume, pan);
    }
    EXPECT_EQ(test::Events(*back, t), held) << "track " << TrackName(t);
    EXPECT_EQ(back->Track(t).instrument, demo->Track(t).instrument) << "track " << TrackName(t);
    EXPECT_EQ(back->Track(t).freq, demo->Track(t).freq) << "track " << TrackName(t);
    EXPECT_EQ(back->Track(t).pipi, demo->Track(t).pipi) << "track " << TrackName(t);
  }
}

}  // namespace
}  // namespace zym
