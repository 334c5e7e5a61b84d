// The window places that the settings file keeps: the main window's restored rectangle and
// whether it was maximised, and the tool windows' positions. UI thread, start-up and exit.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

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

// Where a first start (no settings file) puts the windows on a screen's available area: the
// main window as large as leaves room for the three tool windows in a row below it (or, on a
// screen too short for that, in a column beside it), none of them over the main window.
struct FirstStartPlaces {
  QRect main;  // the frame's top-left and the contents' size, as PlaceMainWindow takes them
  QPoint player, track, edit;
};
FirstStartPlaces PlanFirstStart(const QRect& available, QSize player, QSize track, QSize edit);
// Moves and sizes the four windows so, on the primary screen; does not show them.
void PlaceFirstStart(QWidget& main, QWidget& player, QWidget& track, QWidget& edit);

// A tool window keeps its size; only its position is saved, shown or hidden alike.
void PlaceToolWindow(QWidget& window, const WindowPlace& place);
WindowPlace RecordToolWindow(const QWidget& window);

}  // namespace zym::app
