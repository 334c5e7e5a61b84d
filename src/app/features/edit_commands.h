// The menu's commands on the song and the view that need no window of their own: the range
// operations and volume curves, Change Resolution, the selection commands, Rebuild Note
// Memory, Stop All Notes, Clear Recent Files, the zoom and the preference toggles. UI thread.
#pragma once

#include "app/commands/command_dispatch.h"
#include "app/features/editor_parts.h"
#include "app/features/history.h"

namespace zym::app {

class EditCommands {
 public:
  EditCommands(EditorParts& parts, History& history) : parts_(parts), history_(history) {}
  void Register(CommandDispatch& dispatch);

 private:
  void RebuildNoteMemory();

  EditorParts& parts_;
  History& history_;
};

}  // namespace zym::app
