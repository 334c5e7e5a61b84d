#include "app/qt/qt_dialogs.h"

#include <algorithm>

#include "app/features/audio_export.h"
#include "app/features/default_pan_volume.h"
#include "app/features/instruments.h"
#include "app/features/range_dialogs.h"
#include "app/features/small_dialogs.h"
#include "app/features/song_properties.h"
#include "dialog_models/midi_import_model.h"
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
namespace {

DialogAnswer Answer(QDialog& dialog) {
  return dialog.exec() == QDialog::Accepted ? DialogAnswer::kOk : DialogAnswer::kCancel;
}

DialogAnswer ShowMidiOptions(DialogModel& model, QWidget* owner) {
  auto& options = static_cast<MidiOptionsModel&>(model);
  ui::MidiOptionsDialog dialog(options.draft, options.song, owner);
  return Answer(dialog);
}

DialogAnswer ShowMidiImport(DialogModel& model, QWidget* owner) {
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
  ui::MidiImportDialog dialog(std::move(view), owner);
  return Answer(dialog);
}

DialogAnswer ShowAudioExport(DialogModel& model, QWidget* owner) {
  auto* audio = &static_cast<AudioExportModel&>(model);
  ui::AudioExportDialog dialog(
      audio->draft,
      {[audio](Container c) { audio->SetContainer(c); }, [audio] { return audio->Rates(); },
       [audio] { return audio->Problem(); }},
      owner);
  return Answer(dialog);
}

DialogAnswer ShowRange(DialogModel& model, QWidget* owner) {
  auto* range = &static_cast<RangeDialogRun&>(model);
  // OK applies and stays open; the dialog ends only by Cancel or Esc.
  ui::RangeDialog dialog(
      range->model, [range] { range->PressOk(); }, owner);
  dialog.exec();
  return DialogAnswer::kCancel;
}

DialogAnswer ShowSongProperties(DialogModel& model, QWidget* owner) {
  auto* props = &static_cast<SongPropertiesRun&>(model);
  ui::SongPropertiesDialog dialog(
      props->model, [props] { return props->PressOk(); },
      [props](const PropertiesNotice& notice) { props->ShowNotice(notice); }, owner);
  return Answer(dialog);
}

DialogAnswer ShowPanVolume(DialogModel& model, QWidget* owner) {
  auto* pan_volume = &static_cast<DefaultPanVolumeRun&>(model);
  ui::DefaultPanVolumeDialog dialog(
      pan_volume->model, pan_volume->chooser,
      [pan_volume](const PanVolumeNotice& notice) { pan_volume->ShowNotice(notice); }, owner);
  return Answer(dialog);
}

DialogAnswer ShowInstruments(DialogModel& model, QWidget* owner) {
  ui::InstrumentsDialog dialog(static_cast<InstrumentsRun&>(model).model, owner);
  return Answer(dialog);
}

DialogAnswer ShowMemoryUsage(DialogModel& model, QWidget* owner) {
  ui::MemoryUsageDialog dialog(static_cast<MemoryUsageRun&>(model).usage, owner);
  dialog.exec();
  return DialogAnswer::kOk;
}

DialogAnswer ShowAbout(DialogModel& model, QWidget* owner) {
  auto* about = &static_cast<AboutRun&>(model);
  ui::AboutDialog dialog([about] { about->PlaySound(); }, owner);
  dialog.exec();
  return DialogAnswer::kOk;
}

DialogAnswer ShowThemes(DialogModel& model, QWidget* owner) {
  auto* themes = &static_cast<ThemesRun&>(model);
  ui::ThemesDialog dialog(
      themes->model.Entries(), [themes] { themes->OpenFolder(); }, owner);
  if (dialog.exec() != QDialog::Accepted) return DialogAnswer::kCancel;
  themes->model.selected = dialog.SelectedRow();
  return DialogAnswer::kOk;
}

DialogRegistry FillEditorDialogs() {
  DialogRegistry registry;
  registry.Add(MidiOptionsModel::kName, ShowMidiOptions);
  registry.Add(MidiImportModel::kName, ShowMidiImport);
  registry.Add(AudioExportModel::kName, ShowAudioExport);
  for (const RangeDialogKind kind :
       {RangeDialogKind::kCopy, RangeDialogKind::kBulkCopy, RangeDialogKind::kPan,
        RangeDialogKind::kVolume, RangeDialogKind::kTranspose, RangeDialogKind::kDelete,
        RangeDialogKind::kSwap}) {
    registry.Add(ResourceName(kind), ShowRange);
  }
  registry.Add(kSongPropertiesName, ShowSongProperties);
  registry.Add(DefaultPanVolumeRun::kName, ShowPanVolume);
  registry.Add(InstrumentsRun::kName, ShowInstruments);
  registry.Add(MemoryUsageRun::kName, ShowMemoryUsage);
  registry.Add(AboutRun::kName, ShowAbout);
  registry.Add(ThemesRun::kName, ShowThemes);
  return registry;
}

}  // namespace

void DialogRegistry::Add(std::string_view name, Show show) {
  shows_.insert_or_assign(std::string(name), std::move(show));
}

const DialogRegistry::Show* DialogRegistry::Find(std::string_view name) const {
  const auto at = shows_.find(name);
  return at == shows_.end() ? nullptr : &at->second;
}

const DialogRegistry& EditorDialogs() {
  static const DialogRegistry registry = FillEditorDialogs();
  return registry;
}

DialogAnswer QtDialogs::Run(DialogModel& model) {
  const DialogRegistry::Show* show = EditorDialogs().Find(model.Name());
  if (show == nullptr)
    return DialogAnswer::kCancel;  // a model without a window cannot be confirmed
  return (*show)(model, owner_);
}

}  // namespace zym::app
