#include "app/features/midi_import.h"

#include <vector>

#include "app/commands/command_ids.h"
#include "core/own_texts.h"
#include "dialog_models/midi_import_model.h"

namespace zym::app {

void MidiImport::Register(CommandDispatch& dispatch) {
  dispatch.Register(cmd::kImportMidi, [this](const CommandInfo&) { ImportFromDialog(); });
}

void MidiImport::ImportFromDialog() {
  if (parts_.Playing()) return;
  if (!files_.AskBeforeDropping(msg::kAskBeforeLoad, caption::kLoad)) return;
  const std::optional<std::string> path = parts_.files.ChooseMidiToImport();
  if (!path) return;
  SmfFile file;
  if (!Read(*path, file)) return;
  MidiImportModel model(file, options.steps_per_beat);
  if (parts_.dialogs.Run(model) != DialogAnswer::kOk) return;
  options.steps_per_beat = model.Steps();
  Replace(file);
}

bool MidiImport::Import(const std::string& path) {
  SmfFile file;
  if (!Read(path, file)) return false;
  const ImportReport report = Replace(file);
  if (const std::string left_out = DescribeLeftOut(report); !left_out.empty())
    parts_.messages.ShowText(std::string(OwnTextOf(OwnText::kImportTitle)), left_out);
  return true;
}

bool MidiImport::Read(const std::string& path, SmfFile& file) {
  // The whole file is read and checked before the song is touched.
  std::vector<uint8_t> bytes;
  FileResult result = ReadMidiFile(path, bytes);
  if (result) result = ParseMidiBytes(bytes, file);
  if (!result) {
    parts_.messages.ShowFileFailure(result.message, result.caption, path, result.detail);
    return false;
  }
  return true;
}

ImportReport MidiImport::Replace(const SmfFile& file) {
  AppState& state = parts_.state;
  history_.Clear();
  state.ResetFileName();
  ResetSong(parts_.song);
  ImportReport report = BuildSongFromSmf(file, options, parts_.song);
  parts_.engine.SetPlayPosition(parts_.song, 0);
  parts_.view.SetLeftStep(0);
  parts_.shell.ShowPlayerPosition(0, 0);
  // Not on disk as a song yet: Save asks for a name.
  state.untitled = true;
  state.UpdateTitle(true);
  if (song_replaced_) song_replaced_();
  ClearSelection(parts_.selection, ClearReason::kSongReplaced);
  parts_.shell.ShowWait(parts_.song.info.wait);
  parts_.Redraw();
  state.ResetMidiPrograms();
  ResetPrograms(parts_.midi);
  return report;
}

}  // namespace zym::app
