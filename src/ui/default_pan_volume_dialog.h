// The window of the Default Pan/Volume dialog (DLGDEFAULT), built in code over its
// DefaultPanVolumeModel: each control's objectName is its id, OK is "1" and Cancel "2". Every
// button first hands the typed fields to the model; the fill buttons and Load then show the
// model's fields again. OK closes the dialog (accepted) only when the model stored the
// fields; Cancel and Esc close it without storing. A field selects its whole text when it
// gets the focus. UI thread.
#pragma once

#include <array>
#include <functional>

#include <QDialog>

#include "dialog_models/default_pan_volume_model.h"

class QLineEdit;

namespace zym::ui {

class DefaultPanVolumeDialog : public QDialog {
 public:
  // `chooser` runs the file dialogs of Load and Save; `show_notice` shows a message box
  // (text, caption) with an OK button, for OK's range messages and the file errors.
  DefaultPanVolumeDialog(DefaultPanVolumeModel& model, PviChooser& chooser,
                         std::function<void(const PanVolumeNotice&)> show_notice, QWidget* owner);

  // The OK button.
  void PressOk();
  // Any other button by id: 1078, 1079, 1080, 1107, 1108, 1109, 1111, 1112.
  void PressButton(int id);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowModel();
  void TakeFields();
  void Notify(const PanVolumeNotice& notice);

  DefaultPanVolumeModel& model_;
  PviChooser& chooser_;
  std::function<void(const PanVolumeNotice&)> show_notice_;
  std::array<QLineEdit*, kTrackCount> pans_{};
  std::array<QLineEdit*, kTrackCount> volumes_{};
};

}  // namespace zym::ui
