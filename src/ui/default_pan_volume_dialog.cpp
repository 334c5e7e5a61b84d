/*
 * Lays out a pan and a volume field for each track beside two groups of buttons, and passes text
 * between those fields and the model. The model does the work on the values; the dialog only
 * carries strings, so typed text reaches the model unchecked. Each button press takes the fields
 * into the model first and then runs the model's action. Where that action may have changed the
 * values, the fields are filled again from the model.
 */
#include "ui/default_pan_volume_dialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <span>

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

}  // namespace

// The model and the chooser are held by reference and must outlive the dialog. The fields get
// their text from ShowModel at the end, once both arrays are complete.
DefaultPanVolumeDialog::DefaultPanVolumeDialog(
    DefaultPanVolumeModel& model, PviChooser& chooser,
    std::function<void(const PanVolumeNotice&)> show_notice, QWidget* owner)
    : QDialog(owner), model_(model), chooser_(chooser), show_notice_(std::move(show_notice)) {
  setObjectName(Text(kPanVolumeResource));
  setWindowTitle(Text(kPanVolumeTitle));
  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  layout->addLayout(body);

  // The melody tracks in one block, the drum tracks in the next; each row is a track's name,
  // its pan and its volume, in that tab order.
  for (int group = 0; group < 2; ++group) {
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(Text(kPanHead), this), 0, 1);
    grid->addWidget(new QLabel(Text(kVolumeHead), this), 0, 2);
    for (int row = 0; row < kMelodyTracks; ++row) {
      // Group 0 covers tracks 0 up to kMelodyTracks - 1, and group 1 goes on from there: its row 0
      // is track kMelodyTracks. ShowModel and TakeFields visit kTrackCount tracks without a null
      // check, so these two groups have to fill every entry.
      const int track = group * kMelodyTracks + row;
      auto* label = new QLabel(QString("&") + QChar(kTrackNames[track]), this);
      auto* pan = new QLineEdit(this);
      auto* volume = new QLineEdit(this);
      pan->setObjectName(Id(PanFieldId(track)));
      volume->setObjectName(Id(VolumeFieldId(track)));
      // The ampersand makes the track's letter a shortcut, and a label passes its shortcut on to
      // its buddy, so Alt with the letter goes to the pan field.
      label->setBuddy(pan);
      pan->setAccessibleName(TrackControlName(OwnText::kPanOfTrack, track));
      volume->setAccessibleName(TrackControlName(OwnText::kVolumeOfTrack, track));
      for (QLineEdit* field : {pan, volume}) field->installEventFilter(this);
      pans_[static_cast<size_t>(track)] = pan;
      volumes_[static_cast<size_t>(track)] = volume;
      grid->addWidget(label, row + 1, 0);
      grid->addWidget(pan, row + 1, 1);
      grid->addWidget(volume, row + 1, 2);
    }
    body->addLayout(grid);
  }

  auto* side = new QVBoxLayout;
  body->addLayout(side);
  const auto add_group = [&](std::string_view title, std::span<const PanVolumeButton> buttons) {
    auto* box = new QGroupBox(Text(title), this);
    auto* column = new QVBoxLayout(box);
    for (const PanVolumeButton& b : buttons) {
      auto* button = new QPushButton(Text(b.text), box);
      button->setObjectName(Id(b.id));
      // Keeps Enter for OK even while one of these buttons has the focus.
      button->setAutoDefault(false);
      // Copied so that the click handler, which runs long after this loop, does not refer to the
      // loop variable.
      const int id = b.id;
      connect(button, &QPushButton::clicked, this, [this, id] { PressButton(id); });
      column->addWidget(button);
    }
    side->addWidget(box);
  };
  add_group(kFileGroup, kPanVolumeFileButtons);
  add_group(kFunctionGroup, kPanVolumeFunctionButtons);
  side->addStretch();

  // Enter presses OK; Esc rejects.
  AddOkRow(this, layout, [this] { PressOk(); });
  ShowModel();
  LeaveRoomForDrawnTexts(*this);
}

void DefaultPanVolumeDialog::ShowModel() {
  for (int t = 0; t < kTrackCount; ++t) {
    pans_[static_cast<size_t>(t)]->setText(QString::fromStdString(model_.PanText(t)));
    volumes_[static_cast<size_t>(t)]->setText(QString::fromStdString(model_.VolumeText(t)));
  }
}

// Hands over the text as typed, empty or not a number included; judging it is left to the model.
void DefaultPanVolumeDialog::TakeFields() {
  for (int t = 0; t < kTrackCount; ++t) {
    model_.SetField(PanFieldId(t), pans_[static_cast<size_t>(t)]->text().toStdString());
    model_.SetField(VolumeFieldId(t), volumes_[static_cast<size_t>(t)]->text().toStdString());
  }
}

void DefaultPanVolumeDialog::Notify(const PanVolumeNotice& notice) {
  // A text of 0 means there is nothing to tell, so callers can pass on every result without
  // checking it.
  if (notice.text != 0 && show_notice_) show_notice_(notice);
}

void DefaultPanVolumeDialog::PressOk() {
  TakeFields();
  const PanVolumeNotice notice = model_.Ok();
  // The message comes before the dialog closes, and whether it closes depends on the stored flag
  // alone, not on whether there was a message.
  Notify(notice);
  if (notice.stored) accept();
}

void DefaultPanVolumeDialog::PressButton(int id) {
  // Must come before the branches: Save works from the model and cannot see the line edits, and
  // ShowModel below would overwrite typing that the model had not received.
  TakeFields();
  if (id == pan_volume_ids::kLoad) {
    // The fields are refreshed whatever the outcome; if the load changed nothing, they show the
    // text just taken from them.
    Notify(model_.Load(chooser_));
  } else if (id == pan_volume_ids::kSave) {
    Notify(model_.Save(chooser_));
    return;  // the fields stay as typed
  } else if (!model_.PressFill(id)) {
    // The model did not act on this id, so there is nothing new to show.
    return;
  }
  ShowModel();
}

// Only watches: the event always goes on to the base class, so the field still handles its focus
// as usual. The delay of 0 runs the selection once control is back in the event loop, and with the
// field as context the call is dropped if the field is destroyed first.
bool DefaultPanVolumeDialog::eventFilter(QObject* watched, QEvent* event) {
  // Selected after the focus change has finished, so that the click which gave the focus
  // does not place the cursor over the selection.
  if (event->type() == QEvent::FocusIn)
    if (auto* field = qobject_cast<QLineEdit*>(watched))
      QTimer::singleShot(0, field, [field] { field->selectAll(); });
  return QDialog::eventFilter(watched, event);
}

void AddDefaultPanVolumeWindow(DialogRegistry& registry) {
  registry.Add<DefaultPanVolumeRun>(
      DefaultPanVolumeRun::kName, [](DefaultPanVolumeRun& run, QWidget* owner) {
        // The notice callback refers to the run object, which stays valid because the dialog is
        // modal and gone when this function returns.
        DefaultPanVolumeDialog dialog(
            run.model, run.chooser,
            [&run](const PanVolumeNotice& notice) { run.ShowNotice(notice); }, owner);
        return ExecAnswer(dialog);
      });
}

}  // namespace zym::ui
