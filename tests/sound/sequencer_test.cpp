// The tick: which steps it plays, when notes start and end, mute, metronome and the loop.
#include <gtest/gtest.h>

#include <chrono>

#include "sound/sequencer.h"
#include "sound/sound_engine.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

using test::AppendEvent;
using test::NewSong;

// Drives the sequencer tick by tick without rendering and reads the outcome from the voices. A
// test writes its events into the song, calls Ready to build the voices and place the cursors,
// then calls Tick for each step and checks the sounding keys or the returned click. Mute flags and
// the step length take effect at the tick, so tests change them in the song between ticks.
class TickFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    song = NewSong();
    engine = std::make_unique<SoundEngine>();
    engine->LoadWaveTable();
  }
  // Voices from the song as it is now, cursors at `pos`.
  void Ready(int32_t pos = 0) {
    engine->RebuildAllVoices(*song);
    seq.SetPlayPosition(*song, pos);
  }
  TickResult Tick(bool metronome = false) { return seq.Tick(*song, voices(), metronome); }
  Voices& voices() { return engine->LiveVoices(); }

  std::unique_ptr<SongData> song;
  std::unique_ptr<SoundEngine> engine;
  Sequencer seq;
};

TEST_F(TickFixture, LoopPlaysItsStepsInOrder) {
  song->info.loop_start = 0;
  song->info.loop_end = 4;
  AppendEvent(*song, 0, 0, 40, 1);
  AppendEvent(*song, 0, 3, 41, 1);
  Ready();
  std::vector<int> played, keys;
  for (int i = 0; i < 9; ++i) {
    played.push_back(Tick().step);
    keys.push_back(voices().State(0).sounding_key);
  }
  EXPECT_EQ(played, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0}));
  // 255 means no key sounds. Key 40 ends when step 1 ticks; key 41, begun on step 3, gives way to
  // key 40 as the loop returns to step 0.
  EXPECT_EQ(keys, (std::vector<int>{40, 255, 255, 41, 40, 255, 255, 41, 40}));
}

TEST_F(TickFixture, NoteSoundsForItsLengthUnlessTheNextTakesOver) {
  AppendEvent(*song, 0, 5, 40, 1);
  AppendEvent(*song, 1, 5, 40, 4);
  AppendEvent(*song, 1, 7, 43, 3);
  Ready(5);
  std::vector<int> t0, t1;
  for (int i = 0; i < 6; ++i) {
    Tick();
    t0.push_back(voices().State(0).sounding_key);
    t1.push_back(voices().State(1).sounding_key);
  }
  EXPECT_EQ(t0, (std::vector<int>{40, 255, 255, 255, 255, 255}));
  // Steps 5 .. 10: the first note is replaced at 7 and never ended; the second ends at 10.
  EXPECT_EQ(t1, (std::vector<int>{40, 40, 43, 43, 43, 255}));
}

TEST_F(TickFixture, NoteOverTheLoopEndKeepsSoundingAfterTheJump) {
  song->info.loop_start = 0;
  song->info.loop_end = 16;
  AppendEvent(*song, 0, 14, 40, 10);
  Ready(14);
  int sounding_after_jump = 0;
  for (int i = 0; i < 12; ++i) {
    const int step = Tick().step;
    if (i >= 2 && voices().State(0).sounding_key == 40) ++sounding_after_jump;
    if (i == 2) {
      EXPECT_EQ(step, 0);
    }
  }
  // Ten steps from step 14 cover 14 and 15 before the jump and 0 to 7 after it, hence eight.
  EXPECT_EQ(sounding_after_jump, 8);
}

TEST_F(TickFixture, MutedTrackTakesPanAndVolumeButStartsNothing) {
  AppendEvent(*song, 0, 0, 45, 10);
  AppendEvent(*song, 0, 1, 20, 1, 100, 3);
  AppendEvent(*song, 9, 0, 27, 1);
  AppendEvent(*song, 9, 1, 27, 1, 100, 3);
  Ready();
  Tick();
  song->muted[0] = 1;
  song->muted[9] = 1;
  // Stopped by hand, so Playing() below can turn true only if the muted event starts the drum.
  voices().Drum(1).Stop();
  Tick();
  EXPECT_EQ(voices().State(0).sounding_key, 45);
  // Key 45 lies in octave 3 (45 / 12), the muted event's key 20 in octave 1: pan and volume go to
  // the buffer still sounding.
  const SoundBuffer& b = voices().Melody(0, 3, voices().State(0).current_buffer);
  EXPECT_EQ(b.Volume(), DeviceVolume(100));
  EXPECT_EQ(b.Pan(), DevicePan(3));
  EXPECT_FALSE(voices().Drum(1).Playing());
  EXPECT_EQ(voices().Drum(1).Pan(), DevicePan(3));
}

TEST_F(TickFixture, MetronomeClicksOnMeasuresAndBeatsFromWaitEight) {
  Ready();
  song->info.wait = 7;
  EXPECT_EQ(Tick(true).click, Click::kSilent);
  song->info.wait = 8;
  // The tick above moved on to step 1; back at 0, `i` equals the step.
  Ready();
  std::vector<Click> clicks;
  for (int i = 0; i < 17; ++i) clicks.push_back(Tick(true).click);
  for (int i = 0; i < 17; ++i) {
    // Steps 0 and 16 also divide by 4, so the measure is tested before the beat.
    const Click want = i % 16 == 0 ? Click::kMeasure : i % 4 == 0 ? Click::kBeat : Click::kSilent;
    EXPECT_EQ(clicks[i], want) << i;
  }
  EXPECT_EQ(Tick(false).click, Click::kSilent);
}

TEST_F(TickFixture, PreviewWaitsOnMelodyTracksAndNotOnDrums) {
  Ready();
  const auto start = std::chrono::steady_clock::now();
  engine->PreviewNote(40, 0, 1000, 240);
  // On a melody track the call itself blocks for the note's 240 ms, so the note is over when it
  // returns.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(240));
  EXPECT_FALSE(voices().Melody(0, 3, 0).Playing());
  EXPECT_EQ(voices().Melody(0, 3, 0).Volume(), kPreviewVolume);
  // A preview leaves no key recorded as the track's sounding note.
  EXPECT_EQ(voices().State(0).sounding_key, kNoKey);
  const auto drum_start = std::chrono::steady_clock::now();
  engine->PreviewNote(36, 8, 1000, 1000);
  EXPECT_LT(std::chrono::steady_clock::now() - drum_start, std::chrono::milliseconds(500));
  EXPECT_TRUE(voices().Drum(0).Playing());
  engine->PreviewNote(96, 0, 1000, 10);
  // Octave 7 ends at key 95, so 96 is one past it and must leave that octave's buffer silent.
  EXPECT_FALSE(voices().Melody(0, 8 - 1, 0).Playing());
}

TEST_F(TickFixture, ZeroGridFromADamagedHeaderDoesNotDivideByZero) {
  song->info.beats_per_measure = 0;
  song->info.steps_per_beat = 0;
  Ready();
  EXPECT_EQ(Tick(true).click, Click::kMeasure);
  EXPECT_EQ(Tick(true).step, 1);
}

}  // namespace
}  // namespace zym
