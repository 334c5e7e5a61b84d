/*
 * Exports the song as audio: asks for the format and the target, then runs a job and reports how
 * it ended. ExportFromDialog() holds the whole path, and a cancelled dialog, a missing target or a
 * failed check ends it before the job starts. The choices of the last accepted dialog stay in
 * remembered_ for the next one. The free functions turn a format into a text key and back and word
 * the messages.
 */
#include "app/features/audio_export.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/commands/command_ids.h"
#include "core/atomic_file.h"
#include "core/own_texts.h"

namespace zym::app {

namespace {

namespace fs = std::filesystem;

}  // namespace

std::string AudioFormatKey(Container container, SampleType sample) {
  const ContainerInfo& info = Info(container);
  std::string key(info.name);
  if (info.samples.size() > 1) key += SampleName(sample);
  return key;
}

// Reverses AudioFormatKey(). A bare container name gives its first sample type, and a rest that
// does not fit moves on to the next container, whose name may start the same way.
std::optional<std::pair<Container, SampleType>> AudioFormatFromKey(std::string_view key) {
  for (const ContainerInfo& info : Containers()) {
    if (!key.starts_with(info.name)) continue;
    const std::string_view rest = key.substr(info.name.size());
    if (rest.empty()) return std::pair{info.container, info.samples.front()};
    if (info.samples.size() < 2) continue;
    const std::optional<SampleType> sample = SampleForName(rest);
    if (sample && TakesSample(info.container, *sample)) return std::pair{info.container, *sample};
  }
  return std::nullopt;
}

// Counts whole measures: with 16 steps per measure, a loop end at 640 and a last note ending at
// 330, 310 / 16 gives 19. The minimum of 1 keeps the division valid.
std::optional<int32_t> MeasuresPastLastNote(const SongData& song) {
  const int32_t per = std::max(1, song.info.StepsPerMeasure());
  const int32_t past = (song.info.loop_end - LastNoteEnd(song)) / per;
  if (past < kFarMeasures) return std::nullopt;
  return past;
}

std::string LoopPastLastNoteText(const SongData& song, int32_t measures) {
  const int32_t per = std::max(1, song.info.StepsPerMeasure());
  return FillOwnText(OwnText::kLoopPastLastNote,
                     {CountText(song.info.loop_end / per), CountText(measures)});
}

// Part seconds are dropped: 5000000 frames at 44100 are 113 seconds, shown as 1:53.
std::string ExportedText(const std::string& path, uint64_t frames, int rate) {
  const uint64_t seconds = frames / static_cast<uint64_t>(std::max(1, rate));
  char duration[32];
  std::snprintf(duration, sizeof duration, "%llu:%02u",
                static_cast<unsigned long long>(seconds / 60), static_cast<unsigned>(seconds % 60));
  return FillOwnText(OwnText::kExported, {fs::path(path).filename().string(), duration});
}

void AudioExport::Register(CommandDispatch& dispatch) {
  dispatch.Register(cmd::kExportAudio, [this](const CommandInfo&) { ExportFromDialog(); });
}

std::optional<std::string> AudioExport::ChooseTarget(const ExportSettings& settings) {
  const AppState& state = refs_.state;
  // A file named after the song for a mix; for stems a folder of that name beside it, which
  // the export makes when it is missing.
  fs::path offered(state.current_file_name);
  // An empty path as the extension removes the old one, which leaves the folder name for stems.
  offered.replace_extension(settings.stems ? fs::path()
                                           : fs::path(Info(settings.container).extension));
  std::optional<std::string> path =
      refs_.files.ChooseAudioTarget(offered.string(), settings.container, settings.stems);
  if (!path || path->empty()) return std::nullopt;
  // An extension the user typed is kept, even if it is not the container's.
  if (!settings.stems && fs::path(*path).extension().empty())
    *path += Info(settings.container).extension;
  return path;
}

void AudioExport::Fail(const std::string& path, const std::string& why) {
  refs_.messages.ShowFileFailure(msg::kCouldNotAccess, caption::kError, path, why);
}

void AudioExport::ExportFromDialog() {
  if (gate_.Playing()) return;
  ExportSettings choices = remembered_;
  // The mutes come from the song as it is now, not from the remembered choices.
  for (int t = 0; t < kTrackCount; ++t)
    choices.muted[static_cast<size_t>(t)] =
        refs_.song.muted[static_cast<size_t>(t)].load(std::memory_order_relaxed) != 0;
  AudioExportModel model(choices, refs_.song);
  // The model is normalised first, so that the dialog never opens on a rate it does not list.
  model.SetContainer(model.draft.container);
  if (refs_.dialogs.Run(model) != DialogAnswer::kOk) return;
  if (const std::string problem = model.Problem(); !problem.empty()) {
    refs_.messages.ShowText(std::string(kAudioExportCaption), problem);
    return;
  }
  // Stored before the later questions, so cancelling the target still keeps these choices.
  remembered_ = model.draft;
  ExportSettings settings = EffectiveSettings(model.draft);
  const AppState& state = refs_.state;
  settings.title =
      state.untitled ? std::string() : fs::path(state.current_file_name).stem().string();
  if (const std::optional<int32_t> past = MeasuresPastLastNote(refs_.song))
    settings.end_at_last_note =
        refs_.messages.AskText(
            std::string(kAudioExportCaption), LoopPastLastNoteText(refs_.song, *past),
            std::string(OwnTextOf(OwnText::kEndAfterLastNote)),
            std::string(OwnTextOf(OwnText::kExportWholeLoop))) == MessageButton::Ok;

  const std::optional<std::string> target = ChooseTarget(settings);
  if (!target) return;
  // An untitled song has no file to protect, so the empty path skips the comparison below.
  const std::string input = state.untitled ? std::string() : state.current_file_name;
  // The export never replaces the song it comes from.
  if (!settings.stems && !input.empty() && SameFile(*target, input)) {
    Fail(*target, std::string(OwnTextOf(OwnText::kOpenSongsOwnFile)));
    return;
  }
  if (const std::string problem = SizeProblem(refs_.song, settings, *target); !problem.empty()) {
    Fail(*target, problem);
    return;
  }
  std::error_code ec;
  // Must be read before the job can create the folder. A mix counts as existing, so the cleanup
  // below applies to stems alone.
  const bool folder_existed = !settings.stems || fs::exists(*target, ec);
  AudioExportJob job(refs_.song, settings, *target, input);
  job.Start();
  progress_.Follow(job);
  const ExportResult& result = job.Wait();
  // The job removes the files it wrote but not the folder it made for them; an export that
  // wrote nothing leaves nothing behind.
  if (result.status != ExportStatus::kDone && !folder_existed && fs::is_directory(*target, ec) &&
      fs::is_empty(*target, ec))
    fs::remove(*target, ec);
  // A result that is neither kFailed nor kDone ends without a message.
  if (result.status == ExportStatus::kFailed)
    Fail(result.path.empty() ? *target : result.path, result.error);
  if (result.status == ExportStatus::kDone)
    refs_.shell.ShowInfo(ExportedText(*target, result.frames, settings.rate));
}

}  // namespace zym::app
