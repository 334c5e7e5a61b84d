/*
 * Works in two stages: reading and parsing into locals, which can fail and return early, then
 * replacing the song in place, which has no failure exit. The second stage drops the undo history
 * and brings engine, view, title and selection into line with the new song. The playback and
 * unsaved-changes checks sit only on the menu path.
 */
#include "app/features/midi_import.h"

#include <vector>

#include "app/commands/command_ids.h"
#include "core/own_texts.h"

namespace zym::app {

void MidiImport::Register(CommandDispatch& dispatch) {
  dispatch.Register(cmd::kImportMidi, [this](const CommandInfo&) { ImportFromDialog(); });
}

void MidiImport::ImportFromDialog() {
  if (parts_.Playing()) return;
  if (!files_.AskBeforeDropping(msg::kAskBeforeLoad, caption::kLoad)) return;
  const std::optional<std::string> path = parts_.files.ChooseMidiToImport();
  if (path) Import(*path);
}

bool MidiImport::Import(const std::string& path) {
  // The whole file is read and checked before the song is touched.
  std::vector<uint8_t> bytes;
  SmfFile file;
  FileResult result = ReadMidiFile(path, bytes);
  // Runs only after a good read, so `result` keeps the first failure for the message.
  if (result) result = ParseMidiBytes(bytes, file);
  if (!result) {
    parts_.messages.ShowFileFailure(result.message, result.caption, path, result.detail);
    return false;
  }

  AppState& state = parts_.state;
  history_.Clear();
  state.ResetFileName();
  ResetSong(parts_.song);
  const ImportReport report = BuildSongFromSmf(file, options, parts_.song);
  parts_.engine.SetPlayPosition(parts_.song, 0);
  parts_.view.SetLeftStep(0);
  parts_.shell.ShowPlayerPosition(0, 0);
  // Not on disk as a song yet: Save asks for a name.
  state.untitled = true;
  state.UpdateTitle(true);
  // The handler is optional, and calling an empty std::function would throw.
  if (song_replaced_) song_replaced_();
  ClearSelection(parts_.selection, ClearReason::kSongReplaced);
  parts_.shell.ShowWait(parts_.song.info.wait);
  parts_.Redraw();
  state.ResetMidiPrograms();
  ResetPrograms(parts_.midi);

  // Left-out content is no failure: the import still returns true.
  if (const std::string left_out = DescribeLeftOut(report); !left_out.empty())
    parts_.messages.ShowText(std::string(OwnTextOf(OwnText::kImportTitle)), left_out);
  return true;
}

}  // namespace zym::app
