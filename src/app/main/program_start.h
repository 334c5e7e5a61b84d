// What the program does before the editor starts, shared by `zymbala` and the start-up probe
// that times it, so that the probe pays for all of it.
#pragma once

#include "app/qt/editor.h"

namespace zym::app {

// Before the QApplication: a file-size limit (ulimit -f) then fails a write with a message
// instead of killing the editor with the song unsaved.
void IgnoreFileSizeSignal();
// The application's names and its window icon. After the QApplication exists.
void SetUpApplication();
// SIGTERM, SIGINT and SIGHUP end the event loops with 128 + the signal, windows hidden.
void QuitOnSignals();
// The editor's options as the program runs it: it ends the application, autosaves into the
// user's folder and offers what a crashed run left there.
EditorOptions ProgramEditorOptions();

}  // namespace zym::app
