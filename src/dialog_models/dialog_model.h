// Modal dialogs as the features open them: a Qt-free model holds what the dialog edits and
// what OK does with it; the Qt layer shows the window registered under the model's name, and
// tests answer it with a scripted fake. Every dialog follows this one pattern. UI thread.
#pragma once

#include <string_view>

namespace zym {

enum class DialogAnswer { kOk, kCancel };

class DialogModel {
 public:
  virtual ~DialogModel() = default;
  // The dialog's resource name, which says which window shows the model.
  virtual std::string_view Name() const = 0;
};

class DialogPresenter {
 public:
  virtual ~DialogPresenter() = default;
  // Shows the dialog until it is closed. The model holds the result; a cancelled dialog
  // leaves it as it was given.
  virtual DialogAnswer Run(DialogModel& model) = 0;
};

}  // namespace zym
