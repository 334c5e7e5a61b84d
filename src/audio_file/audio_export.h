// Exporting a song as audio: the same render as playback on an engine of its own, faded,
// mixed or split into one file per track, and written through AudioFileWriter. ExportSong
// does the work on the caller's thread (the command line); AudioExportJob runs it on a worker
// thread with its own copy of the song, for a progress dialog with a Cancel.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "audio_file/audio_file_writer.h"
#include "audio_file/audio_format.h"
#include "core/song_data.h"

namespace zym {

// The loudness targets an export takes, in LUFS.
inline constexpr double kLowestLoudness = -70;
inline constexpr double kHighestLoudness = 0;

struct ExportSettings {
  Container container = Container::kWav;
  SampleType sample = SampleType::kInt16;  // kEncoded for Ogg Vorbis, Opus and MP3
  int rate = 48000;
  int loops = 1;
  // Over the last this many seconds of the song the sound falls to silence, and the file
  // ends there, without the tail in which notes ring out. 0: no fade.
  double fade_seconds = 0;
  // One file per track that has notes, in the folder the target names.
  bool stems = false;
  // The track bar's mutes, used when `honour_mutes`; otherwise every track plays.
  bool honour_mutes = false;
  std::array<bool, kTrackCount> muted{};
  // The intro once and then one loop, marked for a game to repeat it (see PlanSeamlessLoop):
  // no tail, no fade, and `loops` does not count.
  bool seamless = false;
  // Scale the whole file, by one gain, to the integrated loudness `loudness` in LUFS, the
  // true peak at or below kTruePeakCeiling; otherwise the render keeps its own level.
  bool normalise = false;
  double loudness = -16;
  // The file's title tag; empty: none.
  std::string title;
  // The loop ends at the end of the last note's measure (LastNoteEnd), not the song's.
  bool end_at_last_note = false;
};

// Why `settings` cannot be used, for a message ("a fade of 9 s is longer than the 6.4 s
// render"); empty when they can.
std::string SettingsProblem(const SongData& song, const ExportSettings& settings);
// The sample type a container takes when none is asked for.
SampleType DefaultSample(Container container);

// Frames of the song before any tail, and at most in the file.
uint64_t SongFrames(const SongData& song, const ExportSettings& settings);
uint64_t MostFrames(const SongData& song, const ExportSettings& settings);

// The step at the end of the measure in which the last note ends, where it lies before the
// loop end and after the loop start; otherwise the loop end.
int32_t LastNoteEnd(const SongData& song);

// The tracks a stem export writes, in order: those with notes (and not muted, when mutes
// are honoured).
std::vector<int> StemTracks(const SongData& song, const ExportSettings& settings);
// "01-1.wav" .. "16-I.wav".
std::string StemName(int track, Container container);

// Why the files would not fit, checked before anything is rendered: "would last up to 37:17:00
// (...), more than ..."; empty when they fit. `target` is the file, or the folder of stems.
std::string SizeProblem(const SongData& song, const ExportSettings& settings,
                        const std::string& target);

// (GCC's -Wshadow takes a scoped enumerator for a shadow of a like-named global.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class ExportStatus { kDone, kCancelled, kFailed };
#pragma GCC diagnostic pop

struct ExportResult {
  ExportStatus status = ExportStatus::kFailed;
  std::string path;   // the file the error is said of
  std::string error;  // said of that file: "could not be written (No space left on device)"
  std::vector<std::string> files;  // written, when done
  uint64_t frames = 0;             // in each file, when done
  // A seamless file's loop equals the long render's loops after it; false when none settled.
  bool loop_steady = true;
};

// Renders and writes `target` (or, for stems, the files in the folder `target`, made if
// missing); none is in place unless all are. `input` (may be empty) is refused as a target.
// `progress`, if set, goes from 0 to 1; `cancel`, if set, is looked at after every block of
// a few milliseconds of work and stops the export, leaving every old file as it was. The song's
// mute flags are set as the settings say.
ExportResult ExportSong(SongData& song, const ExportSettings& settings, const std::string& target,
                        const std::string& input, const std::function<void(double)>& progress = {},
                        const std::atomic<bool>* cancel = nullptr);
// The 16-bit WAV that ExportSong writes, byte for byte, to the descriptor `fd` (standard
// output): a pipe cannot seek back to fill in a header, so the file is made whole first.
ExportResult ExportSongToStream(SongData& song, const ExportSettings& settings, int fd);

class AudioExportJob {
 public:
  // Takes its own copy of `song`.
  AudioExportJob(const SongData& song, ExportSettings settings, std::string target,
                 std::string input = {});
  // Cancels a job still running and waits for it.
  ~AudioExportJob();
  AudioExportJob(const AudioExportJob&) = delete;
  AudioExportJob& operator=(const AudioExportJob&) = delete;

  // Any thread, once.
  void Start();
  // 0 .. 1; 1 once done.
  double Progress() const { return progress_.load(std::memory_order_relaxed); }
  // The worker stops within a block of work and removes what it wrote.
  void Cancel() { cancel_.store(true, std::memory_order_relaxed); }
  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  // Waits for the worker; the result is then the job's.
  const ExportResult& Wait();

 private:
  std::unique_ptr<SongData> song_;
  ExportSettings settings_;
  std::string target_;
  std::string input_;
  std::atomic<double> progress_{0.0};
  std::atomic<bool> cancel_{false};
  std::atomic<bool> finished_{false};
  ExportResult result_;
  std::thread thread_;
};

}  // namespace zym
