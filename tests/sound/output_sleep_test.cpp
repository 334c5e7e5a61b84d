// The output sleeps while nothing sounds and wakes for the next command: quiet when idle,
// and neither slow nor clicking when it wakes. The "Playback" prefix runs these under
// ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "sound/audio_output.h"
#include "sound_test_support.h"

namespace zym {
namespace {

using namespace zym::test;
using namespace std::chrono_literals;

// What the silent sink rendered, as the device would have played it.
class Recording {
 public:
  void Add(const int16_t* block, int frames) {
    std::lock_guard lock(mutex_);
    samples_.insert(samples_.end(), block, block + 2 * frames);
  }
  std::vector<int16_t> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(samples_, {});
  }
  size_t Size() {
    std::lock_guard lock(mutex_);
    return samples_.size();
  }

 private:
  std::mutex mutex_;
  std::vector<int16_t> samples_;
};

size_t FirstSound(const std::vector<int16_t>& s) {
  size_t i = 0;
  while (i < s.size() && s[i] == 0) ++i;
  return i;
}

// The note as a render that never slept plays it, from silence.
std::vector<int16_t> NoteFromSilence(const SongData& song, int frames, bool drum) {
  auto engine = EngineFor(song);
  std::vector<int16_t> out(2 * static_cast<size_t>(frames));
  engine->RenderS16(out.data(), 4800);  // the sink rendered silence before it slept
  if (drum)
    engine->PreviewNote(30, 9, 1000, 0);
  else
    engine->PianoNoteOn(45, 0, 1000, 0);
  engine->RenderS16(out.data(), frames);
  return out;
}

// An output that finds no device, so the silent sink plays; the recording keeps every block.
struct OnSilentSink {
  OnSilentSink() {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    output.SetSinkTap([this](const int16_t* block, int frames) { recording.Add(block, frames); });
  }
  std::unique_ptr<SongData> song = NewSong();
  std::unique_ptr<SoundEngine> engine = EngineFor(*song);
  Recording recording;
  AudioOutput output{*engine};
};

TEST(PlaybackSleep, SilentSinkSleepsWhenIdleAndANoteWakesItAtOnceWithoutAClick) {
  OnSilentSink sink;
  auto& [song, engine, recording, output] = sink;
  ASSERT_FALSE(output.OpenSoundDevice());
  ASSERT_TRUE(WaitFor([&] { return output.Asleep(); }, 3s)) << "the idle sink keeps rendering";
  for (const bool drum : {false, true}) {
    SCOPED_TRACE(drum ? "drum" : "melody");
    // Asleep, it renders nothing more.
    recording.Take();
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(recording.Size(), 0u);
    if (drum)
      engine->PreviewNote(30, 9, 1000, 0);
    else
      engine->PianoNoteOn(45, 0, 1000, 0);
    const int frames = 4800;
    ASSERT_TRUE(WaitFor([&] { return recording.Size() >= 2 * frames; }, 2s));
    const std::vector<int16_t> woken = recording.Take();
    // Heard within 20 ms of the press on the sink's clock: its first block starts at once.
    const size_t onset = FirstSound(woken);
    ASSERT_LT(onset, woken.size());
    EXPECT_LE(onset / 2, static_cast<size_t>(kRate / 50));
    // The very samples of a render that never slept: it starts from silence, no click.
    const std::vector<int16_t> expected = NoteFromSilence(*song, frames, drum);
    EXPECT_EQ(onset, FirstSound(expected));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), woken.begin()));
    if (!drum) engine->PianoNoteOff(45, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return output.Asleep(); }, 3s)) << "no sleep after the note";
  }
  output.CloseSoundDevice();
  EXPECT_FALSE(output.Running());
}

// Opened for the first sound: until then neither a device nor the sink's clock runs; the
// first note then opens the sink and is heard from its first block, from silence.
TEST(PlaybackSleep, OpenedOnFirstSoundNothingRunsUntilANoteWhichThenSoundsAtOnce) {
  OnSilentSink sink;
  auto& [song, engine, recording, output] = sink;
  int opened = 0;
  output.SetOpenedHandler([&](bool has_device) {
    ++opened;
    EXPECT_FALSE(has_device);
  });
  output.OpenOnFirstSound();
  EXPECT_TRUE(output.Running());
  EXPECT_TRUE(output.Asleep());
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(recording.Size(), 0u);
  EXPECT_EQ(opened, 0) << "opened before anything sounded";

  engine->PianoNoteOn(45, 0, 1000, 0);
  EXPECT_EQ(opened, 1);
  const int frames = 4800;
  ASSERT_TRUE(WaitFor([&] { return recording.Size() >= 2 * frames; }, 2s));
  const std::vector<int16_t> heard = recording.Take();
  const size_t onset = FirstSound(heard);
  ASSERT_LT(onset, heard.size()) << "the note made no sound";
  EXPECT_LE(onset / 2, static_cast<size_t>(kRate / 50));
  const std::vector<int16_t> expected = NoteFromSilence(*song, frames, false);
  EXPECT_TRUE(std::equal(expected.begin() + static_cast<std::ptrdiff_t>(FirstSound(expected)),
                         expected.end(), heard.begin() + static_cast<std::ptrdiff_t>(onset)));
  engine->PianoNoteOff(45, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return output.Asleep(); }, 3s));
  output.CloseSoundDevice();
  EXPECT_FALSE(output.Running());
  recording.Take();

  // Closed before anything sounded: the engine acts on its calls at once again.
  AudioOutput unused(*engine);
  unused.OpenOnFirstSound();
  unused.CloseSoundDevice();
  EXPECT_FALSE(unused.Running());
  engine->PianoNoteOn(45, 0, 1000, 0);
  EXPECT_EQ(recording.Size(), 0u);
  engine->PianoNoteOff(45, 0, 0);
}

#ifdef ZYM_HAVE_SDL2
TEST(PlaybackSleep, DeviceClosesWhenIdleAndReopensForANote) {
  TempDir dir;
  const std::string file = dir.File("out.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "2", 1);
  auto song = NewSong();
  auto engine = EngineFor(*song);
  AudioOutput output(*engine);
  ASSERT_TRUE(output.OpenSoundDevice()) << "SDL's disk driver did not open";
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(WaitFor([&] { return output.Asleep(); }, 5s)) << "the idle device stays open";
    EXPECT_TRUE(output.HasDevice());
    engine->PianoNoteOn(45, 0, 1000, round & 1);
    EXPECT_FALSE(output.Asleep());
    ASSERT_TRUE(WaitFor([&] { return !engine->Idle(); }, 2s)) << "the note never played";
    engine->PianoNoteOff(45, 0, round & 1);
  }
  // Playback keeps it awake, and a stop lets it sleep again.
  engine->StartSequencer(*song, 20);
  ASSERT_TRUE(WaitFor([&] { return engine->PlayPosition() >= 20; }, 5s));
  EXPECT_FALSE(output.Asleep());
  engine->StopSequencer();
  EXPECT_TRUE(WaitFor([&] { return output.Asleep(); }, 5s));
  output.CloseSoundDevice();
  EXPECT_FALSE(output.Running());
}
#endif

}  // namespace
}  // namespace zym
