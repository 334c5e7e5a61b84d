// The song file flows: New, Open, the recent entries, dropped files, Save, Save As, the MIDI
// export and the song named on the command line. Songs are known by their absolute path, so
// a recent entry opens whatever folder the editor was started from. UI thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/commands/command_dispatch.h"
#include "app/features/dialogs.h"
#include "app/features/edit_gate.h"
#include "app/features/history.h"
#include "app/features/shell.h"
#include "app/file_chooser.h"
#include "app/message_box.h"
#include "app/recent_files.h"
#include "core/file_result.h"
#include "core/selection.h"
#include "core/song_data.h"
#include "midi/midi_options.h"
#include "sound/sound_engine.h"
#include "view/score_view.h"

namespace zym::app {

class Playback;

class SongFiles {
 public:
  // What a new, opened or saved song changes, and what asks the user: `files` and `dialogs`
  // choose the files and the MIDI export's options.
  struct Refs {
    SongData& song;
    ScoreView& view;
    Selection& selection;
    SoundEngine& engine;
    AppState& state;
    RecentFileList& recent;
    MidiExportOptions& midi;
    Shell& shell;
    MessagePresenter& messages;
    FileChooser& files;
    DialogPresenter& dialogs;
  };
  SongFiles(const Refs& refs, EditGate& gate, History& history, Playback& playback)
      : refs_(refs), gate_(gate), history_(history), playback_(playback) {}
  // Save and Save As are not among them: the autosave feature carries them out through
  // Save() and SaveAs(), since a save also ends the song's autosave.
  void Register(CommandDispatch& dispatch);
  // Called after every new, opened or dropped song (the track bar shows track "1" again).
  void SetSongReplacedHandler(std::function<void()> handler) {
    song_replaced_ = std::move(handler);
  }
  // What follows a song file's successful read and write, after the recent list has taken
  // it: the .pvi file beside it (its feature decides whether its preference is on).
  void SetPviHooks(std::function<void(const std::string&)> loaded,
                   std::function<void(const std::string&)> saved) {
    pvi_loaded_ = std::move(loaded);
    pvi_saved_ = std::move(saved);
  }
  // The .pvi beside `path` as opening that song reads it (a song recovered from autosave).
  void LoadPviBeside(const std::string& path) {
    if (pvi_loaded_) pvi_loaded_(path);
  }

  void NewSong();
  void OpenFromDialog();
  void OpenRecent(int position);
  void FilesDropped(const std::vector<std::string>& paths);
  bool Save();
  bool SaveAs();
  void ExportMidi();
  void LoadCommandLineSong(const std::string& command_line);

  // The unsaved-changes question, asked only when it applies: false when the user cancelled.
  bool AskBeforeDropping(int text, int caption);

 private:
  void LoadSongFile(const std::string& path);        // history, reset, load, title, display
  void AfterSongReplaced();                          // selection, message line, redraw, programs
  FileResult LoadAndStamp(const std::string& path);  // the load, its file's stamp kept
  void ShowFailure(const FileResult& result, const std::string& path);
  void AddRecent(const std::string& path);
  void WriteSongTo(const std::string& path);
  // kOverwrite when `path` is not known to be changed by another program, else the user's
  // answer.
  ChangedFileAnswer AskIfChangedByOthers(const std::string& path);

  Refs refs_;
  EditGate& gate_;
  History& history_;
  Playback& playback_;
  std::function<void()> song_replaced_;
  std::function<void(const std::string&)> pvi_loaded_;
  std::function<void(const std::string&)> pvi_saved_;
};

// The absolute, normalised form of `path` ("examples/demo.zym" from /home/u becomes
// "/home/u/examples/demo.zym"); a path that is already absolute only loses "." and "..".
std::string AbsoluteSongPath(const std::string& path);

}  // namespace zym::app
