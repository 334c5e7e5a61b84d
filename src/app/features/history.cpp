/*
 * Wraps the core undo history so that the menu items, the title and the display follow each step.
 * An edit calls Snapshot before it touches the song and CancelSnapshot if nothing came of it; Undo
 * and Redo then swap the song's state through the core and call AfterStep to refresh what depends
 * on it. The core functions' return values decide when an item turns gray.
 */
#include "app/features/history.h"

#include "app/commands/command_ids.h"
#include "core/edit_history.h"

namespace zym::app {

// The handlers capture this object by pointer, so it must stay alive for as long as the dispatch
// can run them.
void History::Register(CommandDispatch& dispatch) {
  dispatch.Register(cmd::kUndo, [this](const CommandInfo&) { Undo(); });
  dispatch.Register(cmd::kRedo, [this](const CommandInfo&) { Redo(); });
}

// A new edit ends the redo chain, so Redo turns gray as Undo becomes available. The title is
// marked modified even when the core returns 0 and the menu items stay as they are.
void History::Snapshot() {
  if (TakeSnapshot(parts_.song) > 0) {
    parts_.shell.SetGrayed(cmd::kUndo, false);
    parts_.shell.SetGrayed(cmd::kRedo, true);
  }
  parts_.state.UpdateTitle(true);
}

void History::CancelSnapshot() {
  // The zym:: is needed here and in Undo and Redo: inside the class the plain name finds the
  // member function, which takes no song and hides the core function.
  if (zym::CancelSnapshot(parts_.song) == 2) parts_.shell.SetGrayed(cmd::kUndo, true);
}

void History::Undo() {
  if (zym::Undo(parts_.song) > 0) parts_.shell.SetGrayed(cmd::kUndo, true);
  AfterStep();
  parts_.shell.SetGrayed(cmd::kRedo, false);
  // Back at the start of the history the modified mark goes away; at a later point it stays.
  parts_.state.UpdateTitle(!HistoryAtStart(parts_.song.history));
}

void History::Redo() {
  if (zym::Redo(parts_.song) > 0) parts_.shell.SetGrayed(cmd::kRedo, true);
  parts_.shell.SetGrayed(cmd::kUndo, false);
  AfterStep();
}

// Leaves the title and the display alone; they are up to the code that puts the new song in place.
void History::Clear() {
  ClearHistory(parts_.song);
  parts_.shell.SetGrayed(cmd::kUndo, true);
  parts_.shell.SetGrayed(cmd::kRedo, true);
}

// A step may bring back another grid or song length.
void History::AfterStep() {
  SongData& song = parts_.song;
  // The grid pictures and the scroll limit are derived from the song's measure layout, so both are
  // renewed before the redraw, which would otherwise use the old grid.
  parts_.renderer.RebuildGridPictures(song.info.beats_per_measure, song.info.steps_per_beat);
  // The song may span 256 measures: with 16 steps a measure the limit is 4096 steps.
  parts_.view.SetStepLimit(song.info.StepsPerMeasure() * 256);
  parts_.shell.ShowWait(song.info.wait);
  parts_.Redraw();
}

}  // namespace zym::app
