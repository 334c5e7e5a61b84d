// File > Export Audio...: the dialog of the audio file's format, rate, loops, fade and stems,
// then the file (or, for stems, the folder) chooser, then the render on a worker thread of its
// own engine behind a progress window with a Cancel. The choices are remembered for the next
// export and, through the settings file, the next run. UI thread, and only while the song is
// stopped (the menu refuses it during playback).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/commands/command_dispatch.h"
#include "app/features/dialogs.h"
#include "app/features/editor_parts.h"
#include "audio_file/audio_export.h"

namespace zym::app {

// The rates the dialog lists, lowest first: those of the usual three the container takes.
std::vector<int> DialogRates(Container container);

// How the settings file names a format: the container's name, with the sample type's when the
// container has a choice of them: "wav16", "wav24", "wav32f", "flac16", "flac24", "ogg", "opus",
// "mp3". A bare "wav" or "flac" reads as its default sample type.
std::string AudioFormatKey(Container container, SampleType sample);
std::optional<std::pair<Container, SampleType>> AudioFormatFromKey(std::string_view key);

// The settings an export of `choices` runs with: a seamless file takes no fade (the one
// chosen stays remembered for the next export that is not seamless).
ExportSettings EffectiveSettings(const ExportSettings& choices);

// Measures between the end of the last note's measure and the loop end, when the export
// should offer to end the file there: a loop that runs at least kFarMeasures past it.
inline constexpr int32_t kFarMeasures = 8;
std::optional<int32_t> MeasuresPastLastNote(const SongData& song);
// "The loop runs to measure 255, 247 measures after the last note."
std::string LoopPastLastNoteText(const SongData& song, int32_t measures);
// The status line once done: "Exported theme.ogg, 0:14".
std::string ExportedText(const std::string& path, uint64_t frames, int rate);

// The export dialog's fields, on a draft so that Cancel leaves the remembered choices alone.
class AudioExportModel final : public DialogModel {
 public:
  static constexpr std::string_view kName = "AUDIOEXPORT";
  static constexpr int kMinLoops = 1;
  static constexpr int kMaxLoops = 1000;
  static constexpr double kMaxFade = 600.0;

  AudioExportModel(const ExportSettings& settings, const SongData& song_data)
      : draft(settings), song(song_data) {}
  std::string_view Name() const override { return kName; }

  // A new container keeps the sample type and the rate where it takes them, else its default
  // sample type and the nearest rate it is offered.
  void SetContainer(Container container);
  std::vector<SampleType> Samples() const {
    return {Info(draft.container).samples.begin(), Info(draft.container).samples.end()};
  }
  std::vector<int> Rates() const { return DialogRates(draft.container); }
  // Why OK cannot export these choices, for a message; empty when it can.
  std::string Problem() const;

  ExportSettings draft;
  const SongData& song;
};

// The progress window of a running export. Follow() returns once the job has finished; a
// Cancel there calls the job's Cancel() and goes on waiting for the worker to stop.
class ExportProgress {
 public:
  virtual ~ExportProgress() = default;
  virtual void Follow(AudioExportJob& job) = 0;
};

class AudioExport {
 public:
  // `remembered`: the choices the last export (or the settings file) left.
  AudioExport(EditorParts& parts, ExportProgress& progress, const ExportSettings& remembered)
      : parts_(parts), progress_(progress), remembered_(remembered) {}
  void Register(CommandDispatch& dispatch);

  // The menu command: dialog, target, render.
  void ExportFromDialog();
  // What the next dialog opens on, and what the exit stores.
  const ExportSettings& Remembered() const { return remembered_; }

 private:
  std::optional<std::string> ChooseTarget(const ExportSettings& settings);
  void Fail(const std::string& path, const std::string& why);

  EditorParts& parts_;
  ExportProgress& progress_;
  ExportSettings remembered_;
};

// The caption of the export's own boxes.
inline constexpr std::string_view kAudioExportCaption = "Export Audio";

}  // namespace zym::app
