// The frame every tool window shares: a captionless Qt::Tool window that the user drags by its
// body and that stays when asked to close. UI thread.
#pragma once

#include <QPoint>
#include <QWidget>

namespace zym::ui {

class ToolWindow : public QWidget {
 public:
  // `name` is the window's objectName and title, as the editor and the tests find it.
  ToolWindow(QWidget* owner, const char* name);

 protected:
  void closeEvent(QCloseEvent* event) override;  // the window stays
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool dragging_ = false;
  QPoint drag_offset_;
};

}  // namespace zym::ui
