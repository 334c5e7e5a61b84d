// Editing while playing: what handing an edit of a full song to the sequencer costs the UI
// thread (compare, copy, queue), and what taking it over costs the audio callback.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_songs.h"
#include "sound/sound_engine.h"

namespace {

using namespace zym;

constexpr int kBlock = 256;

struct PlayingEngine {
  std::unique_ptr<SongData> song = bench::FullSong(1, 1, [](int t, int i) {
    return t < kMelodyTracks ? 24 + (i * 7 + t * 5) % 60 : 20 + i % 20;
  });
  SoundEngine engine;
  std::vector<float> block = std::vector<float>(2 * kBlock);

  PlayingEngine() {
    song->info.loop_start = 0;
    song->info.loop_end = NOTES_PER_TRACK;
    engine.LoadWaveTable();
    engine.RebuildAllVoices(*song);
    engine.SetPlayPosition(*song, 0);
    // The benchmark thread is the device too: what is queued waits for the next render.
    engine.AttachOutput(0);
    engine.StartSequencer(*song, song->info.wait, true);
    Render();
  }
  ~PlayingEngine() {
    engine.DetachOutput();
    engine.StopSequencer();
  }
  void Render() { engine.Render(block.data(), kBlock); }
  // An edit in the middle of the last track: a different key each time.
  void Edit(int n) {
    Note& note = song->At(kTrackCount - 1, NOTES_PER_TRACK / 2);
    note.key = static_cast<uint8_t>(20 + n % 40);
  }
};

// The UI thread's share of one edit: the comparison that finds it and the copy handed over.
void BM_PublishFullSongEdit(benchmark::State& state) {
  PlayingEngine p;
  int n = 0;
  for (auto _ : state) {
    p.Edit(++n);
    benchmark::DoNotOptimize(p.engine.PublishSongIfChanged(*p.song));
    state.PauseTiming();
    p.Render();  // the audio side takes it over and hands the old copy back
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PublishFullSongEdit)->Unit(benchmark::kMicrosecond);

// The display timer's check when nothing changed.
void BM_PublishFullSongUnchanged(benchmark::State& state) {
  PlayingEngine p;
  for (auto _ : state) benchmark::DoNotOptimize(p.engine.PublishSongIfChanged(*p.song));
}
BENCHMARK(BM_PublishFullSongUnchanged)->Unit(benchmark::kMicrosecond);

// One audio callback of 256 frames that takes over a new copy of the full song, against one
// that does not (below).
void BM_RenderTakingOverAnEdit(benchmark::State& state) {
  PlayingEngine p;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    p.Edit(++n);
    p.engine.PublishSongIfChanged(*p.song);
    state.ResumeTiming();
    p.Render();
  }
}
BENCHMARK(BM_RenderTakingOverAnEdit)->Unit(benchmark::kMicrosecond);

void BM_RenderWithoutEdit(benchmark::State& state) {
  PlayingEngine p;
  for (auto _ : state) p.Render();
}
BENCHMARK(BM_RenderWithoutEdit)->Unit(benchmark::kMicrosecond);

}  // namespace
