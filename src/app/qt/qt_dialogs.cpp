#include "app/qt/qt_dialogs.h"

#include "ui/dialog_registry.h"

namespace zym::app {

DialogAnswer QtDialogs::Run(DialogModel& model) {
  const ui::DialogRegistry::Show* show = ui::EditorDialogs().Find(model.Name());
  if (show == nullptr)
    return DialogAnswer::kCancel;  // a model without a window cannot be confirmed
  return (*show)(model, owner_);
}

}  // namespace zym::app
