// The help window (DLGHELP, "Help"): the built-in help text in a read-only, scrollable field
// (control 1004) that follows the window's size. Modeless and resizable; "CLOSE" (id 2), Esc
// and the close box only hide it, so the shell shows the same window, at the size the user
// left it, the next time. UI thread.
#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;

namespace zym::ui {

inline constexpr int kHelpTextId = 1004;
// The smallest size the window can be dragged to.
inline constexpr int kHelpMinWidth = 648;
inline constexpr int kHelpMinHeight = 329;

class HelpWindow : public QDialog {
 public:
  // Owned by `owner` (the main window); shows `text` from its start with nothing selected.
  HelpWindow(QWidget* owner, const QString& text);

  QPlainTextEdit* TextField() const { return text_; }

 private:
  QPlainTextEdit* text_ = nullptr;
};

}  // namespace zym::ui
