// The player library's render against the engine's own offline render (RenderSong) of the
// same dense song, in the same run: both make the same samples, and the library should make
// them as fast. Also what a game's audio callback costs: one 512-frame block.
#include <benchmark/benchmark.h>

#include <vector>

#include "dense_song.h"
#include "sound/offline_render.h"
#include "zymbala/zymbala.h"

namespace {

using namespace zym;

constexpr int kRate = 48000;

void Report(benchmark::State& state, uint64_t frames) {
  state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(frames) / kRate,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

void BM_EngineRenderSong(benchmark::State& state) {
  const auto song = bench::DenseSong();
  uint64_t frames = 0;
  for (auto _ : state) {
    int64_t sum = 0;
    frames = RenderSong(*song, {.loops = 1, .rate = kRate},
                        [&](std::span<const int16_t> b) { sum += b[0]; });
    benchmark::DoNotOptimize(sum);
  }
  Report(state, frames);
}
BENCHMARK(BM_EngineRenderSong)->Unit(benchmark::kMillisecond);

// The same render through the shared library: a player made per pass, as RenderSong makes
// one, and blocks of the size the game asks for (the argument).
void BM_LibraryRenderSong(benchmark::State& state) {
  const std::vector<uint8_t> bytes = SerializeSong(*bench::DenseSong());
  zym_song* song = zym_song_load(bytes.data(), bytes.size(), nullptr, 0);
  const auto block = static_cast<size_t>(state.range(0));
  std::vector<int16_t> out(2 * block);
  uint64_t frames = 0;
  for (auto _ : state) {
    zym_player* player = zym_player_new(song, kRate);
    zym_player_set_loops(player, 1);
    int64_t sum = 0;
    frames = 0;
    while (const size_t n = zym_player_render_s16(player, out.data(), block)) {
      sum += out[0];
      frames += n;
    }
    benchmark::DoNotOptimize(sum);
    zym_player_free(player);
  }
  zym_song_free(song);
  Report(state, frames);
}
BENCHMARK(BM_LibraryRenderSong)->Arg(4096)->Arg(512)->Arg(64)->Unit(benchmark::kMillisecond);

// One audio callback's block of a player that loops for ever.
void BM_LibraryCallbackBlock(benchmark::State& state) {
  const std::vector<uint8_t> bytes = SerializeSong(*bench::DenseSong());
  zym_song* song = zym_song_load(bytes.data(), bytes.size(), nullptr, 0);
  zym_player* player = zym_player_new(song, kRate);
  std::vector<int16_t> out(2 * 512);
  for (auto _ : state) benchmark::DoNotOptimize(zym_player_render_s16(player, out.data(), 512));
  zym_player_free(player);
  zym_song_free(song);
  Report(state, 512);
}
BENCHMARK(BM_LibraryCallbackBlock)->Unit(benchmark::kMicrosecond);

}  // namespace
