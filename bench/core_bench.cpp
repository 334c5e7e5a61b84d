// Snapshot, undo and redo of a song with every pool full, against a plain memcpy of the same
// bytes; loading and saving a song with 16 x 4096 events.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench_songs.h"
#include "core/edit_history.h"
#include "core/note_lists.h"
#include "core/song_file.h"

namespace {

using namespace zym;
using Clock = std::chrono::steady_clock;

std::unique_ptr<SongData> FullSong() {
  // Note i starts at step 2i and lasts 2 steps, so the notes of a track touch without overlapping:
  // the last of the 4096 starts at step 8190. Keys run from 0 to 95 and start over.
  return bench::FullSong(2, 2, [](int, int i) { return i % 96; });
}

// The pools are reached through a pointer in SongData, so their size has to be added by type here.
constexpr size_t kSnapshotBytes = sizeof(SongInfo) + sizeof(std::array<NotePool, kTrackCount>);

// Nanoseconds of one memcpy of a snapshot's bytes, measured the same way as the operations.
double MemcpyNanoseconds() {
  // Both vectors are filled on construction, so their pages are already touched when the clock
  // starts.
  std::vector<char> from(kSnapshotBytes, 1), to(kSnapshotBytes);
  constexpr int kRounds = 200;
  const auto start = Clock::now();
  for (int i = 0; i < kRounds; ++i) {
    std::memcpy(to.data(), from.data(), kSnapshotBytes);
    // Nothing reads `to`, so without these two barriers the compiler could drop the copies and
    // time an empty loop.
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kRounds;
}

// Call this after the loop, when state.iterations() is final and `elapsed` covers every pass. For
// example, 1000 iterations of 2 copies in 4 ms give 2000 ns a copy; against a memcpy of 1000 ns,
// x_memcpy is 2. The memcpy is measured afresh here, outside the caller's timed span.
void ReportRatio(benchmark::State& state, Clock::duration elapsed, int copies_per_iteration) {
  const double per_copy = std::chrono::duration<double, std::nano>(elapsed).count() /
                          double(state.iterations()) / copies_per_iteration;
  state.counters["x_memcpy"] = per_copy / MemcpyNanoseconds();
  state.SetBytesProcessed(int64_t(state.iterations()) * copies_per_iteration *
                          int64_t(kSnapshotBytes));
}

void BM_Memcpy(benchmark::State& state) {
  std::vector<char> from(kSnapshotBytes, 1), to(kSnapshotBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kSnapshotBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSnapshotBytes));
}
BENCHMARK(BM_Memcpy);

void BM_TakeSnapshot(benchmark::State& state) {
  auto song = FullSong();
  const auto start = Clock::now();
  for (auto _ : state) {
    TakeSnapshot(*song);
    benchmark::ClobberMemory();
  }
  ReportRatio(state, Clock::now() - start, 1);
}
BENCHMARK(BM_TakeSnapshot);

// Undo and Redo each restore a whole snapshot; one iteration is one of each.
void BM_UndoRedo(benchmark::State& state) {
  auto song = FullSong();
  // Undo needs history to step back into, and it is made before the clock starts. Each Redo then
  // reverses the Undo before it, so the loop can run any number of times without using the history
  // up.
  TakeSnapshot(*song);
  TakeSnapshot(*song);
  const auto start = Clock::now();
  for (auto _ : state) {
    Undo(*song);
    Redo(*song);
    benchmark::ClobberMemory();
  }
  ReportRatio(state, Clock::now() - start, 2);
}
BENCHMARK(BM_UndoRedo);

void BM_SaveSong(benchmark::State& state) {
  auto song = FullSong();
  const std::string path = (std::filesystem::temp_directory_path() / "zym_bench_save.zym").string();
  // Each iteration writes to the same path, so after the first one the file already exists.
  for (auto _ : state) benchmark::DoNotOptimize(SaveSong(*song, path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveSong)->Unit(benchmark::kMillisecond);

void BM_LoadSong(benchmark::State& state) {
  auto song = FullSong();
  const std::string path = (std::filesystem::temp_directory_path() / "zym_bench_load.zym").string();
  SaveSong(*song, path);
  for (auto _ : state) {
    // The reset is inside the timed loop, so the reported time is that of a reset and a load
    // together.
    ResetSong(*song);
    benchmark::DoNotOptimize(LoadSong(*song, path));
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadSong)->Unit(benchmark::kMillisecond);

void BM_SerializeSong(benchmark::State& state) {
  auto song = FullSong();
  for (auto _ : state) benchmark::DoNotOptimize(SerializeSong(*song));
}
BENCHMARK(BM_SerializeSong)->Unit(benchmark::kMillisecond);

}  // namespace
