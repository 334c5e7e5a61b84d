// The export to a pipe and the export on a thread of its own, both over ExportSong.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "audio_file/audio_export.h"
#include "audio_file/export_failed.h"
#include "core/edit_history.h"
#include "core/song_file.h"

namespace zym {
namespace {

// Runs ExportSong in two further settings. ExportSongToStream renders a WAV into a temporary
// folder and copies its bytes to an open descriptor; AudioExportJob renders on a worker thread
// from its own copy of the song, so the caller's song is read only in the constructor. A job goes
// through construction, Start, then Wait or destruction, both of which join. The thread writes the
// result before it raises the finished flag.
bool CopyToDescriptor(const std::string& path, int fd) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return false;
  std::vector<uint8_t> block(64 * 1024);
  bool ok = true;
  for (size_t n; ok && (n = std::fread(block.data(), 1, block.size(), in)) > 0;) {
    for (size_t done = 0; ok && done < n;) {
      const ssize_t w = ::write(fd, block.data() + done, n - done);
      // A signal can interrupt the write before a byte has gone; the same bytes are then tried
      // again.
      if (w < 0 && errno == EINTR) continue;
      ok = w > 0;
      // A pipe may take part of a block: if 4096 of 65536 bytes go, the next write starts at byte
      // 4096 with 61440 left.
      if (ok) done += static_cast<size_t>(w);
    }
  }
  // fread gives 0 at the end of the file and on an error alike; only ferror tells them apart.
  ok = ok && !std::ferror(in);
  std::fclose(in);
  return ok;
}

}  // namespace

ExportResult ExportSongToStream(SongData& song, const ExportSettings& settings, int fd) {
  ExportSettings s = settings;
  s.container = Container::kWav;
  s.sample = SampleType::kInt16;
  s.stems = false;
  if (const std::string problem = SettingsProblem(song, s); !problem.empty())
    return Failed("-", "cannot be made: " + problem);
  // The whole file goes to a private folder first, then down the pipe.
  std::string folder = (std::filesystem::temp_directory_path() / ".zym-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `folder` holds the real name from here on.
  if (!mkdtemp(folder.data()))
    return Failed("-", std::string("could not be written (") + std::strerror(errno) + ")");
  const std::string file = folder + "/render.wav";
  ExportResult r = ExportSong(song, s, file, {});
  if (r.status == ExportStatus::kDone) {
    r.files = {"-"};
    if (!CopyToDescriptor(file, fd))
      r = Failed("-", std::string("could not be written (") + std::strerror(errno) + ")");
  } else {
    r.path = "-";
  }
  // With an error code, a failed cleanup does not throw and the export's result stands.
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return r;
}

AudioExportJob::AudioExportJob(const SongData& song, ExportSettings settings, std::string target,
                               std::string input)
    : song_(std::make_unique<SongData>()),
      settings_(std::move(settings)),
      target_(std::move(target)),
      input_(std::move(input)) {
  // SongData holds pools and atomics and cannot be copied: its saved form carries all that
  // a render reads.
  ClearHistory(*song_);
  ResetSong(*song_);
  const std::vector<uint8_t> bytes = SerializeSong(song);
  // A null song_ records the failed copy; the thread turns it into a kFailed result.
  if (!LoadSongFromBytes(*song_, bytes)) song_.reset();
}

AudioExportJob::~AudioExportJob() {
  Cancel();
  if (thread_.joinable()) thread_.join();
}

void AudioExportJob::Start() {
  // Assigning to a thread that is still joinable would end the program, so a second Start does
  // nothing.
  if (thread_.joinable() || Finished()) return;
  thread_ = std::thread([this] {
    if (song_)
      result_ = ExportSong(
          *song_, settings_, target_, input_,
          [this](double f) { progress_.store(f, std::memory_order_relaxed); }, &cancel_);
    else
      result_ = Failed(target_, "could not be made (the song could not be copied)");
    if (result_.status == ExportStatus::kDone) progress_.store(1.0, std::memory_order_relaxed);
    finished_.store(true, std::memory_order_release);
  });
}

const ExportResult& AudioExportJob::Wait() {
  if (thread_.joinable()) thread_.join();
  return result_;
}

}  // namespace zym
