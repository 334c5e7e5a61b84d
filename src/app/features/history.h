// Undo and redo as the editor offers them: snapshots with the Undo and Redo items kept in
// step, the modified mark, and the commands. UI thread.
#pragma once

#include "app/app_state.h"
#include "app/commands/command_dispatch.h"
#include "app/features/edit_gate.h"
#include "app/features/shell.h"
#include "core/song_data.h"
#include "view/score_renderer.h"
#include "view/score_view.h"

namespace zym::app {

class History {
 public:
  // `shell` keeps the Undo and Redo items and the wait box; `renderer` and `view` follow a
  // step that changed the grid.
  History(SongData& song, AppState& state, Shell& shell, ScoreRenderer& renderer, ScoreView& view,
          EditGate& gate)
      : song_(song), state_(state), shell_(shell), renderer_(renderer), view_(view), gate_(gate) {}
  void Register(CommandDispatch& dispatch);

  // Before every change of the song: enables Undo, grays Redo, marks the song modified.
  void Snapshot();
  // Drops the snapshot of a change that changed nothing.
  void CancelSnapshot();
  // During playback (with "Edit While Playing") a step that would bring back other voices or
  // another tempo is refused: the sequencer plays on with the voices and the tempo it has.
  // Returns whether the step was taken.
  bool Undo();
  bool Redo();
  // Before a new or loaded song: nothing to undo or redo.
  void Clear();

 private:
  void AfterStep();
  // The snapshot an undo (-1) or redo (+1) would restore; null when there is none.
  const SongSnapshot* StepTarget(int direction) const;
  // A step while playing is refused when it would change the voices or the tempo.
  bool StepAllowedWhilePlaying(int direction) const;

  SongData& song_;
  AppState& state_;
  Shell& shell_;
  ScoreRenderer& renderer_;
  ScoreView& view_;
  EditGate& gate_;
};

}  // namespace zym::app
