// The dialogs of the features' models shown as Qt dialogs over the main window. UI thread.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "app/features/dialogs.h"

class QWidget;

namespace zym::app {

// Which window shows a model, found by the model's name. Each entry knows its model's type.
class DialogRegistry {
 public:
  using Show = std::function<DialogAnswer(DialogModel& model, QWidget* owner)>;
  void Add(std::string_view name, Show show);
  // Null where no window has that name.
  const Show* Find(std::string_view name) const;

 private:
  std::map<std::string, Show, std::less<>> shows_;
};

// Every dialog of the editor, filled once.
const DialogRegistry& EditorDialogs();

class QtDialogs final : public DialogPresenter {
 public:
  explicit QtDialogs(QWidget* owner) : owner_(owner) {}
  DialogAnswer Run(DialogModel& model) override;

 private:
  QWidget* owner_;
};

}  // namespace zym::app
