#include "app/features/song_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/command_line.h"
#include "app/commands/command_ids.h"
#include "app/features/playback.h"
#include "core/atomic_file.h"
#include "core/input_file.h"
#include "core/message_table.h"
#include "core/own_texts.h"
#include "core/song_file.h"
#include "midi/midi_writer.h"

namespace zym::app {

namespace {

// Empty when `path` can be read as a song; else why not, said of the file.
std::string WhyUnreadable(const std::string& path) {
  if (std::string why = CheckRegularFile(path); !why.empty()) return why;  // a FIFO would block
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::string("cannot be read (") + std::strerror(errno) + ")";
  return {};
}

}  // namespace

std::string AbsoluteSongPath(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (ec) return path;
  return absolute.lexically_normal().string();
}

void SongFiles::Register(CommandDispatch& dispatch) {
  dispatch.Register(cmd::kNew, [this](const CommandInfo&) { NewSong(); });
  dispatch.Register(cmd::kOpen, [this](const CommandInfo&) { OpenFromDialog(); });
  dispatch.Register(cmd::kOpenFirstRecent, [this](const CommandInfo&) {
    if (!parts_.recent.IsEmpty(0)) OpenRecent(0);
  });
  dispatch.RegisterRange(kFirstRecentCommand, kRecentCount, [this](int p) { OpenRecent(p); });
  dispatch.Register(cmd::kExportMidi, [this](const CommandInfo&) { ExportMidi(); });
}

bool SongFiles::AskBeforeDropping(int text, int caption) {
  if (!parts_.state.IsOn(Pref::QuitMessage) || !parts_.state.modified) return true;
  return parts_.messages.ShowMessage(text, caption, MessageStyle::Question) == MessageButton::Ok;
}

void SongFiles::NewSong() {
  if (!AskBeforeDropping(msg::kAskBeforeNew, caption::kNew)) return;
  history_.Clear();
  parts_.state.ResetFileName();
  ResetSong(parts_.song);
  parts_.engine.SetPlayPosition(parts_.song, 0);
  parts_.view.SetLeftStep(0);
  parts_.shell.ShowPlayerPosition(0, 0);
  parts_.state.UpdateTitle(false);
  parts_.state.untitled = true;
  if (song_replaced_) song_replaced_();
  AfterSongReplaced();
}

void SongFiles::OpenFromDialog() {
  if (!AskBeforeDropping(msg::kAskBeforeLoad, caption::kLoad)) return;
  const std::optional<std::string> path = parts_.files.ChooseSongToOpen(msg::kOpenTitle);
  if (!path) return;
  // The file is tried once before anything is dropped: an unreadable choice changes nothing.
  if (const std::string why = WhyUnreadable(*path); !why.empty()) {
    parts_.messages.ShowFileFailure(msg::kCouldNotAccess, caption::kError, *path, why);
    return;
  }
  LoadSongFile(*path);
  AfterSongReplaced();
}

void SongFiles::OpenRecent(int position) {
  if (position < 0 || position >= kRecentCount || parts_.recent.IsEmpty(position)) return;
  if (!AskBeforeDropping(msg::kAskBeforeLoad, caption::kLoad)) return;
  // Loading rewrites the lists the sequencer reads: playback stops first.
  playback_.Stop();
  const std::string path = parts_.recent.Entry(position);  // a copy: the load reorders the list
  LoadSongFile(path);
  AfterSongReplaced();
}

void SongFiles::LoadSongFile(const std::string& path) {
  AppState& state = parts_.state;
  state.current_file_name = AbsoluteSongPath(path);
  history_.Clear();
  ResetSong(parts_.song);
  const FileResult result = LoadAndStamp(state.current_file_name);
  if (!result) ShowFailure(result, path);
  // The title names the file even when it failed to load, so the user sees which one. Such a
  // song stays untitled: Save then asks for a name, rather than writing the empty song over
  // the file that could not be read.
  state.UpdateTitle(false);
  state.untitled = !result.ok;
  parts_.shell.ShowWait(parts_.song.info.wait);
  if (song_replaced_) song_replaced_();
}

FileResult SongFiles::LoadAndStamp(const std::string& path) {
  // The stamp before the read: a change in between then shows as a change at the next Save,
  // where the other order would take the other program's content for ours.
  parts_.state.known_files.Remember(path);
  FileResult result = LoadSong(parts_.song, path);
  if (!result) {
    parts_.state.known_files.Forget(path);
    return result;
  }
  AddRecent(path);
  LoadPviBeside(path);
  return result;
}

void SongFiles::AddRecent(const std::string& path) {
  parts_.recent.Add(path);
  parts_.shell.ShowRecent(parts_.recent);
}

void SongFiles::AfterSongReplaced() {
  ClearSelection(parts_.selection, ClearReason::kSongReplaced);
  parts_.shell.ShowWait(parts_.song.info.wait);
  gate_.Redraw();
  parts_.state.ResetMidiPrograms();
  ResetPrograms(parts_.midi);
}

void SongFiles::ShowFailure(const FileResult& result, const std::string& path) {
  // A file that could not be reached or written says why; a damaged song's detail is for logs.
  if (result.message == msg::kCouldNotAccess && !result.detail.empty())
    parts_.messages.ShowFileFailure(result.message, result.caption, path, result.detail);
  else
    parts_.messages.ShowMessage(result.message, result.caption, MessageStyle::Plain);
}

void SongFiles::FilesDropped(const std::vector<std::string>& paths) {
  if (paths.empty() || gate_.Playing()) return;
  parts_.shell.RaiseMainWindow();
  if (!AskBeforeDropping(msg::kAskBeforeLoad, caption::kLoad)) return;
  // Only the first file counts; its name is taken whole, however long.
  parts_.state.work_path = paths.front();
  if (ProbeSongFile(parts_.state.work_path) != 0) {
    parts_.shell.ShowInfo(std::string(MessageText(msg::kNotASong)));
    return;
  }
  LoadSongFile(parts_.state.work_path);
  gate_.Redraw();
}

bool SongFiles::Save() {
  if (parts_.state.untitled) return SaveAs();
  switch (AskIfChangedByOthers(parts_.state.current_file_name)) {
    case ChangedFileAnswer::kOverwrite:
      break;
    case ChangedFileAnswer::kSaveAs:
      return SaveAs();
    case ChangedFileAnswer::kCancel:
      return false;
  }
  WriteSongTo(parts_.state.current_file_name);
  return true;
}

ChangedFileAnswer SongFiles::AskIfChangedByOthers(const std::string& path) {
  if (!parts_.state.known_files.ChangedByOthers(path)) return ChangedFileAnswer::kOverwrite;
  return parts_.messages.AskAboutChangedFile(path);
}

bool SongFiles::SaveAs() {
  const std::optional<std::string> path =
      parts_.files.ChooseSongToSave(msg::kSaveTitle, parts_.state.current_file_name);
  if (!path) return false;
  parts_.state.current_file_name = AbsoluteSongPath(*path);
  WriteSongTo(parts_.state.current_file_name);
  return true;
}

void SongFiles::WriteSongTo(const std::string& path) {
  const FileResult result = SaveSong(parts_.song, path);
  if (result) {
    AddRecent(path);
    if (pvi_saved_) pvi_saved_(path);
    parts_.state.known_files.Remember(path);
  } else {
    ShowFailure(result, path);
  }
  // A write that failed keeps the modified mark: the changes are not on disk.
  parts_.state.UpdateTitle(!result.ok && parts_.state.modified);
  parts_.state.untitled = false;
}

void SongFiles::ExportMidi() {
  AppState& state = parts_.state;
  state.work_path = MidiNameFor(state.current_file_name);
  const std::optional<std::string> path =
      parts_.files.ChooseMidiTarget(msg::kMidiTitle, state.work_path);
  if (!path) return;
  // The export never replaces the song it comes from.
  if (!state.untitled && SameFile(*path, state.current_file_name)) {
    parts_.messages.ShowFileFailure(msg::kCouldNotAccess, caption::kError, *path,
                                    std::string(OwnTextOf(OwnText::kOpenSongsOwnFile)));
    return;
  }
  MidiOptionsModel options(parts_.midi, parts_.song.info);
  if (parts_.dialogs.Run(options) != DialogAnswer::kOk) return;
  parts_.midi = options.draft;
  // A MIDI file this editor wrote and another program changed since is not replaced unasked;
  // Save As goes back to the file dialog.
  const std::string target = AbsoluteSongPath(*path);
  const ChangedFileAnswer answer = AskIfChangedByOthers(target);
  if (answer == ChangedFileAnswer::kCancel) return;
  if (answer == ChangedFileAnswer::kSaveAs) return ExportMidi();
  state.work_path = *path;
  const FileResult result = ExportStandardMidi(parts_.song, parts_.midi, state.work_path);
  if (!result) ShowFailure(result, state.work_path);
  if (result) state.known_files.Remember(target);
}

void SongFiles::LoadCommandLineSong(const std::string& command_line) {
  const std::string path = SongPathFromCommandLine(command_line);
  if (path.empty() || !StartsWithZym(path)) return;
  AppState& state = parts_.state;
  state.current_file_name = AbsoluteSongPath(path);
  const FileResult result = LoadAndStamp(state.current_file_name);
  if (!result) {
    ShowFailure(result, path);
    state.ResetFileName();
    ResetSong(parts_.song);
    gate_.Redraw();
    return;
  }
  state.UpdateTitle(false);
  state.untitled = false;
  if (song_replaced_) song_replaced_();
  ClearSelection(parts_.selection, ClearReason::kSongReplaced);
  parts_.shell.ShowWait(parts_.song.info.wait);
  gate_.Redraw();
}

}  // namespace zym::app
