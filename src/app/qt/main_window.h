// The main window: the score with its two scroll bars, the menu bar, the InfoLine in the
// status line, and dropped files. What the window does with its input is the editor's; the
// window only passes it on. UI thread.
#pragma once

#include <string>
#include <vector>

#include <QMainWindow>

#include "ui/score_widget.h"
#include "view/score_view.h"

class QLabel;
class QScrollBar;

namespace zym::app {

class MainWindowHost {
 public:
  virtual ~MainWindowHost() = default;
  // The close box, the system menu or Alt+F4: false keeps the window open.
  virtual bool CloseRequested() = 0;
  virtual void FilesDropped(const std::vector<std::string>& paths) = 0;
  // A scroll bar action with the view's action number (and the thumb for a drag).
  virtual void Scrolled(ScrollBarKind bar, int action, int32_t thumb) = 0;
};

class MainWindow : public QMainWindow {
 public:
  MainWindow(ScorePicture& picture, ui::ScoreInput& input, MainWindowHost& host);

  ui::ScoreWidget* Score() const { return score_; }
  QScrollBar* Bar(ScrollBarKind kind) const;
  void SetScrollRange(ScrollBarKind kind, int32_t max, int32_t page);
  void SetScrollPosition(ScrollBarKind kind, int32_t pos);
  void SetInfoLine(const QString& text);
  QString InfoLine() const;
  // The first-start hint beside the InfoLine; an empty text hides it.
  void ShowHint(const QString& text);
  QString Hint() const;
  // The note and place under the pointer, at the status line's right end; empty hides it.
  void ShowPointerPlace(const QString& text);
  QString PointerPlace() const;
  // Lets the window close without asking again (the exit path has already run).
  void AllowClose() { closing_ = true; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QScrollBar* MakeBar(ScrollBarKind kind);

  MainWindowHost& host_;
  ui::ScoreWidget* score_ = nullptr;
  QScrollBar* hbar_ = nullptr;
  QScrollBar* vbar_ = nullptr;
  QLabel* info_ = nullptr;
  QLabel* hint_ = nullptr;
  QLabel* pointer_place_ = nullptr;
  int32_t hpos_ = 0;
  int32_t vpos_ = 0;
  bool closing_ = false;
};

}  // namespace zym::app
