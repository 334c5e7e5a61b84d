// The window of one range edit dialog (Copy, Bulk Copy, Edit Pan, Edit Volume, Transpose,
// Delete, Swap Tracks), built in code over its RangeDialogModel: each control's objectName is
// its id, OK is "1" and Cancel "2". OK hands every field to the model and calls back, and the
// dialog stays open so the user can apply it again; Cancel and Esc close it. UI thread.
#pragma once

#include <array>
#include <functional>
#include <map>

#include <QDialog>

#include "dialog_models/range_dialog_model.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace zym::ui {

class RangeDialog : public QDialog {
 public:
  // Shows the model's pre-filled fields. `on_ok` runs after OK has copied the fields into the
  // model; it applies them (RangeDialogModel::Ok) and shows the notice.
  RangeDialog(RangeDialogModel& model, std::function<void()> on_ok, QWidget* owner);

  // The OK button.
  void PressOk();
  // Bulk Copy's buttons "All" (1044) and "Current" (1045).
  void PressButton(int id);

 private:
  void ShowModel();
  void TakeFields();

  RangeDialogModel& model_;
  std::function<void()> on_ok_;
  std::map<int, QLineEdit*> fields_;
  std::array<QCheckBox*, kTrackCount> boxes_{};
  QRadioButton* up_ = nullptr;
  QRadioButton* down_ = nullptr;
};

}  // namespace zym::ui
