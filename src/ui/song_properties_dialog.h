// The Song Properties window ("DLGSETTING"), built in code over its SongPropertiesModel: each
// control's objectName is its id, OK is "1" and Cancel "2". The conversion buttons, the grid
// list and the Precise box act on the model at once; OK hands every field to the model and
// calls back, and the dialog closes only when the callback says the input was accepted.
// Cancel and Esc close it without a change. UI thread.
#pragma once

#include <array>
#include <functional>
#include <map>

#include <QDialog>

#include "dialog_models/song_properties_model.h"

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zym::ui {

class SongPropertiesDialog : public QDialog {
 public:
  // Shows the model's pre-filled fields. `on_ok` runs after OK has copied the fields into the
  // model; it applies them (SongPropertiesModel::Ok), shows its notices and returns whether
  // the dialog closes. `on_notice` shows the message of a refused conversion; either may be
  // empty (OK then closes).
  SongPropertiesDialog(SongPropertiesModel& model, std::function<bool()> on_ok,
                       std::function<void(const PropertiesNotice&)> on_notice, QWidget* owner);

  // The OK button.
  void PressOk();
  // "<" (1212) and ">" (1213).
  void PressButton(int id);

 protected:
  // A number field that gains the focus has its whole text selected.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The constructor's parts: each group of controls, then the tab order over them all.
  QLineEdit* Field(int control);
  QPushButton* Button(int control, const char* text);
  QGroupBox* BuildTempo();
  QGroupBox* BuildLoop();
  QGroupBox* BuildDisplay();
  void AddFrequencies(QHBoxLayout* row);
  void ChainTabs();
  void ShowModel();
  void TakeFields();
  void ShowCustomGridEnabled();

  SongPropertiesModel& model_;
  std::function<bool()> on_ok_;
  std::function<void(const PropertiesNotice&)> on_notice_;
  std::map<int, QLineEdit*> fields_;
  QListWidget* grid_ = nullptr;
  QCheckBox* precise_ = nullptr;
  std::array<QCheckBox*, kMelodyTracks> pipi_{};
};

}  // namespace zym::ui
