// A MessagePresenter for tests: records every box asked for and answers from a script.
#pragma once

#include <deque>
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

  std::vector<Shown> shown;

 private:
  std::deque<MessageButton> answers_;
};

}  // namespace zym::app
