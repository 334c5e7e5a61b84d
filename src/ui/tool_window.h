// The frame every tool window shares: a captionless Qt::Tool window that the user drags by its
// body and that stays when asked to close. UI thread.
#pragma once

#include <span>
#include <string>

#include <QPoint>
#include <QWidget>

class QLineEdit;

namespace zym::ui {

// A button's picture: the button's id, the picture's name and the size it is shown at.
struct ButtonPicture {
  int id;
  const char* name;
  int width;
  int height;
};

class ToolWindow : public QWidget {
 public:
  // `name` is the window's objectName and title, as the editor and the tests find it.
  ToolWindow(QWidget* owner, const char* name);

 protected:
  // Puts each picture on its button (found by id), from the theme folder when one is chosen
  // (empty: built in); a button whose picture cannot be had keeps its text.
  void LoadPictures(std::span<const ButtonPicture> pictures, const std::string& theme_path);
  // A read-only, centred display box that never takes the keyboard; the caller places it.
  QLineEdit* AddDisplayField(int id);

  void closeEvent(QCloseEvent* event) override;  // the window stays
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool dragging_ = false;
  QPoint drag_offset_;
};

}  // namespace zym::ui
