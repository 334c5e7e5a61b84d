// What the program does before the editor starts, shared by `zymbala` and the start-up probe
// that times it, so that the probe pays for all of it.
#pragma once

#include "app/qt/editor.h"

namespace zym::app {

// The application's names and its window icon. After the QApplication exists.
void SetUpApplication();
// The editor's options as the program runs it: it ends the application, autosaves into the
// user's folder and offers what a crashed run left there.
EditorOptions ProgramEditorOptions();

}  // namespace zym::app
