// Ends the editor on SIGTERM, SIGINT and SIGHUP, as a desktop session's logout or `kill`
// expects: nothing is asked and nothing is saved (the settings file is written only by the
// orderly exit); main then brings the autosave of a modified song up to date and keeps it. The
// handler itself only removes the temporary files of unfinished writes and wakes the UI thread
// through a pipe; `quit` then runs there from the event loop. A second signal ends the process at
// once, in case the first one's quit cannot finish. A signal the editor was started with ignored
// (nohup) stays ignored. UI thread, once, after the QApplication exists.
#pragma once

#include <functional>

namespace zym::app {

void InstallSignalQuit(std::function<void()> quit);
// The signal that asked the editor to end; 0 while none has. Any thread.
int ReceivedQuitSignal();

}  // namespace zym::app
