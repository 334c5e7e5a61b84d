#include "app/qt/qt_dialogs.h"

#include "app/features/range_dialogs.h"
#include "ui/midi_options_dialog.h"
#include "ui/range_dialog.h"

namespace zym::app {

DialogAnswer QtDialogs::Run(DialogModel& model) {
  if (model.Name() == MidiOptionsModel::kName) {
    auto& options = static_cast<MidiOptionsModel&>(model);
    ui::MidiOptionsDialog dialog(options.draft, options.song, owner_);
    return dialog.exec() == QDialog::Accepted ? DialogAnswer::kOk : DialogAnswer::kCancel;
  }
  if (auto* range = dynamic_cast<RangeDialogRun*>(&model)) {
    // OK applies and stays open; the dialog ends only by Cancel or Esc.
    ui::RangeDialog dialog(
        range->model, [range] { range->PressOk(); }, owner_);
    dialog.exec();
    return DialogAnswer::kCancel;
  }
  return DialogAnswer::kCancel;  // a model without a window cannot be confirmed
}

}  // namespace zym::app
