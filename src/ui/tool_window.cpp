#include "ui/tool_window.h"

#include <QCloseEvent>
#include <QMouseEvent>

namespace zym::ui {

ToolWindow::ToolWindow(QWidget* owner, const char* name) : QWidget(owner) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  setObjectName(name);
  setWindowTitle(name);
  setAutoFillBackground(true);
}

void ToolWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
}

// There is no caption: the window is dragged by its body. The move is done here rather than
// by the window manager, so it also works where there is none.
void ToolWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  drag_offset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void ToolWindow::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
  move(event->globalPosition().toPoint() - drag_offset_);
}

void ToolWindow::mouseReleaseEvent(QMouseEvent* /*event*/) {
  dragging_ = false;
}

}  // namespace zym::ui
