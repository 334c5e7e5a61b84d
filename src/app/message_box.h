// Message boxes named by their text number, caption number and style. The shell shows them
// through this interface so that flows can be tested with a recording fake. UI thread.
#pragma once

#include <cstdint>
#include <string>

namespace zym::app {

enum class MessageStyle : uint8_t {
  Plain,     // OK alone, no icon: notices and errors
  Question,  // OK and Cancel, warning icon, OK the default: the unsaved-changes questions
  Confirm,   // OK and Cancel, question icon, Cancel the default: the destructive confirmations
};

enum class MessageButton : uint8_t { Ok, Cancel };

// The answers to "another program has changed this file": replace it, write elsewhere, or
// leave it (the default, and closing the box).
enum class ChangedFileAnswer : uint8_t { kOverwrite, kSaveAs, kCancel };

class MessagePresenter {
 public:
  virtual ~MessagePresenter() = default;
  // Shows message `text` with message `caption` as its title; returns the button pressed.
  // Closing the box without a button (Esc, the close box) counts as Cancel where the box has
  // one, else as OK.
  virtual MessageButton ShowMessage(int text, int caption, MessageStyle style) = 0;
  // A plain box for a file that could not be read or written: message `text`, then a line
  // naming `file` and saying `why` of it ("is a folder"). A presenter that cannot show the
  // line shows the message alone.
  virtual void ShowFileFailure(int text, int caption, const std::string& file,
                               const std::string& why) {
    (void)file;
    (void)why;
    ShowMessage(text, caption, MessageStyle::Plain);
  }
  // A plain box of texts that the numbered table does not hold (core/own_texts.h). A
  // presenter that can show numbered messages only shows nothing.
  virtual void ShowText(const std::string& caption, const std::string& text) {
    (void)caption;
    (void)text;
  }
  // Asks before replacing `file`, which another program has changed since this editor read or
  // wrote it. A presenter that cannot ask leaves the file alone.
  virtual ChangedFileAnswer AskAboutChangedFile(const std::string& file) {
    (void)file;
    return ChangedFileAnswer::kCancel;
  }
  // A question of such texts, its two buttons named `ok` and `cancel` (OK the default). A
  // presenter that cannot ask answers Cancel.
  virtual MessageButton AskText(const std::string& caption, const std::string& text,
                                const std::string& ok, const std::string& cancel) {
    (void)caption;
    (void)text;
    (void)ok;
    (void)cancel;
    return MessageButton::Cancel;
  }
};

}  // namespace zym::app
