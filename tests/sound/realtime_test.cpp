// The render is real-time code: no allocation inside it, whatever plays. This binary's
// operator new counts the allocations made inside a RealtimeScope.
#include <gtest/gtest.h>

#include "core/song_file.h"
#include "sound/realtime_guard.h"
#include "sound_test_support.h"
#include "support/realtime_allocations.h"

namespace zym {
namespace {

using namespace zym::test;

TEST(PlaybackRealtime, DemoWithClicksPreviewsAndNewBanksAllocatesNothing) {
  auto song = NewSong();
  ASSERT_TRUE(LoadSong(*song, DemoSongPath()).ok);
  auto engine = EngineFor(*song);
  engine->SetMetronome(true);
  realtime_allocations = 0;
  engine->StartSequencer(*song, song->info.wait);
  RenderFrames(*engine, kRate * 3);
  engine->PianoNoteOn(40, 0, 1000, 0);
  engine->PlayResourceSound("CAT");
  RenderFrames(*engine, kRate / 2);
  engine->StopSequencer();
  engine->MakeMelodyVoice(3, 50, 1);
  RenderFrames(*engine, kRate / 2);
  EXPECT_EQ(realtime_allocations.load(), 0);
}

// Edits while playing: the callback that takes over a published copy of the song only swaps
// a pointer and walks the lists; the old copy goes back to the editor to be freed there.
TEST(PlaybackRealtime, TakingOverEditedSongsAllocatesNothing) {
  auto song = NewSong();
  ASSERT_TRUE(LoadSong(*song, DemoSongPath()).ok);
  auto engine = EngineFor(*song);
  engine->AttachOutput(0);  // this thread is the device: what is queued waits for a render
  engine->StartSequencer(*song, song->info.wait, true);
  RenderFrames(*engine, kRate / 2);
  realtime_allocations = 0;
  realtime_frees = 0;
  for (int i = 0; i < 200; ++i) {
    song->current_track = static_cast<int8_t>(i % kTrackCount);
    if (i % 2 == 0)
      PutNote(*song, (i * 5) % 64, 30 + i % 40);
    else
      DeleteEventAt(*song, (i * 3) % 64);
    song->info.loop_end = 48 + i % 16;
    engine->PublishSongIfChanged(*song);
    RenderFrames(*engine, 512);
  }
  EXPECT_EQ(realtime_allocations.load(), 0);
  EXPECT_EQ(realtime_frees.load(), 0);
  engine->DetachOutput();
  engine->StopSequencer();
}

TEST(PlaybackRealtime, MetronomeClicksAreOneShotsThatReplaceEachOther) {
  auto song = NewSong();
  song->info.wait = 20;  // 960 frames a step; a beat is 4 steps
  auto engine = EngineFor(*song);
  engine->SetMetronome(true);
  engine->StartSequencer(*song, song->info.wait);
  const auto out = RenderFrames(*engine, static_cast<int>(StepFrame(17, 20)));
  const auto delay = static_cast<size_t>(engine->OutputDelay());
  const size_t first = FirstSound(out);
  EXPECT_LE(first, delay + 2);
  // Each click is under 50 ms: it has ended before the next beat, which sounds on its step.
  const size_t beat = StepFrame(4, 20) + delay;
  EXPECT_LT(LastSound(out, beat), beat);
  EXPECT_LE(FirstSound(out, StepFrame(3, 20)), beat + 2);
  EXPECT_GT(Rms(out, delay, delay + 600, 0), Rms(out, beat, beat + 600, 0))
      << "the measure click is the louder";
}

}  // namespace
}  // namespace zym
