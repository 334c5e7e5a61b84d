/*
 * Wraps a blocking dialog run between switching windows off and back on in mirrored order.
 */
#include "app/features/song_dialog_host.h"

namespace zym::app {

DialogAnswer EditorDialogHost::RunModal(DialogModel& model, WhileOpen off,
                                        const std::function<void(DialogAnswer)>& closed) {
  const bool tool_windows = off == WhileOpen::kToolWindowsOff;
  shell_.SetPlayerBarEnabled(false);
  if (tool_windows) shell_.SetToolWindowsEnabled(false);
  const DialogAnswer answer = dialogs_.Run(model);
  // Runs with the windows still off; an empty function is skipped.
  if (closed) closed(answer);
  if (tool_windows) shell_.SetToolWindowsEnabled(true);
  shell_.SetPlayerBarEnabled(true);
  return answer;
}

}  // namespace zym::app
