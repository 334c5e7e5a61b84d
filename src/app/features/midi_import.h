// File > Import MIDI...: a Standard MIDI File becomes a new song, untitled and modified, so
// that Save asks for a name and the MIDI file is never written over. After the file is chosen
// a dialog shows what the song will be and what will not fit, for the steps per beat that the
// user picks; an import without that dialog shows what did not fit in one box. UI thread, and
// only while the song is stopped (the menu refuses it during playback).
#pragma once

#include <functional>
#include <string>

#include "app/app_state.h"
#include "app/commands/command_dispatch.h"
#include "app/features/dialogs.h"
#include "app/features/history.h"
#include "app/features/song_files.h"
#include "app/features/song_replacement.h"
#include "app/file_chooser.h"
#include "app/message_box.h"
#include "midi/midi_import.h"

namespace zym::app {

class MidiImport {
 public:
  // `files` asks before an unsaved song is dropped; `chooser` and `dialogs` pick the file and
  // its steps per beat.
  MidiImport(SongData& song, AppState& state, const SoundEngine& engine, FileChooser& chooser,
             DialogPresenter& dialogs, MessagePresenter& messages, SongReplacement& replacement,
             History& history, SongFiles& files)
      : song_(song),
        state_(state),
        engine_(engine),
        files_chooser_(chooser),
        dialogs_(dialogs),
        messages_(messages),
        replacement_(replacement),
        history_(history),
        files_(files) {}
  void Register(CommandDispatch& dispatch);
  // Called after every imported song, as after a new or opened one.
  void SetSongReplacedHandler(std::function<void()> handler) {
    song_replaced_ = std::move(handler);
  }

  // The menu command: the unsaved-changes question of Open, the file dialog, the import
  // dialog (its steps per beat are kept for the next import), the import.
  void ImportFromDialog();
  // Imports `path` in place of the song. A file that cannot be read or is damaged is reported
  // and changes nothing (false).
  bool Import(const std::string& path);

  MidiImportOptions options;

 private:
  // Reads and checks the whole file; a failure is reported (false).
  bool Read(const std::string& path, SmfFile& file);
  ImportReport Replace(const SmfFile& file);

  SongData& song_;
  AppState& state_;
  const SoundEngine& engine_;
  FileChooser& files_chooser_;
  DialogPresenter& dialogs_;
  MessagePresenter& messages_;
  SongReplacement& replacement_;
  History& history_;
  SongFiles& files_;
  std::function<void()> song_replaced_;
};

}  // namespace zym::app
