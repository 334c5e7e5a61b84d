// The whole `zymbala-cli render` command as a user runs it, a process from start to the file in
// place, on the dense song; and FluidSynth rendering that song's MIDI export, both in turn in
// each iteration so that their ratio holds while the machine's speed drifts.
//   build/NAME/bench/render_cli_bench [--benchmark_filter=VsFluidSynth|OnePass]
// Counters: x_realtime (seconds of sound per second of the process's own CPU time, which is one
// core), wall_x_realtime (per second from start to exit, the flush to disk included),
// max_rss_MB; with FluidSynth the same of it, and vs_fluidsynth and vs_fluidsynth_wall, the
// ratios of the two real-time factors. Each run replaces the file of the run before, as a
// user rendering again does. ZYM_SOUNDFONT picks another soundfont.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dense_song.h"

extern char** environ;

#ifndef ZYM_CLI
#define ZYM_CLI "zymbala-cli"  // a build without the command-line layer: the one on PATH
#endif

namespace {

namespace fs = std::filesystem;

// The render plays the song 40 times: about 17 minutes of sound, over a second of work.
constexpr int kRenderLoops = 40;
// FluidSynth is far slower: one pass keeps an iteration short, and the factors are per second
// of sound whatever the length.
constexpr int kFluidSynthRepeat = 1;
constexpr int kRate = 48000;

struct Run {
  bool ok = false;
  double cpu_seconds = 0;
  double wall_seconds = 0;
  double max_rss_mb = 0;
};

// Runs `args` with no terminal output and waits for it; the child's own accounting.
Run RunProcess(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  Run run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.wall_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  run.cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  run.max_rss_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return run;
}

// Seconds of 16-bit stereo sound at kRate in a WAV file, from its size.
double WavSeconds(const fs::path& path) {
  std::error_code ec;
  const auto bytes = fs::file_size(path, ec);
  if (ec || bytes <= 44) return 0;
  return static_cast<double>(bytes - 44) / (4.0 * kRate);
}

std::string FindSoundfont() {
  if (const char* chosen = std::getenv("ZYM_SOUNDFONT")) return chosen;
  for (const char* p :
       {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2"})
    if (fs::exists(p)) return p;
  return {};
}

bool HaveFluidSynth() {
  return RunProcess({"fluidsynth", "--version"}).ok;
}

// The dense song and its MIDI export in a folder of their own, made once for every benchmark.
class Files {
 public:
  Files() {
    std::string pattern = (fs::temp_directory_path() / "zym-render-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    dir_ = pattern;
    song_ok_ = zym::bench::WriteDenseSong(Song().string());
    long_ok_ = zym::bench::WriteDenseSong(LongSong().string(), zym::bench::kLongDenseSteps);
    midi_ok_ = song_ok_ && RunProcess({ZYM_CLI, "midi", Song().string(), "-o", Midi().string(),
                                       "--repeat", std::to_string(kFluidSynthRepeat)})
                               .ok;
  }
  ~Files() {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  bool SongOk() const { return song_ok_; }
  bool LongSongOk() const { return long_ok_; }
  fs::path LongSong() const { return dir_ / "dense61.zym"; }
  bool MidiOk() const { return midi_ok_; }
  fs::path Song() const { return dir_ / "dense.zym"; }
  fs::path Midi() const { return dir_ / "dense.mid"; }
  fs::path Out(const char* name) const { return dir_ / name; }

 private:
  fs::path dir_;
  bool song_ok_ = false;
  bool long_ok_ = false;
  bool midi_ok_ = false;
};

const Files& SharedFiles() {
  static const Files files;
  return files;
}

struct Totals {
  double cpu = 0, wall = 0, sound = 0, rss = 0;
  void Add(const Run& r, double seconds_of_sound) {
    cpu += r.cpu_seconds;
    wall += r.wall_seconds;
    sound += seconds_of_sound;
    rss = std::max(rss, r.max_rss_mb);
  }
  double Factor() const { return cpu > 0 ? sound / cpu : 0; }
  double WallFactor() const { return wall > 0 ? sound / wall : 0; }
};

bool RenderOnce(benchmark::State& state, Totals& zym) {
  const Files& files = SharedFiles();
  const fs::path out = files.Out("render.wav");
  const Run r = RunProcess({ZYM_CLI, "render", files.Song().string(), "-o", out.string(), "--loops",
                            std::to_string(kRenderLoops), "--rate", std::to_string(kRate)});
  if (!r.ok) {
    state.SkipWithError("zymbala-cli render failed");
    return false;
  }
  zym.Add(r, WavSeconds(out));
  state.SetIterationTime(r.wall_seconds);
  return true;
}

void Report(benchmark::State& state, const Totals& zym) {
  state.counters["x_realtime"] = zym.Factor();
  state.counters["wall_x_realtime"] = zym.WallFactor();
  state.counters["max_rss_MB"] = zym.rss;
  state.counters["sound_s"] = zym.sound / static_cast<double>(state.iterations());
}

void BM_RenderCommand(benchmark::State& state) {
  if (!SharedFiles().SongOk()) return state.SkipWithError("cannot make the dense song");
  Totals zym;
  for (auto _ : state)
    if (!RenderOnce(state, zym)) return;
  Report(state, zym);
}
BENCHMARK(BM_RenderCommand)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// One pass of the 61 s dense song, as `render SONG -o OUT` does by default: the start, the
// voice tables the song needs and the mix all count, so this is the one-pass factor.
void BM_OnePassDenseRender(benchmark::State& state) {
  const Files& files = SharedFiles();
  if (!files.LongSongOk()) return state.SkipWithError("cannot make the long dense song");
  const fs::path out = files.Out("one-pass.wav");
  Totals zym;
  for (auto _ : state) {
    const Run r = RunProcess({ZYM_CLI, "render", files.LongSong().string(), "-o", out.string(),
                              "--rate", std::to_string(kRate)});
    if (!r.ok) return state.SkipWithError("zymbala-cli render failed");
    zym.Add(r, WavSeconds(out));
    state.SetIterationTime(r.wall_seconds);
  }
  Report(state, zym);
}
BENCHMARK(BM_OnePassDenseRender)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_RenderCommandVsFluidSynth(benchmark::State& state) {
  const Files& files = SharedFiles();
  if (!files.MidiOk()) return state.SkipWithError("cannot make the dense song's MIDI export");
  const std::string soundfont = FindSoundfont();
  if (soundfont.empty() || !HaveFluidSynth())
    return state.SkipWithError("needs fluidsynth and a General MIDI soundfont");
  const fs::path fluid_out = files.Out("fluidsynth.wav");
  Totals zym, fluid;
  for (auto _ : state) {
    if (!RenderOnce(state, zym)) return;
    // Its fast render: no audio driver, no shell, the whole file as fast as it can.
    const Run r = RunProcess({"fluidsynth", "-ni", "-q", "-F", fluid_out.string(), "-r",
                              std::to_string(kRate), soundfont, files.Midi().string()});
    if (!r.ok) return state.SkipWithError("fluidsynth failed");
    fluid.Add(r, WavSeconds(fluid_out));
  }
  Report(state, zym);
  state.counters["fluidsynth_x_realtime"] = fluid.Factor();
  state.counters["fluidsynth_max_rss_MB"] = fluid.rss;
  state.counters["vs_fluidsynth"] = fluid.Factor() > 0 ? zym.Factor() / fluid.Factor() : 0;
  state.counters["vs_fluidsynth_wall"] =
      fluid.WallFactor() > 0 ? zym.WallFactor() / fluid.WallFactor() : 0;
}
BENCHMARK(BM_RenderCommandVsFluidSynth)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
