#include "ui/tool_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

#include "ui/surface_image.h"
#include "view/picture_loader.h"

namespace zym::ui {

ToolWindow::ToolWindow(QWidget* owner, const char* name) : QWidget(owner) {
  // Every control gives the keyboard back to the main window, where the keys work; showing
  // the window must not take it either.
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setObjectName(name);
  setWindowTitle(name);
  setAutoFillBackground(true);
}

void ToolWindow::LoadPictures(std::span<const ButtonPicture> pictures,
                              const std::string& theme_path) {
  for (const ButtonPicture& p : pictures) {
    auto* button = findChild<QPushButton*>(QString::number(p.id));
    if (!button) continue;
    const LoadedPicture loaded = LoadButtonBitmap(theme_path, p.name, p.width, p.height);
    if (loaded.picture.Empty()) continue;  // the text label stays
    button->setText({});
    button->setIcon(CrispIcon(loaded.picture));
    button->setIconSize(QSize(p.width, p.height));
  }
}

QPushButton* ToolWindow::AddIdButton(int id, const char* text, std::function<void(int)> report) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(QString::number(id));
  button->setFocusPolicy(Qt::NoFocus);
  connect(button, &QPushButton::clicked, this, [report = std::move(report), id] {
    if (report) report(id);
  });
  return button;
}

QLineEdit* ToolWindow::AddDisplayField(int id) {
  auto* field = new QLineEdit(this);
  field->setObjectName(QString::number(id));
  field->setReadOnly(true);
  field->setAlignment(Qt::AlignCenter);
  field->setFocusPolicy(Qt::NoFocus);
  field->setTextMargins(0, 0, 0, 0);
  return field;
}

void ToolWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
}

void ToolWindow::SetControlsFocus(Qt::FocusPolicy policy) {
  for (QWidget* w : findChildren<QWidget*>())
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)) w->setFocusPolicy(policy);
}

void ToolWindow::EnterKeyboard() {
  if (!isVisible() || !isEnabled()) return;
  keyboard_ = true;
  SetControlsFocus(Qt::TabFocus);
  AcceptFocus(true);
  raise();
  activateWindow();
  // The first control in the Tab chain, which is the order the controls were laid out in.
  for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
    if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(Qt::TabFocusReason);
      break;
    }
  }
}

void ToolWindow::LeaveKeyboard() {
  if (!keyboard_) return;
  keyboard_ = false;
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  SetControlsFocus(Qt::NoFocus);
  AcceptFocus(false);
}

// The flag changes on the window as it is: setWindowFlags would hide and make it anew.
void ToolWindow::AcceptFocus(bool accept) {
  overrideWindowFlags(accept ? windowFlags() & ~Qt::WindowDoesNotAcceptFocus
                             : windowFlags() | Qt::WindowDoesNotAcceptFocus);
  if (QWindow* handle = windowHandle()) handle->setFlag(Qt::WindowDoesNotAcceptFocus, !accept);
}

void ToolWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Another window took the keyboard (the main window after a click, or F6 onwards).
  // (A tool window counts as active beside its owner: only the application's own active
  // window tells.)
  if (event->type() == QEvent::ActivationChange && keyboard_ &&
      QApplication::activeWindow() != this)
    LeaveKeyboard();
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
