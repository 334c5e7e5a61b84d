// Live playback through the outputs: the silent clock sink and SDL's disk driver. These run
// under ThreadSanitizer in CI (the "Playback" prefix).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <thread>

#include "sound/audio_output.h"
#include "sound_test_support.h"

namespace zym {
namespace {

using namespace zym::test;
using namespace std::chrono_literals;

// Two melody tracks and one of the drum tracks 8 to 10 sound on each even step. At 20 ms a step
// the 32-step loop lasts 640 ms, so a test soon hears notes and can run through the loop more than
// once.
std::unique_ptr<SongData> ShortSong() {
  auto song = NewSong();
  song->info.wait = 20;
  song->info.loop_end = 32;
  song->Track(0).instrument = 2;
  song->Track(1).pipi = 1;
  for (int s = 0; s < 32; s += 2) {
    AppendEvent(*song, 0, s, 40 + s % 12, 2);
    AppendEvent(*song, 1, s, 60 - s % 7, 1);
    AppendEvent(*song, 8 + s % 3, s, 27, 1);
  }
  return song;
}

TEST(PlaybackSilentSink, StartStopAndPreviewsWhilePlaying) {
  // Set before the open, with overwriting on, because another test in this binary may have left a
  // different driver name. The open then returns false, yet the output still runs.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto song = ShortSong();
  auto engine = EngineFor(*song);
  AudioOutput output(*engine);
  EXPECT_FALSE(output.OpenSoundDevice());
  ASSERT_TRUE(output.Running());
  engine->SetMetronome(true);

  for (int round = 0; round < 3; ++round) {
    engine->SetPlayPosition(*song, 0);
    engine->StartSequencer(*song, song->info.wait);
    // Waits until step 3 is heard, so the previews and the stop below land in the middle of
    // playback.
    ASSERT_TRUE(WaitFor([&] { return engine->HeardStep() >= 3; }, 2s));
    engine->PreviewNote(45, 2, 1000, 15);
    engine->PreviewNote(30, 9, 1000, 15);
    engine->PianoNoteOn(50, 0, 1000, round & 1);
    song->muted[1] = static_cast<uint8_t>(round & 1);
    engine->PianoNoteOff(50, 0, round & 1);
    engine->PlayResourceSound("CAT");
    ASSERT_TRUE(engine->StopSequencer());
    engine->StopAllNotes();
    const int32_t stopped_at = engine->PlayPosition();
    // 50 ms is two and a half steps, long enough for a sequencer that was still ticking to move
    // the position.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(engine->PlayPosition(), stopped_at) << "a tick ran after the stop";
    EXPECT_FALSE(engine->Playing());
  }
  // Voices are rebuilt while stopped and handed over whole.
  for (int i = 0; i < 60; ++i) engine->MakeMelodyVoice(0, i % 100, i & 1);
  output.CloseSoundDevice();
  EXPECT_FALSE(output.Running());
}

TEST(PlaybackSilentSink, HeardStepTrailsThePlayedStepByTheLatency) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto song = ShortSong();
  song->info.wait = 5;  // 240 frames: several ticks in each 512-frame block
  // At 5 ms a step this loop lasts about 20 s, so the position cannot wrap during the samples
  // below. The 32-step loop would wrap every 160 ms and break the comparison of heard with next.
  song->info.loop_end = 4080;
  auto engine = EngineFor(*song);
  AudioOutput output(*engine);
  output.OpenSoundDevice();
  engine->StartSequencer(*song, song->info.wait);
  ASSERT_TRUE(WaitFor([&] { return engine->HeardStep() >= 0; }, 2s));
  for (int i = 0; i < 20; ++i) {
    // Heard is read before next: a block rendered between the two reads can only widen the gap,
    // never put heard ahead.
    const int32_t heard = engine->HeardStep();
    const int32_t next = engine->PlayPosition();
    // Rendered ahead by one block and the device's latency of another: about 4 steps.
    EXPECT_LT(heard, next);
    // Two 512-frame blocks are 1024 frames, or 4.3 steps of 240; the bound of 8 leaves room for a
    // block that lands between the reads.
    EXPECT_GE(heard, next - 8);
    std::this_thread::sleep_for(3ms);
  }
  engine->StopSequencer();
  output.CloseSoundDevice();
}

TEST(PlaybackStalledOutput, EditorKeepsWorkingWhenTheDeviceStopsCallingBack) {
  auto song = ShortSong();
  auto engine = EngineFor(*song);
  engine->AttachOutput(0);  // an output that never renders, as an unplugged device
  auto editing = std::async(std::launch::async, [&] {
    for (int i = 0; i < 60; ++i) engine->RebuildAllVoices(*song);  // undo, load, ...
    // No render takes up any of these 1100 commands, so a call that waited for one would hang
    // here.
    for (int i = 0; i < 1100; ++i) engine->PianoNoteOn(40, 0, 1000, i & 1);
    engine->StartSequencer(*song, song->info.wait);
    engine->StopSequencer();
  });
  // The editing runs on its own thread so that a hang becomes a failed expectation: the wait is
  // bounded, and the result is kept before the detach can release the thread.
  const bool finished = editing.wait_for(15s) == std::future_status::ready;
  if (!finished) engine->DetachOutput();  // lets the stuck thread go, so the test can end
  editing.wait();
  EXPECT_TRUE(finished) << "the UI thread waits for an audio thread that is gone";
  EXPECT_FALSE(engine->Playing());
  // What was queued applies once the output lets go; the engine then works directly again.
  engine->DetachOutput();
  engine->RebuildAllVoices(*song);
  engine->StopAllNotes();
  engine->StartSequencer(*song, song->info.wait);
  // 4800 frames are five steps, so the song's first notes fall inside the measured stretch.
  EXPECT_GT(Rms(RenderFrames(*engine, 4800), 0, 4800, 0), 0.0);
  engine->StopSequencer();
}

#ifdef ZYM_HAVE_SDL2
TEST(PlaybackDevice, DiskDriverWritesWhatTheOfflineRenderMakes) {
  TempDir dir;
  const std::string file = dir.File("out.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "2", 1);  // faster than real time; the samples are the same
  auto song = ShortSong();
  const int steps = 24;
  {
    // The engine and output live only in this block, and the device is closed before the file is
    // read back.
    auto engine = EngineFor(*song);
    AudioOutput output(*engine);
    ASSERT_TRUE(output.OpenSoundDevice()) << "SDL's disk driver did not open";
    engine->StartSequencer(*song, song->info.wait);
    ASSERT_TRUE(WaitFor([&] { return engine->PlayPosition() >= steps; }, 10s));
    engine->StopSequencer();
    output.CloseSoundDevice();
  }
  const auto bytes = ReadBytes(file);
  std::vector<int16_t> disk(bytes.size() / 2);
  std::memcpy(disk.data(), bytes.data(), disk.size() * 2);

  auto engine = EngineFor(*song);
  engine->StartSequencer(*song, song->info.wait);
  // One step less than was waited for: a position of 24 means step 23 has begun, so the device had
  // already rendered the 22,080 frames before it. The stop therefore cannot alter the stretch
  // compared.
  const int frames = static_cast<int>(StepFrame(steps - 1, song->info.wait));
  std::vector<int16_t> offline(2 * static_cast<size_t>(frames));
  engine->RenderS16(offline.data(), frames);

  // The device also wrote silence before the sequencer started, for a length that varies, so the
  // two renders are aligned at their first nonzero sample.
  size_t disk_start = 0, offline_start = 0;
  while (disk_start < disk.size() && disk[disk_start] == 0) ++disk_start;
  while (offline_start < offline.size() && offline[offline_start] == 0) ++offline_start;
  ASSERT_LT(offline_start, offline.size());
  // Samples are interleaved left and right, so an odd shift would compare one channel with the
  // other.
  ASSERT_EQ((disk_start - offline_start) % 2, 0u) << "channels out of step";
  const size_t from = disk_start - offline_start;
  // Also keeps the index from + i below inside the recording.
  ASSERT_GE(disk.size(), from + offline.size()) << "the device wrote too little";
  size_t mismatches = 0;
  for (size_t i = 0; i < offline.size(); ++i) mismatches += disk[from + i] != offline[i];
  EXPECT_EQ(mismatches, 0u);
}
#endif

}  // namespace
}  // namespace zym
