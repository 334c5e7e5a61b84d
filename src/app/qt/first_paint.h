// Work that waits for a widget's first paint, so that start-up shows the window first.
// UI thread.
#pragma once

#include <functional>

class QWidget;

namespace zym::app {

// Runs `work` from the event loop once `widget` has been painted for the first time.
void AfterFirstPaint(QWidget* widget, std::function<void()> work);
// Runs `work` as `widget`'s first paint begins, before it is drawn.
void BeforeFirstPaint(QWidget* widget, std::function<void()> work);

}  // namespace zym::app
