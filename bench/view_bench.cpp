// DrawScore at 1920 x 1080 with every track full, against filling the same surface once.
#include <benchmark/benchmark.h>

#include "bench_songs.h"

#include <memory>

#include "core/edit_history.h"
#include "core/note_lists.h"
#include "view/score_renderer.h"

namespace zym {
namespace {

constexpr int32_t kWidth = 1920, kHeight = 1080;

// Every track holds 4096 events, one a step, keys wandering over the visible rows.
std::unique_ptr<SongData> FullSong() {
  // Keys stay within 30 to 69. A step of 7 shares no factor with 40, so a track visits all 40 keys
  // before repeating, and neighbouring tracks are 5 keys apart.
  auto song = bench::FullSong(1, 1, [](int t, int i) { return 30 + (i * 7 + t * 5) % 40; });
  song->current_track = 2;
  return song;
}

void BM_FillSurface(benchmark::State& state) {
  Surface s(kWidth, kHeight);
  uint32_t colour = Rgb(0);
  for (auto _ : state) {
    // A new colour each time makes every fill change the pixels.
    Fill(s, s.Bounds(), colour++);
    benchmark::DoNotOptimize(s.pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FillSurface);

void BM_DrawScore(benchmark::State& state) {
  auto song = FullSong();
  ScoreView view(*song);
  ScoreRenderer renderer(*song, view);
  // The renderer's constructor takes the view, so the view can be given its drawer only
  // afterwards.
  view.drawer = &renderer;
  view.note_width = static_cast<int32_t>(state.range(0));
  renderer.CreateBackSurface(kWidth, kHeight);
  renderer.LoadScoreBitmaps();
  Selection selection;
  selection.track = 2;
  selection.first_step = 2010;
  selection.last_step = 2050;
  // The renderer is handed a pointer, so `selection` has to stay alive for as long as it draws.
  renderer.selection = &selection;
  // 4096 steps, matching the one note a step of a full track.
  view.SetStepLimit(16 * 256);
  view.ResizeView(kWidth, kHeight);
  view.row_offset = 30;
  // The view starts mid-song, with notes on both sides of it, and the selection begins 7 steps
  // further right.
  view.left_step = 2003;
  for (auto _ : state) {
    renderer.DrawScore();
    benchmark::DoNotOptimize(renderer.BackSurface().pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawScore)->Arg(16)->Arg(4);

}  // namespace
}  // namespace zym
