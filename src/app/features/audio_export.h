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

#include "app/app_state.h"
#include "app/commands/command_dispatch.h"
#include "app/features/dialogs.h"
#include "app/features/edit_gate.h"
#include "app/features/shell.h"
#include "app/file_chooser.h"
#include "app/message_box.h"
#include "core/song_data.h"
#include "dialog_models/audio_export_model.h"

namespace zym::app {

// How the settings file names a format: the container's name, with the sample type's when the
// container has a choice of them: "wav16", "wav24", "wav32f", "flac16", "flac24", "ogg", "opus",
// "mp3". A bare "wav" or "flac" reads as its default sample type.
std::string AudioFormatKey(Container container, SampleType sample);
std::optional<std::pair<Container, SampleType>> AudioFormatFromKey(std::string_view key);

// Measures between the end of the last note's measure and the loop end, when the export
// should offer to end the file there: a loop that runs at least kFarMeasures past it.
inline constexpr int32_t kFarMeasures = 8;
std::optional<int32_t> MeasuresPastLastNote(const SongData& song);
// "The loop runs to measure 255, 247 measures after the last note."
std::string LoopPastLastNoteText(const SongData& song, int32_t measures);
// The status line once done: "Exported theme.ogg, 0:14".
std::string ExportedText(const std::string& path, uint64_t frames, int rate);

// The progress window of a running export. Follow() returns once the job has finished; a
// Cancel there calls the job's Cancel() and goes on waiting for the worker to stop.
class ExportProgress {
 public:
  virtual ~ExportProgress() = default;
  virtual void Follow(AudioExportJob& job) = 0;
};

class AudioExport {
 public:
  // What the export reads and asks with; `shell` shows the InfoLine once it is done.
  struct Refs {
    const SongData& song;
    const AppState& state;
    FileChooser& files;
    DialogPresenter& dialogs;
    MessagePresenter& messages;
    Shell& shell;
  };
  // `remembered`: the choices the last export (or the settings file) left.
  AudioExport(const Refs& refs, EditGate& gate, ExportProgress& progress,
              const ExportSettings& remembered)
      : refs_(refs), gate_(gate), progress_(progress), remembered_(remembered) {}
  void Register(CommandDispatch& dispatch);

  // The menu command: dialog, target, render.
  void ExportFromDialog();
  // What the next dialog opens on, and what the exit stores.
  const ExportSettings& Remembered() const { return remembered_; }

 private:
  std::optional<std::string> ChooseTarget(const ExportSettings& settings);
  void Fail(const std::string& path, const std::string& why);

  Refs refs_;
  EditGate& gate_;
  ExportProgress& progress_;
  ExportSettings remembered_;
};

// The caption of the export's own boxes.
inline constexpr std::string_view kAudioExportCaption = "Export Audio";

}  // namespace zym::app
