#include "app/qt/qt_dialogs.h"

#include "ui/midi_options_dialog.h"

namespace zym::app {

DialogAnswer QtDialogs::Run(DialogModel& model) {
  if (model.Name() == MidiOptionsModel::kName) {
    auto& options = static_cast<MidiOptionsModel&>(model);
    ui::MidiOptionsDialog dialog(options.draft, options.song, owner_);
    return dialog.exec() == QDialog::Accepted ? DialogAnswer::kOk : DialogAnswer::kCancel;
  }
  return DialogAnswer::kCancel;  // a model without a window cannot be confirmed
}

}  // namespace zym::app
