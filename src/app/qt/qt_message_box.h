// ShowMessage with QMessageBox: the texts come from the message table by number. UI thread.
#pragma once

#include <string>

#include "app/message_box.h"

class QMessageBox;
class QWidget;

namespace zym::app {

class QtMessages : public MessagePresenter {
 public:
  // `owner` may be null (no owner window) and must outlive this object otherwise.
  explicit QtMessages(QWidget* owner) : owner_(owner) {}
  MessageButton ShowMessage(int text, int caption, MessageStyle style) override;
  void ShowFileFailure(int text, int caption, const std::string& file,
                       const std::string& why) override;
  void ShowText(const std::string& caption, const std::string& text) override;
  ChangedFileAnswer AskAboutChangedFile(const std::string& file) override;
  MessageButton AskText(const std::string& caption, const std::string& text, const std::string& ok,
                        const std::string& cancel) override;

 private:
  QWidget* owner_;
};

// Gives `box` the texts, buttons, icon, default and escape button of a message box.
void ConfigureMessageBox(QMessageBox& box, int text, int caption, MessageStyle style);
// The line under a file failure's message: the file's name in quotes, then why.
std::string FileFailureLine(const std::string& file, const std::string& why);

}  // namespace zym::app
