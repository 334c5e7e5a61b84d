// The sound engine's speed: an offline render of a dense song, and the audio callback's worst
// case with every voice playing.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/drum_names.h"
#include "core/edit_history.h"
#include "core/note_lists.h"
#include "sound/offline_render.h"
#include "sound/sound_engine.h"

namespace {

using namespace zym;

// All 16 tracks busy: a new note on every step of every track.
std::unique_ptr<SongData> DenseSong(int steps) {
  auto song = std::make_unique<SongData>();
  ClearHistory(*song);
  ResetSong(*song);
  song->info.wait = 100;
  song->info.loop_start = 0;
  song->info.loop_end = steps;
  for (int t = 0; t < kTrackCount; ++t) {
    song->Track(t).instrument = static_cast<uint8_t>(t < kMelodyTracks ? t * 11 : t * 3);
    song->Track(t).pipi = static_cast<uint8_t>(t == 3 || t == 6);
    NoteIndex last = kNone;
    for (int s = 0; s < steps; ++s) {
      const NoteIndex r = FindFreeRecord(song->Pool(t));
      Note& n = song->At(t, r);
      n.pos = s;
      n.key = static_cast<uint8_t>(t < kMelodyTracks ? 24 + (s * 7 + t * 5) % 60 : 20 + s % 20);
      n.length = 1;
      n.volume = 200;
      n.pan = static_cast<uint8_t>(s % 13);
      LinkAfter(*song, t, r, last);
      last = r;
    }
  }
  return song;
}

void BM_RenderDenseSong(benchmark::State& state) {
  constexpr int kSteps = 100;  // 10 s of music at 100 ms a step
  const auto song = DenseSong(kSteps);
  RenderOptions options;
  options.max_tail_seconds = 0;
  uint64_t frames = 0;
  for (auto _ : state) {
    int64_t sum = 0;
    frames = RenderSong(*song, options, [&](std::span<const int16_t> b) { sum += b[0]; });
    benchmark::DoNotOptimize(sum);
  }
  // Seconds of audio made per second of work: the real-time factor.
  state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(frames) / options.rate,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RenderDenseSong)->Unit(benchmark::kMillisecond);

// Band-limiting the dense song's sixteen voices from scratch, as the first render of a
// process does (later ones reuse what is cached).
void BM_BandLimitDenseVoices(benchmark::State& state) {
  const auto song = DenseSong(16);
  WaveTable table;
  table.LoadWaveTable();
  for (auto _ : state) {
    size_t bytes = 0;
    for (int t = 0; t < kMelodyTracks; ++t) {
      for (int o : {0, 2, 4, 5, 6, 7}) {  // one of each cycle length; 0-1 and 2-3 share
        const int last = o < 4 ? o + 1 : o;
        const auto cycle = MelodyBufferBytes(table.Waveform(song->Track(t).instrument), o, false);
        bytes += BuildCycleLevels(cycle, 48000, MelodyFrequency(o, 0, kLowestUsualFreq),
                                  MelodyFrequency(last, 11, kHighestUsualFreq))
                     ->Bytes();
      }
    }
    for (int t = kMelodyTracks; t < kTrackCount; ++t) {
      const auto name = DrumName(song->Track(t).instrument);
      if (!name) continue;
      const auto drum = FindDrumSample(name->resource);
      if (drum) bytes += BuildOneShotLevels(drum->bytes, 48000, DrumFrequency(95))->Bytes();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
  }
}
BENCHMARK(BM_BandLimitDenseVoices)->Unit(benchmark::kMillisecond);

void BM_CallbackEveryVoicePlaying(benchmark::State& state) {
  const auto song = DenseSong(16);
  SoundEngine engine;
  engine.LoadWaveTable();
  engine.RebuildAllVoices(*song);
  Voices& voices = engine.LiveVoices();
  for (int t = 0; t < kMelodyTracks; ++t) {
    for (int o = 0; o < 8; ++o) {
      for (int p = 0; p < 2; ++p) {
        voices.Melody(t, o, p).SetFrequency(MelodyFrequency(o, (t + p) % 12, 1000));
        voices.Melody(t, o, p).Play(PlayMode::kLooping);
      }
    }
  }
  for (int d = 0; d < kDrumVoices; ++d) {
    voices.Drum(d).SetFrequency(DrumFrequency(95));
    voices.Drum(d).Play(PlayMode::kLooping);
  }
  engine.SetPlayPosition(*song, 0);
  engine.StartSequencer(*song, 1);  // a tick every 48 frames as well
  std::vector<int16_t> block(2 * 512);
  for (auto _ : state) {
    engine.RenderS16(block.data(), 512);
    benchmark::DoNotOptimize(block.data());
  }
}
BENCHMARK(BM_CallbackEveryVoicePlaying)->Unit(benchmark::kMicrosecond);

}  // namespace
