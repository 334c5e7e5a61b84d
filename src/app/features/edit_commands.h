// The menu's commands on the song and the view that need no window of their own: the range
// operations and volume curves, Change Resolution, the selection commands, Rebuild Note
// Memory, Stop All Notes, Clear Recent Files, the zoom and the preference toggles. UI thread.
#pragma once

#include "app/app_state.h"
#include "app/commands/command_dispatch.h"
#include "app/features/edit_gate.h"
#include "app/features/history.h"
#include "app/message_box.h"
#include "app/recent_files.h"
#include "core/selection.h"
#include "core/song_data.h"
#include "sound/sound_engine.h"
#include "view/score_view.h"

namespace zym::app {

class EditCommands {
 public:
  // The parts the commands change, and `shell` for the recent list, the wait box and the
  // focus after Change Resolution.
  struct Refs {
    SongData& song;
    Selection& selection;
    ScoreView& view;
    SoundEngine& engine;
    AppState& state;
    RecentFileList& recent;
    MessagePresenter& messages;
    Shell& shell;
  };
  EditCommands(const Refs& refs, EditGate& gate, History& history)
      : song_(refs.song),
        selection_(refs.selection),
        view_(refs.view),
        engine_(refs.engine),
        state_(refs.state),
        recent_(refs.recent),
        messages_(refs.messages),
        shell_(refs.shell),
        gate_(gate),
        history_(history) {}
  void Register(CommandDispatch& dispatch);

 private:
  void RebuildNoteMemory();

  SongData& song_;
  Selection& selection_;
  ScoreView& view_;
  SoundEngine& engine_;
  AppState& state_;
  RecentFileList& recent_;
  MessagePresenter& messages_;
  Shell& shell_;
  EditGate& gate_;
  History& history_;
};

}  // namespace zym::app
