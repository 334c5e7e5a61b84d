// The window places that the settings file keeps: the main window's restored rectangle and
// whether it was maximised, and the tool windows' positions. UI thread, start-up and exit.
#pragma once

#include "app/settings.h"

class QWidget;

namespace zym::app {

// Moves and sizes the main window to its saved rectangle, no larger than the screens; does
// not show it.
void PlaceMainWindow(QWidget& window, const Settings& settings);
// Only 1 starts the window maximised; any other value uses the show state given at launch.
inline bool StartsMaximised(const Settings& settings) {
  return settings.window_state == 1;
}
// The restored rectangle (also while maximised) and WindowState.
void RecordMainWindow(const QWidget& window, Settings& settings);

// A tool window keeps its size; only its position is saved, shown or hidden alike.
void PlaceToolWindow(QWidget& window, const WindowPlace& place);
WindowPlace RecordToolWindow(const QWidget& window);

}  // namespace zym::app
