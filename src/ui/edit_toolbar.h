// The edit toolbar: a captionless tool window with the measure buttons of the current track
// and of all tracks, "x1" to "x4", "Insert", "Del", "Delete and Close", a small hide button,
// the message line, the InfoLine and the three mode indicators. The controls only report
// their ids (and a right click on the window); the editor decides what they do and shows the
// result back. UI thread.
#pragma once

#include <functional>

#include <QString>

#include "ui/edit_toolbar_ids.h"
#include "ui/tool_window.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zym::ui {

class EditToolbar : public ToolWindow {
 public:
  using ButtonSink = std::function<void(int id)>;
  using RightClickSink = std::function<void()>;
  // A close request is reported as the hide button, kEditHide.
  EditToolbar(QWidget* owner, ButtonSink on_button, RightClickSink on_right_click);

  // The two text lines show the start of a text too long for them.
  void ShowMessageLine(const QString& text);
  void ShowInfoLine(const QString& text);
  QString MessageLineText() const;
  QString InfoLineText() const;
  // "Current", "Grid", "Drag" or empty, in that order.
  void ShowIndicators(const QString& current, const QString& grid, const QString& drag);

  QPushButton* Button(int id) const;
  QLineEdit* Field(int id) const;   // kEditMessageLine, kEditInfoLine
  QLabel* Indicator(int id) const;  // kEditIndicatorCurrent .. kEditIndicatorDrag

 protected:
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QPushButton* AddButton(int id, const char* text, double x, double y, double w, double h);
  QLineEdit* AddLine(int id, double x, double w);
  QLabel* AddIndicator(int id, double x);

  ButtonSink on_button_;
  RightClickSink on_right_click_;
  QLineEdit* message_ = nullptr;
  QLineEdit* info_ = nullptr;
};

}  // namespace zym::ui
