// Which window shows a dialog model, found by the model's name. Each dialog's file adds its
// own entries (its Add...Window function); EditorDialogs() calls each of them once. UI thread.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "dialog_models/dialog_model.h"

class QDialog;
class QWidget;

namespace zym::ui {

class DialogRegistry {
 public:
  using Show = std::function<DialogAnswer(DialogModel& model, QWidget* owner)>;

  // The window `show` shows models of type M under `name`. A model of another type under
  // that name is a fault of the caller: it is refused (kCancel) rather than misread.
  template <typename M>
  void Add(std::string_view name, DialogAnswer (*show)(M& model, QWidget* owner)) {
    AddShow(name, [show](DialogModel& model, QWidget* owner) {
      M* typed = dynamic_cast<M*>(&model);
      return typed == nullptr ? DialogAnswer::kCancel : show(*typed, owner);
    });
  }
  // Null where no window has that name.
  const Show* Find(std::string_view name) const;

 private:
  void AddShow(std::string_view name, Show show);

  std::map<std::string, Show, std::less<>> shows_;
};

// Every dialog of the editor, filled once.
const DialogRegistry& EditorDialogs();

// Runs `dialog` modally: kOk when it was accepted.
DialogAnswer ExecAnswer(QDialog& dialog);

// The entries of each dialog's file.
void AddAboutWindow(DialogRegistry& registry);
void AddAudioExportWindow(DialogRegistry& registry);
void AddDefaultPanVolumeWindow(DialogRegistry& registry);
void AddInstrumentsWindow(DialogRegistry& registry);
void AddMemoryUsageWindow(DialogRegistry& registry);
void AddMidiImportWindow(DialogRegistry& registry);
void AddMidiOptionsWindow(DialogRegistry& registry);
void AddRangeWindows(DialogRegistry& registry);
void AddSongPropertiesWindow(DialogRegistry& registry);
void AddThemesWindow(DialogRegistry& registry);

}  // namespace zym::ui
