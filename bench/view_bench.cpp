// DrawScore at 1920 x 1080 with every track full, against filling the same surface once.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/edit_history.h"
#include "core/note_lists.h"
#include "view/score_renderer.h"

namespace zym {
namespace {

constexpr int32_t kWidth = 1920, kHeight = 1080;

// Every track holds 4096 events, one a step, keys wandering over the visible rows.
std::unique_ptr<SongData> FullSong() {
  auto song = std::make_unique<SongData>();
  ClearHistory(*song);
  ResetSong(*song);
  for (int t = 0; t < kTrackCount; ++t) {
    NoteIndex last = kNone;
    for (int i = 0; i < NOTES_PER_TRACK; ++i) {
      const NoteIndex r = FindFreeRecord(song->Pool(t));
      Note& n = song->At(t, r);
      n.pos = i;
      n.key = static_cast<uint8_t>(30 + (i * 7 + t * 5) % 40);
      n.length = 1;
      n.volume = static_cast<uint8_t>((i * 13) % 255);
      n.pan = static_cast<uint8_t>(i % 13);
      LinkAfter(*song, t, r, last);
      last = r;
    }
  }
  song->current_track = 2;
  return song;
}

void BM_FillSurface(benchmark::State& state) {
  Surface s(kWidth, kHeight);
  uint32_t colour = Rgb(0);
  for (auto _ : state) {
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
  view.drawer = &renderer;
  view.note_width = static_cast<int32_t>(state.range(0));
  renderer.CreateBackSurface(kWidth, kHeight);
  renderer.LoadScoreBitmaps();
  Selection selection;
  selection.track = 2;
  selection.first_step = 2010;
  selection.last_step = 2050;
  renderer.selection = &selection;
  view.SetStepLimit(16 * 256);
  view.ResizeView(kWidth, kHeight);
  view.row_offset = 30;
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
