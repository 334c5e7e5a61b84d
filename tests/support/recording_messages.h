// A MessagePresenter for tests: records every box asked for and answers from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "app/message_box.h"

namespace zym::app {

class RecordingMessages : public MessagePresenter {
 public:
  struct Shown {
    int text;
    int caption;
    MessageStyle style;
    bool operator==(const Shown&) const = default;
  };

  // The answers to give, first one first; once they run out every box answers OK.
  void Answer(MessageButton button) { answers_.push_back(button); }

  MessageButton ShowMessage(int text, int caption, MessageStyle style) override {
    shown.push_back({text, caption, style});
    if (answers_.empty()) return MessageButton::Ok;
    const MessageButton b = answers_.front();
    answers_.pop_front();
    return b;
  }

  // Records the box in `shown` and its file line in `file_failures`.
  void ShowFileFailure(int text, int caption, const std::string& file,
                       const std::string& why) override {
    file_failures.push_back(file + " " + why);
    ShowMessage(text, caption, MessageStyle::Plain);
  }

  // Records the box in `texts` as "CAPTION: TEXT".
  void ShowText(const std::string& caption, const std::string& text) override {
    texts.push_back(caption + ": " + text);
  }

  // Records the file in `changed_files` and answers from `changed_answers` (then Cancel).
  ChangedFileAnswer AskAboutChangedFile(const std::string& file) override {
    changed_files.push_back(file);
    if (changed_answers.empty()) return ChangedFileAnswer::kCancel;
    const ChangedFileAnswer a = changed_answers.front();
    changed_answers.pop_front();
    return a;
  }

  std::deque<ChangedFileAnswer> changed_answers;
  std::vector<std::string> changed_files;  // each file asked about
  // Records the question in `texts` as "CAPTION: TEXT [OK|CANCEL]" and answers from the
  // script.
  MessageButton AskText(const std::string& caption, const std::string& text, const std::string& ok,
                        const std::string& cancel) override {
    texts.push_back(caption + ": " + text + " [" + ok + "|" + cancel + "]");
    if (answers_.empty()) return MessageButton::Ok;
    const MessageButton b = answers_.front();
    answers_.pop_front();
    return b;
  }

  std::vector<Shown> shown;
  std::vector<std::string> file_failures;  // "FILE WHY" of each file failure shown
  std::vector<std::string> texts;          // "CAPTION: TEXT" of each free text shown

 private:
  std::deque<MessageButton> answers_;
};

}  // namespace zym::app
