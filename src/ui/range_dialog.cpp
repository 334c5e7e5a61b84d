/*
 * Lays out a range edit window from the control table of its kind and moves values between the
 * widgets and the model. Controls that a kind lacks stay out of fields_ or null in boxes_, up_ and
 * down_, which is why the copying methods test for them. The model is filled from the widgets only
 * on OK, just before the callback applies it. One handler serves all the kinds and differs only by
 * the model it is given.
 */
#include "ui/range_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/dialog_buttons.h"
#include "ui/dialog_registry.h"

namespace zym::ui {

namespace {

QString Text(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString Id(int id) {
  return QString::number(id);
}

// The track whose Bulk Copy box has this id, or -1.
int BoxTrack(int id) {
  for (size_t t = 0; t < range_ids::kTrackBoxes.size(); ++t)
    if (range_ids::kTrackBoxes[t] == id) return static_cast<int>(t);
  return -1;
}

}  // namespace

RangeDialog::RangeDialog(RangeDialogModel& model, std::function<void()> on_ok, QWidget* owner)
    : QDialog(owner), model_(model), on_ok_(std::move(on_ok)) {
  setObjectName(Text(ResourceName(model.Kind())));
  setWindowTitle(Text(WindowTitle(model.Kind())));
  auto* layout = new QVBoxLayout(this);
  // Consecutive rows of one type of control share a grid, so that the fields line up with
  // each other and the track boxes with each other.
  QGridLayout* grid = nullptr;
  // The group makes the two direction buttons exclude each other.
  auto* direction = new QButtonGroup(this);
  int row = -1, column = 0;
  RangeControlType grid_type = RangeControlType::kField;
  for (const RangeControl& c : RangeDialogControls(model.Kind())) {
    // A new grid needs both a new row and a type other than the one that opened the current grid.
    // A button that follows a field on the same row therefore stays beside it, while a check box
    // on the next row starts a grid of its own. Rows keep their table numbers in every grid, and
    // unused ones stay empty.
    if (!grid || (c.row != row && c.type != grid_type)) {
      grid = new QGridLayout;
      layout->addLayout(grid);
      grid_type = c.type;
    }
    if (c.row != row) {
      row = c.row;
      column = 0;
    }
    QWidget* control = nullptr;
    switch (c.type) {
      case RangeControlType::kField: {
        auto* field = new QLineEdit(this);
        auto* label = new QLabel(Text(c.label), this);
        label->setBuddy(field);
        // A field uses two columns, the label here and the field after the switch; the other types
        // carry their own text and use one.
        grid->addWidget(label, row, column++);
        fields_[c.id] = field;
        control = field;
        break;
      }
      case RangeControlType::kRadio: {
        auto* radio = new QRadioButton(Text(c.label), this);
        direction->addButton(radio);
        (c.id == range_ids::kUp ? up_ : down_) = radio;
        control = radio;
        break;
      }
      case RangeControlType::kCheckBox: {
        auto* box = new QCheckBox(Text(c.label), this);
        // A box whose id belongs to no track is still shown, but it is neither filled from the
        // model nor read back.
        if (const int t = BoxTrack(c.id); t >= 0) boxes_[static_cast<size_t>(t)] = box;
        control = box;
        break;
      }
      case RangeControlType::kButton: {
        auto* button = new QPushButton(Text(c.label), this);
        // Keeps Enter for OK, as the button could otherwise take it when it has the focus.
        button->setAutoDefault(false);
        const int id = c.id;
        connect(button, &QPushButton::clicked, this, [this, id] { PressButton(id); });
        control = button;
        break;
      }
    }
    control->setObjectName(Id(c.id));
    grid->addWidget(control, row, column++);
  }

  // Enter presses OK, which applies and keeps the dialog open; Esc rejects.
  AddOkRow(this, layout, [this] { PressOk(); });
  // Has to follow the loop, since it fills the widgets registered there.
  ShowModel();
  LeaveRoomForDrawnTexts(*this);
}

// The direction is set only when both radio buttons exist; checking one unchecks the other through
// their group.
void RangeDialog::ShowModel() {
  for (const auto& [id, field] : fields_) field->setText(QString::fromStdString(model_.Field(id)));
  for (size_t t = 0; t < boxes_.size(); ++t)
    if (boxes_[t]) boxes_[t]->setChecked(model_.Ticked(static_cast<int>(t)));
  if (up_ && down_) (model_.Direction() == RangeDirection::kUp ? up_ : down_)->setChecked(true);
}

// The reverse of ShowModel(). The direction is read from the Down button alone, so anything but a
// checked Down counts as up, and a kind without it leaves the model's direction untouched.
void RangeDialog::TakeFields() {
  for (const auto& [id, field] : fields_) model_.SetField(id, field->text().toStdString());
  for (size_t t = 0; t < boxes_.size(); ++t)
    if (boxes_[t]) model_.SetTicked(static_cast<int>(t), boxes_[t]->isChecked());
  if (down_) model_.SetDirection(down_->isChecked() ? RangeDirection::kDown : RangeDirection::kUp);
}

// The fields must reach the model before the callback runs, or it would apply the values of the
// previous OK. Nothing here calls accept(), which is what keeps the window open.
void RangeDialog::PressOk() {
  TakeFields();
  if (on_ok_) on_ok_();
}

// Calling ShowModel() here would put the model's older texts over what the user has typed since
// the last OK, so the boxes alone are refreshed. Other ids do nothing.
void RangeDialog::PressButton(int id) {
  if (id == range_ids::kAll)
    model_.TickAll();
  else if (id == range_ids::kCurrent)
    model_.TickCurrent();
  else
    return;
  // Only the boxes change: the typed fields stay as they are.
  for (size_t t = 0; t < boxes_.size(); ++t)
    if (boxes_[t]) boxes_[t]->setChecked(model_.Ticked(static_cast<int>(t)));
}

void AddRangeWindows(DialogRegistry& registry) {
  const auto show = [](RangeDialogRun& range, QWidget* owner) {
    // OK applies and stays open; the dialog ends only by Cancel or Esc.
    RangeDialog dialog(
        range.model, [&range] { range.PressOk(); }, owner);
    // The result of exec() is not needed: each OK has already applied its edit through the
    // callback, so closing the window counts as Cancel even after several edits.
    dialog.exec();
    return DialogAnswer::kCancel;
  };
  // Each kind is registered under its own resource name with the same handler; the layout comes
  // from the kind stored in the run's model, not from the name.
  for (const RangeDialogKind kind :
       {RangeDialogKind::kCopy, RangeDialogKind::kBulkCopy, RangeDialogKind::kPan,
        RangeDialogKind::kVolume, RangeDialogKind::kTranspose, RangeDialogKind::kDelete,
        RangeDialogKind::kSwap})
    registry.Add<RangeDialogRun>(ResourceName(kind), show);
}

}  // namespace zym::ui
