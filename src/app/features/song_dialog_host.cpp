#include "app/features/song_dialog_host.h"

namespace zym::app {

DialogAnswer PartsDialogHost::RunModal(DialogModel& model, WhileOpen off,
                                       const std::function<void(DialogAnswer)>& closed) {
  const bool tool_windows = off == WhileOpen::kToolWindowsOff;
  parts_.shell.SetPlayerBarEnabled(false);
  if (tool_windows) parts_.shell.SetToolWindowsEnabled(false);
  const DialogAnswer answer = parts_.dialogs.Run(model);
  if (closed) closed(answer);
  if (tool_windows) parts_.shell.SetToolWindowsEnabled(true);
  parts_.shell.SetPlayerBarEnabled(true);
  return answer;
}

}  // namespace zym::app
