#include "app/qt/qt_message_box.h"

#include <QMessageBox>
#include <QString>

#include "core/message_table.h"

namespace zym::app {

namespace {

// The longest text and caption a box shows, as the resource loader allows.
constexpr size_t kTextLimit = 2047;
constexpr size_t kCaptionLimit = 1023;

QString Message(int number, size_t limit) {
  const std::string_view text = MessageText(number).substr(0, limit);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void ConfigureMessageBox(QMessageBox& box, int text, int caption, MessageStyle style) {
  // The table's texts are shown as written: "&#34;" stays as it is, never becomes markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(Message(text, kTextLimit));
  box.setWindowTitle(Message(caption, kCaptionLimit));
  if (style == MessageStyle::Plain) {
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    return;
  }
  box.setIcon(style == MessageStyle::Question ? QMessageBox::Warning : QMessageBox::Question);
  box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  box.setDefaultButton(style == MessageStyle::Question ? QMessageBox::Ok : QMessageBox::Cancel);
  box.setEscapeButton(QMessageBox::Cancel);
}

MessageButton QtMessages::ShowMessage(int text, int caption, MessageStyle style) {
  QMessageBox box(owner_);
  ConfigureMessageBox(box, text, caption, style);
  box.exec();
  return box.clickedButton() == box.button(QMessageBox::Ok) ? MessageButton::Ok
                                                            : MessageButton::Cancel;
}

}  // namespace zym::app
