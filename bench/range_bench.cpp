// Range operations on full tracks: each must stay well under a frame (16 ms) on one core.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_songs.h"
#include "core/note_lists.h"
#include "core/range_ops.h"
#include "core/song_data.h"
#include "core/volume_curves.h"

namespace zym {
namespace {

// A full 4096-event track copied onto itself.
void BM_CopyRangeFullTrackOntoItself(benchmark::State& state) {
  auto song = bench::NewBenchSong();
  bench::FillTrack(*song, 0, NOTES_PER_TRACK, 2, 2, [](int i) { return 40 + i % 12; });
  const CopyArgs args{0, 0, NOTES_PER_TRACK * 2 - 1, 0, 0, 1};
  for (auto _ : state) {
    benchmark::DoNotOptimize(CopyRange(*song, args));
  }
}
BENCHMARK(BM_CopyRangeFullTrackOntoItself)->Unit(benchmark::kMillisecond);

// Menu (2) Fade Out (linear) over a whole song: every track holds 1024 notes of 4 steps, and
// each note gets three volume events and its curve (3072 events added per track, which fills
// the pool).
void BM_AddVolumeEventsFullSong(benchmark::State& state) {
  auto song = bench::NewBenchSong();
  for (int t = 0; t < kTrackCount; ++t)
    bench::FillTrack(*song, t, NOTES_PER_TRACK / 4, 4, 4, [](int i) { return 40 + i % 12; });
  auto fresh = std::make_unique<std::array<NotePool, kTrackCount>>(*song->pools);
  const auto heads = song->info.tracks;
  for (auto _ : state) {
    state.PauseTiming();
    *song->pools = *fresh;
    song->info.tracks = heads;
    state.ResumeTiming();
    for (int t = 0; t < kTrackCount; ++t)
      benchmark::DoNotOptimize(AddVolumeEvents(*song, t, 0, INT32_MAX - 255, kFadeOutLinear));
  }
}
BENCHMARK(BM_AddVolumeEventsFullSong)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zym
