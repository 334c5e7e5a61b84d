// The frame every tool window shares: a captionless Qt::Tool window that the user drags by its
// body and that stays when asked to close. UI thread.
#pragma once

#include <functional>
#include <span>
#include <string>

#include <QPoint>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace zym::ui {

// The tool windows are laid out in dialog units, as their controls were designed; these give
// pixels. Both edges of a placed control are rounded, so edges aligned in units stay aligned.
inline constexpr double kDialogUnit = 1.75;
inline int UnitsX(double units) {
  return static_cast<int>(units * kDialogUnit + 0.5);
}
inline int UnitsY(double units) {
  return static_cast<int>(units * kDialogUnit + 0.5);
}
inline void PlaceInUnits(QWidget* w, double x, double y, double width, double height) {
  w->setGeometry(UnitsX(x), UnitsY(y), UnitsX(x + width) - UnitsX(x),
                 UnitsY(y + height) - UnitsY(y));
}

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

  // The keyboard comes here only when the user sends it (F6): the window may then be
  // activated, and its buttons, boxes and fields are reached with Tab in the order of the
  // layout, starting with the first. It goes back to handing the keyboard to the main window
  // once it loses the activation.
  void EnterKeyboard();
  void LeaveKeyboard();
  bool KeyboardMode() const { return keyboard_; }

 protected:
  // Puts each picture on its button (found by id), from the theme folder when one is chosen
  // (empty: built in); a button whose picture cannot be had keeps its text.
  void LoadPictures(std::span<const ButtonPicture> pictures, const std::string& theme_path);
  // A push button that reports its id to `report` and never takes the keyboard (which stays
  // with the main window, where the keys work); the caller places it.
  QPushButton* AddIdButton(int id, const char* text, std::function<void(int)> report);
  // A read-only, centred display box that never takes the keyboard; the caller places it.
  QLineEdit* AddDisplayField(int id);

  void closeEvent(QCloseEvent* event) override;  // the window stays
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void SetControlsFocus(Qt::FocusPolicy policy);
  void AcceptFocus(bool accept);

  bool dragging_ = false;
  bool keyboard_ = false;
  QPoint drag_offset_;
};

}  // namespace zym::ui
