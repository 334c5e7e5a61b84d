// The dialogs of the features' models shown as Qt dialogs over the main window. UI thread.
#pragma once

#include "app/features/dialogs.h"

class QWidget;

namespace zym::app {

// Shows each model in the window that src/ui registered under the model's name.
class QtDialogs final : public DialogPresenter {
 public:
  explicit QtDialogs(QWidget* owner) : owner_(owner) {}
  DialogAnswer Run(DialogModel& model) override;

 private:
  QWidget* owner_;
};

}  // namespace zym::app
