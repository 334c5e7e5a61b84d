/*
 * Renders a song into one audio file, or into one file per track (stems). ExportSong checks that
 * the job can start, lets ShapeOf fix the length, loop and gain (with a first pass over the mix
 * where needed), renders file after file and then commits them all together. Samples leave Produce
 * as float stereo blocks, already cut, padded and scaled; RenderInto converts and fades them and
 * hands them to the writer. The song itself is shared state: its mute flags choose what sounds and
 * its loop end sets the length, so both must be set before the render or length calculation that
 * depends on them.
 */
#include "audio_file/audio_export.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "audio_file/audio_module.h"
#include "audio_file/export_failed.h"
#include "audio_file/loudness.h"
#include "core/edit_history.h"
#include "core/song_file.h"
#include "sound/offline_render.h"
#include "sound/seamless_loop.h"
#include "sound/song_player.h"

namespace zym {
namespace {

// Thrown by the sink to leave the render: the file failed or the export was cancelled.
struct StopRender {};

// The length calculations and the plain render both take their options from here, so a fade placed
// by SongFrames lands where the render really ends.
RenderOptions Options(const ExportSettings& s) {
  RenderOptions o;
  // A seamless file holds at most the intro and a loop after the first one.
  o.loops = s.seamless ? 2 : s.loops;
  o.rate = s.rate;
  // A fade ends in silence, a seamless loop goes round: nothing rings out after either.
  if (s.fade_seconds > 0 || s.seamless) o.max_tail_seconds = 0;
  return o;
}

// Rounded to the nearest frame: 2.5 s at 44100 gives 110250.
uint64_t FadeFrames(const ExportSettings& s) {
  return static_cast<uint64_t>(std::llround(s.fade_seconds * s.rate));
}

// Three significant digits: 12.345 gives "12.3 s".
std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g s", seconds);
  return text;
}

// Hours, minutes and seconds, with the part second dropped: 178704000 frames at 48000 are 3723 s,
// which gives "1:02:03". A rate below 1 counts as 1 to avoid dividing by zero.
std::string Duration(uint64_t frames, int rate) {
  const uint64_t seconds = frames / static_cast<uint64_t>(std::max(1, rate));
  char text[64];
  std::snprintf(text, sizeof text, "%" PRIu64 ":%02u:%02u", seconds / 3600,
                static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
  return text;
}

// Follows the track's linked list until the first entry with a real key; entries holding NO_CHANGE
// do not count as notes.
bool HasNotes(const SongData& song, int track) {
  if (!song.HasPools()) return false;
  for (NoteIndex i = song.Track(track).first; i != kNone; i = song.At(track, i).next)
    if (song.At(track, i).key != NO_CHANGE) return true;
  return false;
}

AudioFormat FormatOf(const ExportSettings& s, uint64_t frames) {
  AudioFormat f;
  f.container = s.container;
  f.sample = s.sample;
  f.rate = s.rate;
  f.channels = 2;
  // Decided last, because NeedsRf64 is handed the format filled in above.
  f.rf64 = NeedsRf64(frames, f);
  return f;
}

// Gain for the frame `frame` of a render that fades out over its last `fade` of `end` frames.
struct Fade {
  // The default start is beyond any real frame, so a Fade left as it is gives gain 1 throughout.
  uint64_t start = std::numeric_limits<uint64_t>::max();
  uint64_t end = 0;
  // Falls in a straight line: with start 100 and end 200, frame 100 gives 1.0, frame 150 gives 0.5
  // and frame 199 gives 0.01. From `end` on the gain is 0, as min() keeps the unsigned subtraction
  // from wrapping.
  double Gain(uint64_t frame) const {
    return frame < start
               ? 1.0
               : static_cast<double>(end - std::min(frame, end)) / static_cast<double>(end - start);
  }
};

// `first` is the song frame at which the block begins. Samples are interleaved stereo, so i / 2
// gives both channels of a frame the same gain; a gain of at most 1 cannot push the rounded value
// out of the 16-bit range.
void ApplyFade(const Fade& fade, uint64_t first, std::span<int16_t> s) {
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<int16_t>(std::lround(s[i] * fade.Gain(first + i / 2)));
}
void ApplyFade(const Fade& fade, uint64_t first, std::span<float> s) {
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(s[i] * fade.Gain(first + i / 2));
}

// What the file holds beside the song's own render: a seamless loop, an exact length (stems
// take the mix's, so that they line up), and one gain for loudness.
struct Shape {
  std::optional<LoopPlan> loop;
  // Unset: the file is as long as the render turns out to be.
  std::optional<uint64_t> frames;
  double gain = 1.0;
};

using FloatSink = std::function<void(std::span<const float>)>;

// Plays `frames` frames of `player` into `sink` (nowhere when unset).
void Pull(SongPlayer& player, uint64_t frames, const FloatSink& sink, std::vector<float>& block) {
  // A block holds two floats per frame, hence the half size as the limit. The player moves on even
  // when there is no sink, and a player that returns no frames ends the pull early.
  while (frames > 0) {
    const size_t n = player.Render(block.data(), std::min<uint64_t>(frames, block.size() / 2));
    if (n == 0) return;
    frames -= n;
    if (sink) sink(std::span<const float>(block.data(), 2 * n));
  }
}

// One player runs through intro, skipped part and loop in that order. The skipped frames are
// rendered and thrown away, not jumped over, so the loop that is kept starts from the state the
// player has reached by then.
void ProduceLoop(const SongData& song, const ExportSettings& s, const LoopPlan& plan,
                 const FloatSink& sink, const std::function<void(double)>& progress) {
  SongPlayer player(song, s.rate, 0, 0);
  std::vector<float> block(2 * 4096);
  const auto all = static_cast<double>(plan.intro_frames + plan.skip_frames + plan.loop_frames);
  Pull(player, plan.intro_frames, sink, block);
  Pull(player, plan.skip_frames, {}, block);
  if (progress) progress(static_cast<double>(plan.intro_frames + plan.skip_frames) / all);
  Pull(player, plan.loop_frames, sink, block);
  if (progress) progress(1.0);
}

// The file's float samples, as the song's mute flags stand, in blocks to `sink`.
void Produce(const SongData& song, const ExportSettings& s, const Shape& shape,
             const FloatSink& sink, const std::function<void(double)>& progress) {
  // Frames the file may still take. With no fixed length it starts so high that the cut below
  // never bites.
  uint64_t left = shape.frames.value_or(std::numeric_limits<uint64_t>::max());
  std::vector<float> scaled;
  auto out = [&](std::span<const float> block) {
    // Cuts the block to the frames left, in whole stereo pairs. Once nothing is left, further
    // blocks are dropped here while the render runs to its end.
    block = block.first(static_cast<size_t>(std::min<uint64_t>(block.size() / 2, left)) * 2);
    left -= block.size() / 2;
    if (block.empty()) return;
    if (shape.gain != 1.0) {
      // The incoming block is read-only, so the gain goes onto a copy whose memory is reused from
      // block to block.
      scaled.assign(block.begin(), block.end());
      for (float& v : scaled) v = static_cast<float>(v * shape.gain);
      block = scaled;
    }
    sink(block);
  };
  if (shape.loop)
    ProduceLoop(song, s, *shape.loop, out, progress);
  else
    RenderSongFloat(song, Options(s), out, progress);
  // Must come before the padding: without a fixed length `left` is still huge and the loop would
  // write silence almost without end.
  if (!shape.frames) return;
  const std::vector<float> silence(2 * 4096, 0.0f);
  // Fills a render that came out short: with 10000 frames asked for and 9000 rendered, 1000 frames
  // of silence follow. They go through `out` as well, which counts `left` down and so ends the
  // loop.
  while (left > 0) {
    const auto n = static_cast<size_t>(std::min<uint64_t>(left, silence.size() / 2));
    out(std::span<const float>(silence.data(), 2 * n));
  }
}

// Renders the song as its mute flags stand into `writer`; false when stopped.
template <typename Sample>
bool RenderInto(const SongData& song, const ExportSettings& settings, const Shape& shape,
                AudioFileWriter& writer, const std::function<void(double)>& progress,
                const std::atomic<bool>* cancel, uint64_t& frames) {
  Fade fade;
  if (settings.fade_seconds > 0) {
    fade.end = SongFrames(song, settings);
    // A fade as long as the song or longer starts at frame 0 instead of wrapping below it. The
    // position comes from the song, not from the track being played, so stems all fade over the
    // same frames.
    fade.start = fade.end - std::min(fade.end, FadeFrames(settings));
  }
  uint64_t frame = 0;
  std::vector<Sample> samples;
  auto sink = [&](std::span<const float> block) {
    // Asked once per block; throwing is how the sink gets out of a render that is still running.
    if (cancel && cancel->load(std::memory_order_relaxed)) throw StopRender{};
    std::span<const Sample> out;
    if constexpr (std::is_same_v<Sample, int16_t>) {
      // 16-bit files take the engine's own rounding, so that they equal a 16-bit render.
      samples.resize(block.size());
      ToS16(block.data(), samples.data(), block.size());
      out = samples;
    } else {
      out = block;
    }
    // A block that ends before the fade goes through untouched. Float blocks still point at the
    // producer's read-only data and are copied first; 16-bit ones are already in `samples`.
    if (frame + block.size() / 2 > fade.start) {
      if (out.data() != samples.data()) samples.assign(out.begin(), out.end());
      ApplyFade(fade, frame, std::span<Sample>(samples));
      out = samples;
    }
    frame += block.size() / 2;
    if (!writer.Write(out)) throw StopRender{};
  };
  try {
    Produce(song, settings, shape, sink, progress);
  } catch (const StopRender&) {
    return false;
  }
  // Set on success alone; a stopped render leaves the caller's count as it was.
  frames = frame;
  return true;
}

// 16-bit is the one sample type converted before the writer; every other type reaches it as float.
bool Render(const SongData& song, const ExportSettings& settings, const Shape& shape,
            AudioFileWriter& writer, const std::function<void(double)>& progress,
            const std::atomic<bool>* cancel, uint64_t& frames) {
  return settings.sample == SampleType::kInt16
             ? RenderInto<int16_t>(song, settings, shape, writer, progress, cancel, frames)
             : RenderInto<float>(song, settings, shape, writer, progress, cancel, frames);
}

// With a solo track of 0 or more, all other tracks are muted and the settings' mutes are ignored.
// With -1 the settings' mutes apply if they are to be honoured, else every track sounds. This
// writes into the song, so it has to run before each render that needs another set of tracks.
void SetMutes(SongData& song, const ExportSettings& settings, int solo) {
  for (int t = 0; t < kTrackCount; ++t) {
    const bool muted = solo >= 0 ? t != solo : settings.honour_mutes && settings.muted[t];
    song.muted[static_cast<size_t>(t)].store(muted ? 1 : 0, std::memory_order_relaxed);
  }
}

// "x/a.wav" gives "x", "a.wav" gives "." and "/a.wav" gives "/".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// The order of a container's sample list matters: its first entry is the default.
SampleType DefaultSample(Container container) {
  return Info(container).samples.front();
}

uint64_t SongFrames(const SongData& song, const ExportSettings& settings) {
  return RenderedFrames(song.info, Options(settings));
}

// Upper bound on the length, the longest tail included. It stops at the largest uint64_t instead
// of wrapping, and equals SongFrames when a fade or a seamless loop rules out a tail.
uint64_t MostFrames(const SongData& song, const ExportSettings& settings) {
  const RenderOptions o = Options(settings);
  const uint64_t frames = RenderedFrames(song.info, o);
  const auto tail = static_cast<uint64_t>(o.max_tail_seconds * o.rate);
  return frames > std::numeric_limits<uint64_t>::max() - tail ? std::numeric_limits<uint64_t>::max()
                                                              : frames + tail;
}

std::string SettingsProblem(const SongData& song, const ExportSettings& settings) {
  if (!TakesRate(settings.container, settings.rate)) return RateProblem(settings.container);
  if (!TakesSample(settings.container, settings.sample))
    return std::string(Info(settings.container).label) + " does not take " +
           (settings.sample == SampleType::kEncoded
                ? std::string("encoded samples")
                : std::string(SampleName(settings.sample)) + "-bit samples");
  if (settings.loops < 1) return "the song plays at least once";
  // Written as a negated comparison so that a NaN is refused too; the loudness check below does
  // the same.
  if (!(settings.fade_seconds >= 0)) return "a fade cannot be negative";
  if (settings.seamless && settings.fade_seconds > 0) return "a seamless loop does not fade";
  if (settings.normalise &&
      !(settings.loudness >= kLowestLoudness && settings.loudness <= kHighestLoudness))
    return "a loudness is from " + std::to_string(static_cast<int>(kLowestLoudness)) + " to " +
           std::to_string(static_cast<int>(kHighestLoudness)) + " LUFS";
  // Comes after the rate and loop checks, since the lengths here are computed from both.
  const uint64_t frames = SongFrames(song, settings);
  if (FadeFrames(settings) > frames)
    return "a fade of " + Seconds(settings.fade_seconds) + " is longer than the " +
           Seconds(static_cast<double>(frames) / settings.rate) + " the song plays";
  return {};
}

// Rounds the end of the last note up to a full measure: with 16 steps to a measure, an end at 35
// gives (35 + 15) / 16 * 16 = 48. The result counts only strictly between the loop's start and
// end; otherwise the present loop end is returned, so the song can get shorter but never longer.
// The sums are 64-bit so that position plus length cannot overflow.
int32_t LastNoteEnd(const SongData& song) {
  const SongInfo& info = song.info;
  int64_t end = 0;
  for (int t = 0; t < kTrackCount && song.HasPools(); ++t)
    for (NoteIndex i = song.Track(t).first; i != kNone; i = song.At(t, i).next) {
      const Note& n = song.At(t, i);
      if (n.key != NO_CHANGE) end = std::max<int64_t>(end, int64_t{n.pos} + n.length);
    }
  const int64_t measure = std::max(1, info.StepsPerMeasure());
  const int64_t at = (end + measure - 1) / measure * measure;
  return at > info.loop_start && at < info.loop_end ? static_cast<int32_t>(at) : info.loop_end;
}

// Both the size check and ExportSong take their tracks from here, so the space is counted for the
// same files that get written.
std::vector<int> StemTracks(const SongData& song, const ExportSettings& settings) {
  std::vector<int> tracks;
  for (int t = 0; t < kTrackCount; ++t)
    if (HasNotes(song, t) && !(settings.honour_mutes && settings.muted[t])) tracks.push_back(t);
  return tracks;
}

// Numbers start at 1: track index 4 gives a name beginning "05-", then the track's letter and the
// container's extension.
std::string StemName(int track, Container container) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%c", track + 1, kTrackNames[track % kTrackCount]);
  return text + std::string(Info(container).extension);
}

std::string SizeProblem(const SongData& song, const ExportSettings& settings,
                        const std::string& target) {
  if (settings.container != Container::kWav) return {};
  const uint64_t frames = MostFrames(song, settings);
  const AudioFormat format = FormatOf(settings, frames);
  // At least 1, because the overflow test below divides by it. A song with no stems is reported
  // later by ExportSong.
  const uint64_t files =
      settings.stems ? std::max<size_t>(1, StemTracks(song, settings).size()) : 1;
  const uint64_t one = PcmBytes(frames, format);
  const uint64_t bytes = one > std::numeric_limits<uint64_t>::max() / files
                             ? std::numeric_limits<uint64_t>::max()
                             : one * files;
  // The folder of stems may not exist yet: the nearest folder that does holds them.
  std::filesystem::path folder = settings.stems ? target : FolderOf(target);
  std::error_code ec;
  // Climbs one parent at a time: for "a/b/stems" with only "a" present it stops at "a". A path
  // with no parent left falls back to the current folder.
  while (!folder.empty() && !std::filesystem::is_directory(folder, ec))
    folder =
        folder.has_parent_path() && folder.parent_path() != folder ? folder.parent_path() : ".";
  struct statvfs fs {};
  // When the free space cannot be learned, the export is allowed to go ahead.
  if (statvfs(folder.c_str(), &fs) != 0) return {};
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize.
  const uint64_t free_bytes = uint64_t{fs.f_bavail} * fs.f_frsize;
  if (bytes <= free_bytes) return {};
  return "would take up to " + Duration(frames, settings.rate) + " of sound (" +
         std::to_string(bytes) + " bytes" +
         (files > 1 ? " in " + std::to_string(files) + " files" : "") + "), more than the " +
         std::to_string(free_bytes) + " bytes free there";
}

namespace {

// Whether the files take a first pass over the mix: to measure it, or to give the stems its
// length.
bool MeasuresFirst(const ExportSettings& s) {
  // Seamless stems need no pass for their length, as the loop plan already gives it. ExportSong
  // counts its progress passes with this too, so it must stay the condition under which ShapeOf
  // renders.
  return s.normalise || (s.stems && !s.seamless);
}

// Frames of the mix, as the settings' mutes stand, and the gain its loudness asks for; none
// when cancelled.
std::optional<Shape> ShapeOf(SongData& song, const ExportSettings& settings,
                             const std::function<void(double)>& progress,
                             const std::atomic<bool>* cancel) {
  Shape shape;
  SetMutes(song, settings, -1);
  if (settings.seamless) {
    shape.loop = PlanSeamlessLoop(song, settings.rate);
    // The skipped frames are left out, since they never reach the file.
    shape.frames = shape.loop->intro_frames + shape.loop->loop_frames;
  }
  std::optional<LoudnessMeter> meter;
  if (settings.normalise) meter.emplace(settings.rate);
  if (!MeasuresFirst(settings)) return shape;
  uint64_t frames = 0;
  std::vector<float> faded;
  Fade fade;
  // The same fade as in RenderInto, so that the loudness measured is that of the faded sound the
  // file will hold.
  if (settings.fade_seconds > 0) {
    fade.end = SongFrames(song, settings);
    fade.start = fade.end - std::min(fade.end, FadeFrames(settings));
  }
  try {
    Produce(
        song, settings, shape,
        [&](std::span<const float> block) {
          if (cancel && cancel->load(std::memory_order_relaxed)) throw StopRender{};
          if (meter) {
            faded.assign(block.begin(), block.end());
            ApplyFade(fade, frames, std::span<float>(faded));
            meter->Add(faded);
          }
          frames += block.size() / 2;
        },
        progress);
  } catch (const StopRender&) {
    return std::nullopt;
  }
  // Length and gain are stored after the pass because Produce reads this same shape while
  // measuring, when the gain must still be 1. All stems then share the mix's length and gain,
  // which keeps their levels relative to one another.
  if (settings.stems) shape.frames = frames;
  if (meter) shape.gain = NormalisingGain(*meter, settings.loudness);
  return shape;
}

AudioFormat FileFormat(const SongData& song, const ExportSettings& settings, const Shape& shape) {
  // The file is opened before its true length is known, so the format is chosen for the longest it
  // could become.
  AudioFormat format = FormatOf(settings, MostFrames(song, settings));
  format.tags.title = settings.title;
  if (shape.loop) {
    format.tags.loop_start = shape.loop->intro_frames;
    format.tags.loop_length = shape.loop->loop_frames;
  }
  return format;
}

// Why nothing can be begun (the settings, the size, no encoders), checked before a folder of
// stems is made or a pass is rendered for nothing; empty when all is well.
std::string StartProblem(const SongData& song, const ExportSettings& settings,
                         const std::string& target) {
  // Settings come first, as the size check computes lengths from values that must already be
  // valid.
  if (std::string problem = SettingsProblem(song, settings); !problem.empty())
    return "cannot be made: " + problem;
  if (std::string problem = SizeProblem(song, settings, target); !problem.empty()) return problem;
  if (std::string why; !LoadedAudioModule(&why)) return "could not be encoded (" + why + ")";
  return {};
}

}  // namespace

ExportResult ExportSong(SongData& song, const ExportSettings& settings, const std::string& target,
                        const std::string& input, const std::function<void(double)>& progress,
                        const std::atomic<bool>* cancel) {
  // The song's own loop end comes back whatever happens.
  struct LoopEnd {
    SongData& song;
    int32_t kept;
    ~LoopEnd() { song.info.loop_end = kept; }
  } loop_end{song, song.info.loop_end};
  // Has to follow the saving of the old end above and precede every check and render below, which
  // all take the song's length from it.
  if (settings.end_at_last_note) song.info.loop_end = LastNoteEnd(song);
  if (const std::string problem = StartProblem(song, settings, target); !problem.empty())
    return Failed(target, problem);

  // Each file: the track it plays alone, or -1 for the mix.
  std::vector<std::pair<int, std::string>> files;
  if (settings.stems) {
    std::error_code ec;
    if (!std::filesystem::is_directory(target, ec)) {
      std::filesystem::create_directories(target, ec);
      if (ec) return Failed(target, "could not be made as a folder (" + ec.message() + ")");
    }
    for (const int t : StemTracks(song, settings))
      files.emplace_back(
          t, (std::filesystem::path(target) / StemName(t, settings.container)).string());
    if (files.empty()) return Failed(target, "gets no files: no track has notes");
  } else {
    files.emplace_back(-1, target);
  }
  // The first pass, when there is one, counts as one more file for the progress.
  const size_t passes = files.size() + (MeasuresFirst(settings) ? 1 : 0);
  auto report = [&](size_t pass, double fraction) {
    if (progress) progress((static_cast<double>(pass) + fraction) / static_cast<double>(passes));
  };
  // Without a first pass ShapeOf renders nothing and never calls this progress function, so pass 0
  // then belongs to the first file.
  const std::optional<Shape> shaped = ShapeOf(
      song, settings, [&](double f) { report(0, f); }, cancel);
  if (!shaped) {
    SetMutes(song, settings, -1);
    ExportResult r;
    r.status = ExportStatus::kCancelled;
    return r;
  }
  const Shape& shape = *shaped;
  const AudioFormat format = FileFormat(song, settings, shape);

  std::vector<std::unique_ptr<AudioFileWriter>> writers;
  uint64_t frames = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    auto writer = std::make_unique<AudioFileWriter>();
    if (!writer->Open(files[i].second, input, format))
      return Failed(files[i].second, writer->Error());
    SetMutes(song, settings, files[i].first);
    // Shifts the file's index by one when a first pass was made, and by nothing otherwise.
    const size_t pass = i + passes - files.size();
    if (!Render(
            song, settings, shape, *writer, [&](double f) { report(pass, f); }, cancel, frames)) {
      // Render returns false both for a cancel and for a failed write; the flag tells them apart.
      if (cancel && cancel->load(std::memory_order_relaxed)) {
        ExportResult r;
        r.status = ExportStatus::kCancelled;
        return r;  // every writer abandons its file as it goes
      }
      return Failed(files[i].second, writer->Error());
    }
    // Finished writers are kept until all files are rendered, so that they can be committed as one
    // set.
    writers.push_back(std::move(writer));
  }
  ExportResult result;
  // Last look at the flag: a cancel that arrives once the commit has begun has no effect.
  if (cancel && cancel->load(std::memory_order_relaxed)) {
    result.status = ExportStatus::kCancelled;
    return result;
  }
  // All stems are replaced together: a failure or a kill before then leaves the old set.
  std::vector<AudioFileWriter*> set;
  for (auto& writer : writers) set.push_back(writer.get());
  // Writers were added in the order of `files`, so the failed index fits both lists.
  if (size_t failed = 0; !CommitTogether(set, &failed))
    return Failed(files[failed].second, writers[failed]->Error());
  for (const auto& file : files) result.files.push_back(file.second);
  SetMutes(song, settings, -1);
  if (progress) progress(1.0);
  result.status = ExportStatus::kDone;
  // The count of the last file rendered; stems all have the same one, as their length is fixed by
  // the shape.
  result.frames = frames;
  // Also true when there is no loop to judge.
  result.loop_steady = !shape.loop || shape.loop->steady;
  return result;
}

}  // namespace zym
