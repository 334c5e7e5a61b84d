// The render is real-time code: no allocation inside it, whatever plays. This binary's
// operator new counts the allocations made inside a RealtimeScope.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/song_file.h"
#include "sound/realtime_guard.h"
#include "sound_test_support.h"

namespace {
std::atomic<int> realtime_allocations{0};
}

// The replacements below pair malloc with free; GCC cannot see that they replace each other.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  if (zym::InRealtimeScope()) realtime_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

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
