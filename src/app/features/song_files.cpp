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
    if (!refs_.recent.IsEmpty(0)) OpenRecent(0);
  });
  dispatch.RegisterRange(kFirstRecentCommand, kRecentCount, [this](int p) { OpenRecent(p); });
  dispatch.Register(cmd::kExportMidi, [this](const CommandInfo&) { ExportMidi(); });
}

bool SongFiles::AskBeforeDropping(int text, int caption) {
  if (!refs_.state.IsOn(Pref::QuitMessage) || !refs_.state.modified) return true;
  return refs_.messages.ShowMessage(text, caption, MessageStyle::Question) == MessageButton::Ok;
}

void SongFiles::NewSong() {
  if (!AskBeforeDropping(msg::kAskBeforeNew, caption::kNew)) return;
  history_.Clear();
  refs_.state.ResetFileName();
  ResetSong(refs_.song);
  refs_.engine.SetPlayPosition(refs_.song, 0);
  refs_.view.SetLeftStep(0);
  refs_.shell.ShowPlayerPosition(0, 0);
  refs_.state.UpdateTitle(false);
  refs_.state.untitled = true;
  if (song_replaced_) song_replaced_();
  AfterSongReplaced();
}

void SongFiles::OpenFromDialog() {
  if (!AskBeforeDropping(msg::kAskBeforeLoad, caption::kLoad)) return;
  const std::optional<std::string> path = refs_.files.ChooseSongToOpen(msg::kOpenTitle);
  if (!path) return;
  // The file is tried once before anything is dropped: an unreadable choice changes nothing.
  if (const std::string why = WhyUnreadable(*path); !why.empty()) {
    refs_.messages.ShowFileFailure(msg::kCouldNotAccess, caption::kError, *path, why);
    return;
  }
  LoadSongFile(*path);
  AfterSongReplaced();
}

void SongFiles::OpenRecent(int position) {
  if (position < 0 || position >= kRecentCount || refs_.recent.IsEmpty(position)) return;
  if (!AskBeforeDropping(msg::kAskBeforeLoad, caption::kLoad)) return;
  // Loading rewrites the lists the sequencer reads: playback stops first.
  playback_.Stop();
  const std::string path = refs_.recent.Entry(position);  // a copy: the load reorders the list
  LoadSongFile(path);
  AfterSongReplaced();
}

void SongFiles::LoadSongFile(const std::string& path) {
  AppState& state = refs_.state;
  state.current_file_name = AbsoluteSongPath(path);
  history_.Clear();
  ResetSong(refs_.song);
  const FileResult result = LoadAndStamp(state.current_file_name);
  if (!result) ShowFailure(result, path);
  // The title names the file even when it failed to load, so the user sees which one. Such a
  // song stays untitled: Save then asks for a name, rather than writing the empty song over
  // the file that could not be read.
  state.UpdateTitle(false);
  state.untitled = !result.ok;
  refs_.shell.ShowWait(refs_.song.info.wait);
  if (song_replaced_) song_replaced_();
}

FileResult SongFiles::LoadAndStamp(const std::string& path) {
  // The stamp before the read: a change in between then shows as a change at the next Save,
  // where the other order would take the other program's content for ours.
  refs_.state.known_files.Remember(path);
  FileResult result = LoadSong(refs_.song, path);
  if (!result) {
    refs_.state.known_files.Forget(path);
    return result;
  }
  AddRecent(path);
  LoadPviBeside(path);
  return result;
}

void SongFiles::AddRecent(const std::string& path) {
  refs_.recent.Add(path);
  refs_.shell.ShowRecent(refs_.recent);
}

void SongFiles::AfterSongReplaced() {
  ClearSelection(refs_.selection, ClearReason::kSongReplaced);
  refs_.shell.ShowWait(refs_.song.info.wait);
  gate_.Redraw();
  refs_.state.ResetMidiPrograms();
  ResetPrograms(refs_.midi);
}

void SongFiles::ShowFailure(const FileResult& result, const std::string& path) {
  // A file that could not be reached or written says why; a damaged song's detail is for logs.
  if (result.message == msg::kCouldNotAccess && !result.detail.empty())
    refs_.messages.ShowFileFailure(result.message, result.caption, path, result.detail);
  else
    refs_.messages.ShowMessage(result.message, result.caption, MessageStyle::Plain);
}

void SongFiles::FilesDropped(const std::vector<std::string>& paths) {
  if (paths.empty() || gate_.Playing()) return;
  refs_.shell.RaiseMainWindow();
  if (!AskBeforeDropping(msg::kAskBeforeLoad, caption::kLoad)) return;
  // Only the first file counts; its name is taken whole, however long.
  refs_.state.work_path = paths.front();
  if (ProbeSongFile(refs_.state.work_path) != 0) {
    refs_.shell.ShowInfo(std::string(MessageText(msg::kNotASong)));
    return;
  }
  LoadSongFile(refs_.state.work_path);
  gate_.Redraw();
}

bool SongFiles::Save() {
  if (refs_.state.untitled) return SaveAs();
  switch (AskIfChangedByOthers(refs_.state.current_file_name)) {
    case ChangedFileAnswer::kOverwrite:
      break;
    case ChangedFileAnswer::kSaveAs:
      return SaveAs();
    case ChangedFileAnswer::kCancel:
      return false;
  }
  WriteSongTo(refs_.state.current_file_name);
  return true;
}

ChangedFileAnswer SongFiles::AskIfChangedByOthers(const std::string& path) {
  if (!refs_.state.known_files.ChangedByOthers(path)) return ChangedFileAnswer::kOverwrite;
  return refs_.messages.AskAboutChangedFile(path);
}

bool SongFiles::SaveAs() {
  const std::optional<std::string> path =
      refs_.files.ChooseSongToSave(msg::kSaveTitle, refs_.state.current_file_name);
  if (!path) return false;
  refs_.state.current_file_name = AbsoluteSongPath(*path);
  WriteSongTo(refs_.state.current_file_name);
  return true;
}

void SongFiles::WriteSongTo(const std::string& path) {
  const FileResult result = SaveSong(refs_.song, path);
  if (result) {
    AddRecent(path);
    if (pvi_saved_) pvi_saved_(path);
    refs_.state.known_files.Remember(path);
  } else {
    ShowFailure(result, path);
  }
  // A write that failed keeps the modified mark: the changes are not on disk.
  refs_.state.UpdateTitle(!result.ok && refs_.state.modified);
  refs_.state.untitled = false;
}

void SongFiles::ExportMidi() {
  AppState& state = refs_.state;
  state.work_path = MidiNameFor(state.current_file_name);
  const std::optional<std::string> path =
      refs_.files.ChooseMidiTarget(msg::kMidiTitle, state.work_path);
  if (!path) return;
  // The export never replaces the song it comes from.
  if (!state.untitled && SameFile(*path, state.current_file_name)) {
    refs_.messages.ShowFileFailure(msg::kCouldNotAccess, caption::kError, *path,
                                   std::string(OwnTextOf(OwnText::kOpenSongsOwnFile)));
    return;
  }
  MidiOptionsModel options(refs_.midi, refs_.song.info);
  if (refs_.dialogs.Run(options) != DialogAnswer::kOk) return;
  refs_.midi = options.draft;
  // A MIDI file this editor wrote and another program changed since is not replaced unasked;
  // Save As goes back to the file dialog.
  const std::string target = AbsoluteSongPath(*path);
  const ChangedFileAnswer answer = AskIfChangedByOthers(target);
  if (answer == ChangedFileAnswer::kCancel) return;
  if (answer == ChangedFileAnswer::kSaveAs) return ExportMidi();
  state.work_path = *path;
  const FileResult result = ExportStandardMidi(refs_.song, refs_.midi, state.work_path);
  if (!result) ShowFailure(result, state.work_path);
  if (result) state.known_files.Remember(target);
}

void SongFiles::LoadCommandLineSong(const std::string& command_line) {
  const std::string path = SongPathFromCommandLine(command_line);
  if (path.empty() || !StartsWithZym(path)) return;
  AppState& state = refs_.state;
  state.current_file_name = AbsoluteSongPath(path);
  const FileResult result = LoadAndStamp(state.current_file_name);
  if (!result) {
    ShowFailure(result, path);
    state.ResetFileName();
    ResetSong(refs_.song);
    gate_.Redraw();
    return;
  }
  state.UpdateTitle(false);
  state.untitled = false;
  if (song_replaced_) song_replaced_();
  ClearSelection(refs_.selection, ClearReason::kSongReplaced);
  refs_.shell.ShowWait(refs_.song.info.wait);
  gate_.Redraw();
}

}  // namespace zym::app
