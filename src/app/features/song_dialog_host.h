// What the dialogs' features (range dialogs, Song Properties, Instruments, the small dialogs,
// Default Pan/Volume) ask of the editor, so that each takes this and the few parts it edits
// rather than every part of the editor. UI thread.
#pragma once

#include <functional>
#include <string>

#include "app/features/dialogs.h"
#include "app/features/edit_gate.h"
#include "app/features/shell.h"
#include "app/message_box.h"

namespace zym::app {

// Which tool windows are off while a dialog is open: the player bar always; the track bar and
// the edit toolbar too for the dialogs that change the song's header or voices.
enum class WhileOpen { kPlayerBarOff, kToolWindowsOff };

class SongDialogHost {
 public:
  virtual ~SongDialogHost() = default;
  virtual bool Playing() const = 0;
  // Shows the model's dialog until it is closed, the tool windows off meanwhile; `closed`
  // runs with the answer before they come back.
  virtual DialogAnswer RunModal(DialogModel& model, WhileOpen off,
                                const std::function<void(DialogAnswer)>& closed = {}) = 0;
  // A plain message box: message `text` with message `caption` as its title.
  virtual void ShowMessage(int text, int caption) = 0;
  // The InfoLine's text.
  virtual void ShowInfo(const std::string& text) = 0;
  // The player bar's measure field as it reads now.
  virtual std::string PlayerMeasureText() const = 0;
  // The whole score drawn again after a change of the song.
  virtual void Redraw() = 0;
};

// The host over the editor's windows, dialogs and message boxes.
class EditorDialogHost final : public SongDialogHost {
 public:
  EditorDialogHost(Shell& shell, DialogPresenter& dialogs, MessagePresenter& messages,
                   EditGate& gate)
      : shell_(shell), dialogs_(dialogs), messages_(messages), gate_(gate) {}
  bool Playing() const override { return gate_.Playing(); }
  DialogAnswer RunModal(DialogModel& model, WhileOpen off,
                        const std::function<void(DialogAnswer)>& closed = {}) override;
  void ShowMessage(int text, int caption) override {
    messages_.ShowMessage(text, caption, MessageStyle::Plain);
  }
  void ShowInfo(const std::string& text) override { shell_.ShowInfo(text); }
  std::string PlayerMeasureText() const override { return shell_.PlayerMeasureText(); }
  void Redraw() override { gate_.Redraw(); }

 private:
  Shell& shell_;
  DialogPresenter& dialogs_;
  MessagePresenter& messages_;
  EditGate& gate_;
};

}  // namespace zym::app
