// Puts the names and tooltips of the tool windows' controls on their widgets, so that a
// screen reader says what each picture button, box and field is and does. UI thread.
#pragma once

#include "app/features/control_texts.h"

class QWidget;

namespace zym::app {

// Every control of `window` that the texts name, found by its id (objectName).
void NameToolWindowControls(QWidget& window, ToolWindowKind kind);

}  // namespace zym::app
