/*
 * Replaces the current song with one built from a MIDI file, either through dialogs or straight
 * from a path. Both routes parse the file into a local SmfFile first and call Replace last, so a
 * failed read or a cancelled dialog returns before the song or its undo history is touched.
 */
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
  if (engine_.Playing()) return;
  if (!files_.AskBeforeDropping(msg::kAskBeforeLoad, caption::kLoad)) return;
  const std::optional<std::string> path = files_chooser_.ChooseMidiToImport();
  if (!path) return;
  SmfFile file;
  if (!Read(*path, file)) return;
  MidiImportModel model(file, options.steps_per_beat);
  if (dialogs_.Run(model) != DialogAnswer::kOk) return;
  // Stored before Replace, because BuildSongFromSmf takes the steps per beat from options; a
  // cancelled dialog keeps the earlier value.
  options.steps_per_beat = model.Steps();
  Replace(file);
}

bool MidiImport::Import(const std::string& path) {
  SmfFile file;
  if (!Read(path, file)) return false;
  const ImportReport report = Replace(file);
  if (const std::string left_out = DescribeLeftOut(report); !left_out.empty())
    messages_.ShowText(std::string(OwnTextOf(OwnText::kImportTitle)), left_out);
  return true;
}

bool MidiImport::Read(const std::string& path, SmfFile& file) {
  // The whole file is read and checked before the song is touched.
  std::vector<uint8_t> bytes;
  FileResult result = ReadMidiFile(path, bytes);
  // Parsing runs only after a good read, so the one check below reports whichever of the two
  // failed.
  if (result) result = ParseMidiBytes(bytes, file);
  if (!result) {
    messages_.ShowFileFailure(result.message, result.caption, path, result.detail);
    return false;
  }
  return true;
}

ImportReport MidiImport::Replace(const SmfFile& file) {
  history_.Clear();
  state_.ResetFileName();
  ResetSong(song_);
  ImportReport report = BuildSongFromSmf(file, options, song_);
  replacement_.Rewind();
  // Not on disk as a song yet: Save asks for a name.
  state_.untitled = true;
  state_.UpdateTitle(true);
  // The handler is optional, and calling an empty std::function would throw.
  if (song_replaced_) song_replaced_();
  replacement_.Finish();
  return report;
}

}  // namespace zym::app
