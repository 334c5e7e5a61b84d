// Undo and redo as the editor offers them: snapshots with the Undo and Redo items kept in
// step, the modified mark, and the commands. UI thread.
#pragma once

#include "app/commands/command_dispatch.h"
#include "app/features/editor_parts.h"

namespace zym::app {

class History {
 public:
  explicit History(EditorParts& parts) : parts_(parts) {}
  void Register(CommandDispatch& dispatch);

  // Before every change of the song: enables Undo, grays Redo, marks the song modified.
  void Snapshot();
  // Drops the snapshot of a change that changed nothing.
  void CancelSnapshot();
  void Undo();
  void Redo();
  // Before a new or loaded song: nothing to undo or redo.
  void Clear();

 private:
  void AfterStep();
  EditorParts& parts_;
};

}  // namespace zym::app
