#include "ui/dialog_registry.h"

#include <QDialog>

namespace zym::ui {

void DialogRegistry::AddShow(std::string_view name, Show show) {
  shows_.insert_or_assign(std::string(name), std::move(show));
}

const DialogRegistry::Show* DialogRegistry::Find(std::string_view name) const {
  const auto at = shows_.find(name);
  return at == shows_.end() ? nullptr : &at->second;
}

const DialogRegistry& EditorDialogs() {
  // Called by name rather than by static objects in each file: the linker would drop a
  // dialog's file from the program, with its entry, when nothing else in it is used.
  static const DialogRegistry registry = [] {
    DialogRegistry filled;
    for (void (*add)(DialogRegistry&) :
         {AddAboutWindow, AddAudioExportWindow, AddDefaultPanVolumeWindow, AddInstrumentsWindow,
          AddMemoryUsageWindow, AddMidiImportWindow, AddMidiOptionsWindow, AddRangeWindows,
          AddSongPropertiesWindow, AddThemesWindow})
      add(filled);
    return filled;
  }();
  return registry;
}

DialogAnswer ExecAnswer(QDialog& dialog) {
  return dialog.exec() == QDialog::Accepted ? DialogAnswer::kOk : DialogAnswer::kCancel;
}

}  // namespace zym::ui
