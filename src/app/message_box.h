// Message boxes named by their text number, caption number and style. The shell shows them
// through this interface so that flows can be tested with a recording fake. UI thread.
#pragma once

#include <cstdint>

namespace zym::app {

enum class MessageStyle : uint8_t {
  Plain,     // OK alone, no icon: notices and errors
  Question,  // OK and Cancel, warning icon, OK the default: the unsaved-changes questions
  Confirm,   // OK and Cancel, question icon, Cancel the default: the destructive confirmations
};

enum class MessageButton : uint8_t { Ok, Cancel };

class MessagePresenter {
 public:
  virtual ~MessagePresenter() = default;
  // Shows message `text` with message `caption` as its title; returns the button pressed.
  // Closing the box without a button (Esc, the close box) counts as Cancel where the box has
  // one, else as OK.
  virtual MessageButton ShowMessage(int text, int caption, MessageStyle style) = 0;
};

}  // namespace zym::app
