// ShowMessage with QMessageBox: the texts come from the message table by number. UI thread.
#pragma once

#include "app/message_box.h"

class QMessageBox;
class QWidget;

namespace zym::app {

class QtMessages : public MessagePresenter {
 public:
  // `owner` may be null (no owner window) and must outlive this object otherwise.
  explicit QtMessages(QWidget* owner) : owner_(owner) {}
  MessageButton ShowMessage(int text, int caption, MessageStyle style) override;

 private:
  QWidget* owner_;
};

// Gives `box` the texts, buttons, icon, default and escape button of a message box.
void ConfigureMessageBox(QMessageBox& box, int text, int caption, MessageStyle style);

}  // namespace zym::app
