#include "ui/tool_window.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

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
    button->setIcon(CrispIcon(loaded.picture, devicePixelRatioF()));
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
