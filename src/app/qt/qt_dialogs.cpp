#include "app/qt/qt_dialogs.h"

#include <algorithm>

#include "app/features/audio_export.h"
#include "app/features/default_pan_volume.h"
#include "app/features/instruments.h"
#include "app/features/midi_import_model.h"
#include "app/features/range_dialogs.h"
#include "app/features/small_dialogs.h"
#include "app/features/song_properties.h"
#include "ui/about_dialog.h"
#include "ui/audio_export_dialog.h"
#include "ui/default_pan_volume_dialog.h"
#include "ui/instruments_dialog.h"
#include "ui/memory_usage_dialog.h"
#include "ui/midi_import_dialog.h"
#include "ui/midi_options_dialog.h"
#include "ui/range_dialog.h"
#include "ui/song_properties_dialog.h"
#include "ui/themes_dialog.h"

namespace zym::app {

DialogAnswer QtDialogs::Run(DialogModel& model) {
  if (model.Name() == MidiOptionsModel::kName) {
    auto& options = static_cast<MidiOptionsModel&>(model);
    ui::MidiOptionsDialog dialog(options.draft, options.song, owner_);
    return dialog.exec() == QDialog::Accepted ? DialogAnswer::kOk : DialogAnswer::kCancel;
  }
  if (model.Name() == MidiImportModel::kName) {
    auto& import = static_cast<MidiImportModel&>(model);
    const std::vector<int>& choices = MidiImportModel::StepChoices();
    ui::MidiImportView view;
    for (const int steps : choices) view.choices.push_back(import.ChoiceText(steps));
    const auto at = std::find(choices.begin(), choices.end(), import.Steps());
    view.row = at == choices.end() ? 0 : static_cast<int>(at - choices.begin());
    view.choose = [&import, &choices](int row) {
      import.SetSteps(choices[static_cast<size_t>(row)]);
    };
    view.summary = [&import] { return import.Summary(); };
    view.listing = [&import] { return import.Listing(); };
    ui::MidiImportDialog dialog(std::move(view), owner_);
    return dialog.exec() == QDialog::Accepted ? DialogAnswer::kOk : DialogAnswer::kCancel;
  }
  if (auto* audio = dynamic_cast<AudioExportModel*>(&model)) {
    ui::AudioExportDialog dialog(
        audio->draft,
        {[audio](Container c) { audio->SetContainer(c); }, [audio] { return audio->Rates(); },
         [audio] { return audio->Problem(); }},
        owner_);
    return dialog.exec() == QDialog::Accepted ? DialogAnswer::kOk : DialogAnswer::kCancel;
  }
  if (auto* range = dynamic_cast<RangeDialogRun*>(&model)) {
    // OK applies and stays open; the dialog ends only by Cancel or Esc.
    ui::RangeDialog dialog(
        range->model, [range] { range->PressOk(); }, owner_);
    dialog.exec();
    return DialogAnswer::kCancel;
  }
  if (auto* props = dynamic_cast<SongPropertiesRun*>(&model)) {
    ui::SongPropertiesDialog dialog(
        props->model, [props] { return props->PressOk(); },
        [props](const PropertiesNotice& notice) { props->ShowNotice(notice); }, owner_);
    return dialog.exec() == QDialog::Accepted ? DialogAnswer::kOk : DialogAnswer::kCancel;
  }
  if (auto* pan_volume = dynamic_cast<DefaultPanVolumeRun*>(&model)) {
    ui::DefaultPanVolumeDialog dialog(
        pan_volume->model, pan_volume->chooser,
        [pan_volume](const PanVolumeNotice& notice) { pan_volume->ShowNotice(notice); }, owner_);
    return dialog.exec() == QDialog::Accepted ? DialogAnswer::kOk : DialogAnswer::kCancel;
  }
  if (auto* instruments = dynamic_cast<InstrumentsRun*>(&model)) {
    ui::InstrumentsDialog dialog(instruments->model, owner_);
    return dialog.exec() == QDialog::Accepted ? DialogAnswer::kOk : DialogAnswer::kCancel;
  }
  if (auto* usage = dynamic_cast<MemoryUsageRun*>(&model)) {
    ui::MemoryUsageDialog dialog(usage->usage, owner_);
    dialog.exec();
    return DialogAnswer::kOk;
  }
  if (auto* about = dynamic_cast<AboutRun*>(&model)) {
    ui::AboutDialog dialog([about] { about->PlaySound(); }, owner_);
    dialog.exec();
    return DialogAnswer::kOk;
  }
  if (auto* themes = dynamic_cast<ThemesRun*>(&model)) {
    ui::ThemesDialog dialog(
        themes->model.Entries(), [themes] { themes->OpenFolder(); }, owner_);
    if (dialog.exec() != QDialog::Accepted) return DialogAnswer::kCancel;
    themes->model.selected = dialog.SelectedRow();
    return DialogAnswer::kOk;
  }
  return DialogAnswer::kCancel;  // a model without a window cannot be confirmed
}

}  // namespace zym::app
