// What the program does before the editor starts, shared by `zymbala` and the start-up probe
// that times it, so that the probe pays for all of it.
#pragma once

#include <thread>

#include "app/qt/editor.h"

namespace zym::app {

// Before the QApplication: a file-size limit (ulimit -f) then fails a write with a message
// instead of killing the editor with the song unsaved.
void IgnoreFileSizeSignal();
// Reads the font configuration on a thread of its own while the window system is reached
// and the windows are built: the menus' first text would otherwise wait for it (about a
// tenth of the start-up). Made first in main(); joined when it goes.
class FontConfigWarmUp {
 public:
  FontConfigWarmUp();
  ~FontConfigWarmUp();
  FontConfigWarmUp(const FontConfigWarmUp&) = delete;
  FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

 private:
  std::thread thread_;
};
// The application's names and its window icon. After the QApplication exists.
void SetUpApplication();
// SIGTERM, SIGINT and SIGHUP end the event loops with 128 + the signal, windows hidden.
void QuitOnSignals();
// The editor's options as the program runs it: it ends the application, autosaves into the
// user's folder and offers what a crashed run left there.
EditorOptions ProgramEditorOptions();

}  // namespace zym::app
