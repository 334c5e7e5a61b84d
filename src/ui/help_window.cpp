#include "ui/help_window.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

namespace zym::ui {

HelpWindow::HelpWindow(QWidget* owner, const QString& text) : QDialog(owner) {
  setObjectName("DLGHELP");
  setWindowTitle("Help");
  setModal(false);
  setSizeGripEnabled(true);
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setMinimumSize(kHelpMinWidth, kHelpMinHeight);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QString::number(kHelpTextId));
  text_->setReadOnly(true);
  // The text lines up its tables with spaces.
  text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setPlainText(text);
  // From the start, nothing selected (the text stays selectable for copying).
  text_->moveCursor(QTextCursor::Start);
  text_->verticalScrollBar()->setValue(0);
  layout->addWidget(text_, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* close = new QPushButton("CLOSE", this);
  close->setObjectName("2");
  // Enter in the text must not hide the window.
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  resize(760, 520);
}

}  // namespace zym::ui
