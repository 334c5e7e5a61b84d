// New, Open, recent entries, drops, Save, Save As, the MIDI export and the command-line song.
#include <QApplication>
#include <fstream>

#include "app/command_line.h"
#include "app/qt/editor.h"
#include "core/edit_history.h"
#include "core/message_table.h"
#include "core/song_file.h"
#include "midi/midi_writer.h"

namespace zym::app {

namespace {

constexpr int kCaptionError = 58;

bool CanRead(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return static_cast<bool>(in);
}

}  // namespace

bool Editor::AskBeforeDropping(int text, int caption) {
  if (!state_.IsOn(Pref::QuitMessage) || !state_.modified) return true;
  return messages_->ShowMessage(text, caption, MessageStyle::Question) == MessageButton::Ok;
}

void Editor::NewSong() {
  if (!AskBeforeDropping(32, 38)) return;
  ClearHistory(*song_);
  GrayHistory();
  state_.ResetFileName();
  ResetSong(*song_);
  engine_.SetPlayPosition(*song_, 0);
  view_.SetLeftStep(0);
  player_->ShowPosition(0, 0);
  state_.UpdateTitle(false);
  state_.untitled = true;
  ClearSelection(selection_, ClearReason::kSongReplaced);
  ShowInfo({});
  RedrawAll();
  state_.ResetMidiPrograms();
  ResetPrograms(midi_);
}

void Editor::OpenFromDialog() {
  if (!AskBeforeDropping(33, 39)) return;
  const std::optional<std::string> path = files_->ChooseSongToOpen(61);
  if (!path) return;
  // The file is tried once before anything is dropped: an unreadable choice changes nothing.
  if (!CanRead(*path)) {
    messages_->ShowMessage(46, kCaptionError, MessageStyle::Plain);
    return;
  }
  LoadSongFile(*path);
  ClearSelection(selection_, ClearReason::kSongReplaced);
  ShowInfo({});
  RedrawAll();
  state_.ResetMidiPrograms();
  ResetPrograms(midi_);
}

void Editor::OpenRecent(int position) {
  if (position < 0 || position >= kRecentCount || recent_.IsEmpty(position)) return;
  if (!AskBeforeDropping(33, 39)) return;
  // Loading rewrites the lists the sequencer reads: playback stops first.
  if (engine_.Playing()) PlayerCommand(ui::kPlayerStop);
  const std::string path = recent_.Entry(position);  // a copy: the load reorders the list
  LoadSongFile(path);
  ClearSelection(selection_, ClearReason::kSongReplaced);
  ShowInfo({});
  RedrawAll();
  state_.ResetMidiPrograms();
  ResetPrograms(midi_);
}

void Editor::LoadSongFile(const std::string& path) {
  state_.current_file_name = path;
  ClearHistory(*song_);
  GrayHistory();
  ResetSong(*song_);
  const FileResult result = LoadSong(*song_, path);
  if (!result) ShowLoadFailure(result);
  // The title names the file even when it failed to load, so the user sees which one. Such a
  // song stays untitled: Save then asks for a name, rather than writing the empty song over
  // the file that could not be read.
  state_.UpdateTitle(false);
  state_.untitled = !result.ok;
}

void Editor::ShowLoadFailure(const FileResult& result) {
  messages_->ShowMessage(result.message, result.caption, MessageStyle::Plain);
}

void Editor::FilesDropped(const std::vector<std::string>& paths) {
  if (paths.empty() || engine_.Playing()) return;
  window_->raise();
  window_->activateWindow();
  if (!AskBeforeDropping(33, 39)) return;
  // Only the first file counts; its name is taken whole, however long.
  state_.work_path = paths.front();
  if (ProbeSongFile(state_.work_path) != 0) {
    ShowInfo(std::string(MessageText(64)));
    return;
  }
  LoadSongFile(state_.work_path);
  RedrawAll();
}

bool Editor::Save() {
  if (state_.untitled) return SaveAs();
  WriteSongTo(state_.current_file_name);
  return true;
}

bool Editor::SaveAs() {
  const std::optional<std::string> path = files_->ChooseSongToSave(62, state_.current_file_name);
  if (!path) return false;
  state_.current_file_name = *path;
  WriteSongTo(*path);
  return true;
}

void Editor::WriteSongTo(const std::string& path) {
  const FileResult result = SaveSong(*song_, path);
  if (!result) messages_->ShowMessage(result.message, result.caption, MessageStyle::Plain);
  // A write that failed keeps the modified mark: the changes are not on disk.
  state_.UpdateTitle(!result.ok && state_.modified);
  state_.untitled = false;
}

void Editor::ExportMidi() {
  state_.work_path = MidiNameFor(state_.current_file_name);
  const std::optional<std::string> path =
      files_->ChooseMidiTarget(63, state_.work_path, midi_, song_->info);
  if (!path) return;
  state_.work_path = *path;
  const FileResult result = ExportStandardMidi(*song_, midi_, state_.work_path);
  if (!result) messages_->ShowMessage(result.message, result.caption, MessageStyle::Plain);
}

void Editor::LoadCommandLineSong(const std::string& command_line) {
  const std::string path = SongPathFromCommandLine(command_line);
  if (path.empty() || !StartsWithZym(path)) return;
  state_.current_file_name = path;
  const FileResult result = LoadSong(*song_, path);
  if (!result) {
    ShowLoadFailure(result);
    state_.ResetFileName();
    ResetSong(*song_);
    RedrawAll();
    return;
  }
  state_.UpdateTitle(false);
  state_.untitled = false;
  ClearSelection(selection_, ClearReason::kSongReplaced);
  ShowInfo({});
  RedrawAll();
}

}  // namespace zym::app
