// How long the MIDI export takes to build its bytes: the demo song, and a song whose every
// track is full, unrolled a few times.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_songs.h"
#include "core/edit_history.h"
#include "core/note_lists.h"
#include "core/song_file.h"
#include "midi/midi_writer.h"

namespace zym {
namespace {

using bench::NewBenchSong;

std::unique_ptr<SongData> FullSong() {
  // One note a step fills steps 0 to 4095, with keys 24 to 71.
  auto song = bench::FullSong(1, 1, [](int, int i) { return 24 + i % 48; });
  song->info.loop_start = 0;
  // The end equals the note count because the spacing is 1; a wider spacing would need a later end
  // to keep every note inside the loop.
  song->info.loop_end = NOTES_PER_TRACK;
  return song;
}

void BM_ExportDemo(benchmark::State& state) {
  auto song = NewBenchSong();
  // The path is built from the source directory, so the benchmark can be started from any working
  // directory.
  if (!LoadSong(*song, std::string(ZYM_SOURCE_DIR) + "/examples/demo.zym")) {
    state.SkipWithError("no demo song");
    return;
  }
  MidiExportOptions options = DefaultMidiExportOptions(2024);
  // The argument is the number of passes written out, 1 or 16 here.
  options.repeat = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(SerializeStandardMidi(*song, options));
}
BENCHMARK(BM_ExportDemo)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_ExportFullSong(benchmark::State& state) {
  auto song = FullSong();
  MidiExportOptions options = DefaultMidiExportOptions(2024);
  options.repeat = static_cast<int>(state.range(0));
  size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> file = SerializeStandardMidi(*song, options);
    // The song and options don't change, so the last size stands for every iteration when the
    // total is worked out below.
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  // Notes in one export, not a rate: 16 x 4096 x 1 = 65536 for the first argument, 262144 for 4.
  state.counters["notes"] = double(kTrackCount) * NOTES_PER_TRACK * double(state.range(0));
}
BENCHMARK(BM_ExportFullSong)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zym
