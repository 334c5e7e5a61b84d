// The OK and Cancel buttons every dialog ends with: OK is the default (Enter presses it) with
// the id "1", Cancel rejects with the id "2", as the dialogs' controls are found. UI thread.
#pragma once

#include <functional>

class QBoxLayout;
class QDialog;
class QHBoxLayout;
class QPushButton;

namespace zym::ui {

enum class CancelButton { kShown, kNone };

// Appends OK (and Cancel) to `row`; `on_ok` runs when OK is pressed. Returns the OK button.
QPushButton* AddOkButtons(QDialog* dialog, QHBoxLayout* row, std::function<void()> on_ok,
                          CancelButton cancel = CancelButton::kShown);
// The same in a row of their own, at its right end, appended to `layout`.
QPushButton* AddOkRow(QDialog* dialog, QBoxLayout* layout, std::function<void()> on_ok,
                      CancelButton cancel = CancelButton::kShown);

}  // namespace zym::ui
