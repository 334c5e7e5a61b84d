/*
 * Builds the Song Properties dialog and carries values between its widgets and a
 * SongPropertiesModel. TakeFields copies the widgets into the model and ShowModel copies the model
 * back; a conversion button or the Precise box runs take, act, show in that order, so text typed
 * since the last exchange is not overwritten by older model text. Every line edit is registered in
 * fields_ under its control id, and both copies walk that map. The groups and the OK buttons must
 * be made before ChainTabs and ShowModel, which use the widget pointers unchecked.
 */
#include "ui/song_properties_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "core/own_texts.h"
#include "ui/dialog_buttons.h"
#include "ui/dialog_registry.h"

namespace zym::ui {

namespace {

namespace id = song_properties_ids;

// The length is passed on because a view need not end in a zero: AddFrequencies hands in one
// character out of the middle of kTrackNames.
QString Text(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Decimal, so control 1212 is named "1212"; ChainTabs finds the buttons again by the same form.
QString Id(int control) {
  return QString::number(control);
}

// A label whose mnemonic (if any) takes the keyboard to its field.
QLabel* Label(QWidget* parent, std::string_view text, QWidget* buddy) {
  auto* l = new QLabel(Text(text), parent);
  l->setBuddy(buddy);
  return l;
}

}  // namespace

SongPropertiesDialog::SongPropertiesDialog(SongPropertiesModel& model, std::function<bool()> on_ok,
                                           std::function<void(const PropertiesNotice&)> on_notice,
                                           QWidget* owner)
    : QDialog(owner), model_(model), on_ok_(std::move(on_ok)), on_notice_(std::move(on_notice)) {
  setObjectName(Text(kSongPropertiesName));
  setWindowTitle(Text(kSongPropertiesTitle));

  auto* top = new QHBoxLayout;
  top->addWidget(BuildTempo());
  top->addWidget(BuildLoop());
  auto* middle = new QHBoxLayout;
  middle->addWidget(BuildDisplay());
  AddFrequencies(middle);

  // Enter presses OK; Esc rejects.
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  AddOkButtons(this, buttons, [this] { PressOk(); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(middle);
  layout->addLayout(buttons);

  ChainTabs();

  // The first fill comes before the connections, and ShowModel sets the enabled state of the
  // custom fields itself, so no handler has to run for it.
  ShowModel();
  // Only the row goes to the model here. The line edits are neither taken nor shown again, so
  // half-typed text stays as it is.
  connect(grid_, &QListWidget::currentRowChanged, this, [this](int row) {
    model_.SelectGridRow(row);
    ShowCustomGridEnabled();
  });
  // The fields are taken before the switch because ShowModel afterwards replaces any text that
  // differs from the model's.
  connect(precise_, &QCheckBox::toggled, this, [this](bool checked) {
    TakeFields();
    model_.SetPrecise(checked);
    ShowModel();
  });
  LeaveRoomForDrawnTexts(*this);
}

// Makes a line edit that takes part in ShowModel, TakeFields and the select-on-focus filter simply
// by being registered here. Each id may be used once: a second edit with the same id would replace
// the first in fields_, and the first would no longer be copied either way.
QLineEdit* SongPropertiesDialog::Field(int control) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(Id(control));
  edit->installEventFilter(this);
  fields_[control] = edit;
  return edit;
}

QPushButton* SongPropertiesDialog::Button(int control, const char* text) {
  auto* b = new QPushButton(text, this);
  b->setObjectName(Id(control));
  // Push buttons in a dialog are auto-default unless told otherwise, and one with the focus would
  // then take Enter from OK.
  b->setAutoDefault(false);
  connect(b, &QPushButton::clicked, this, [this, control] { PressButton(control); });
  return b;
}

QGroupBox* SongPropertiesDialog::BuildTempo() {
  auto* tempo = new QGroupBox("&Tempo", this);
  auto* tempo_grid = new QGridLayout(tempo);
  QLineEdit* wait = Field(id::kWait);
  QLineEdit* bpm = Field(id::kBpm);
  QPushButton* from_bpm = Button(id::kWaitFromBpm, "<");
  QPushButton* to_bpm = Button(id::kBpmFromWait, ">");
  tempo_grid->addWidget(Label(this, "&Wait", wait), 0, 0);
  tempo_grid->addWidget(wait, 0, 1);
  tempo_grid->addWidget(from_bpm, 0, 2);
  tempo_grid->addWidget(to_bpm, 0, 3);
  tempo_grid->addWidget(Label(this, "&BPM", bpm), 0, 4);
  tempo_grid->addWidget(bpm, 0, 5);
  tempo_grid->addWidget(new QLabel(QString::fromUtf8(OwnTextOf(OwnText::kTempoHint).data()), this),
                        1, 0, 1, 6);

  return tempo;
}

QGroupBox* SongPropertiesDialog::BuildLoop() {
  auto* loop = new QGroupBox("Loop &Range", this);
  auto* loop_grid = new QGridLayout(loop);
  precise_ = new QCheckBox("Precise", this);
  precise_->setObjectName(Id(id::kPrecise));
  QLineEdit* start = Field(id::kLoopStart);
  QLineEdit* end = Field(id::kLoopEnd);
  loop_grid->addWidget(precise_, 0, 0, 1, 2);
  loop_grid->addWidget(Label(this, "Start", start), 1, 0);
  loop_grid->addWidget(start, 1, 1);
  loop_grid->addWidget(Label(this, "End", end), 2, 0);
  loop_grid->addWidget(end, 2, 1);

  return loop;
}

QGroupBox* SongPropertiesDialog::BuildDisplay() {
  auto* display = new QGroupBox("Display &Grid", this);
  auto* display_grid = new QGridLayout(display);
  grid_ = new QListWidget(this);
  grid_->setObjectName(Id(id::kGridList));
  grid_->setAccessibleName(display->title().remove('&'));
  // The model is told only the row number, so the items must stay in the order of GridPresetNames,
  // unsorted.
  for (std::string_view name : GridPresetNames()) grid_->addItem(Text(name));
  QLineEdit* beats = Field(id::kCustomBeats);
  QLineEdit* steps = Field(id::kCustomSteps);
  display_grid->addWidget(grid_, 0, 0, 4, 1);
  display_grid->addWidget(new QLabel("Custom", this), 0, 1, 1, 2);
  display_grid->addWidget(Label(this, "Beat", beats), 1, 1);
  display_grid->addWidget(beats, 1, 2);
  display_grid->addWidget(Label(this, "Step", steps), 2, 1);
  display_grid->addWidget(steps, 2, 2);

  return display;
}

void SongPropertiesDialog::AddFrequencies(QHBoxLayout* row) {
  auto* freq = new QGroupBox("Frequency (1000)", this);
  auto* freq_grid = new QGridLayout(freq);
  auto* pi = new QGroupBox("Pi", this);
  auto* pi_grid = new QVBoxLayout(pi);
  // Index t ties a row together: the track's letter, its frequency field and its Pi box all come
  // from entry t of their arrays, and ShowModel and TakeFields use the same index for Pipi and
  // SetPipi.
  for (int t = 0; t < kMelodyTracks; ++t) {
    const size_t i = static_cast<size_t>(t);
    QLineEdit* f = Field(id::kFreqFields[i]);
    freq_grid->addWidget(Label(this, std::string_view(&kTrackNames[i], 1), f), t, 0);
    freq_grid->addWidget(f, t, 1);
    pipi_[i] = new QCheckBox(this);
    pipi_[i]->setObjectName(Id(id::kPipiBoxes[i]));
    pipi_[i]->setAccessibleName(QString("Pi %1").arg(kTrackNames[i]));
    pi_grid->addWidget(pipi_[i]);
  }

  row->addWidget(freq);
  row->addWidget(pi);
}

// Needed because Qt's default Tab order is the order of making, which differs here: both tempo
// fields are made before the buttons between them, and frequency fields alternate with Pi boxes.
// Every id looked up in fields_ must already have been made by Field, since operator[] would
// insert a null entry that ShowModel then dereferences.
void SongPropertiesDialog::ChainTabs() {
  // Tab goes as the groups read: the tempo row, the loop, the grid, then the frequencies
  // and their Pi boxes beside them, and the buttons.
  std::vector<QWidget*> order{fields_[id::kWait],
                              findChild<QPushButton*>(Id(id::kWaitFromBpm)),
                              findChild<QPushButton*>(Id(id::kBpmFromWait)),
                              fields_[id::kBpm],
                              precise_,
                              fields_[id::kLoopStart],
                              fields_[id::kLoopEnd],
                              grid_,
                              fields_[id::kCustomBeats],
                              fields_[id::kCustomSteps]};
  for (int t = 0; t < kMelodyTracks; ++t)
    order.push_back(fields_[id::kFreqFields[static_cast<size_t>(t)]]);
  for (QCheckBox* box : pipi_) order.push_back(box);
  // OK and Cancel, which exist only once AddOkButtons has run.
  order.push_back(findChild<QPushButton*>("1"));
  order.push_back(findChild<QPushButton*>("2"));
  ChainTabOrder(order);
}

void SongPropertiesDialog::ShowModel() {
  for (const auto& [control, edit] : fields_) {
    const QString text = QString::fromStdString(model_.Field(control));
    // Fields the action left alone keep their cursor and selection.
    if (edit->text() != text) edit->setText(text);
  }
  {
    // Without the blocker, moving the row would send it straight back to the model through
    // currentRowChanged.
    const QSignalBlocker block(grid_);
    grid_->setCurrentRow(model_.GridRow());
  }
  {
    // A toggled signal here would run TakeFields in the middle of this method, while the Pi boxes
    // below still show their old state, and write that state over the model's.
    const QSignalBlocker block(precise_);
    precise_->setChecked(model_.Precise());
  }
  // No handler is connected to the Pi boxes, so they need no blocker; the model learns of them in
  // TakeFields.
  for (int t = 0; t < kMelodyTracks; ++t) pipi_[static_cast<size_t>(t)]->setChecked(model_.Pipi(t));
  ShowCustomGridEnabled();
}

// Disabling a field only stops editing: its text is still shown, and TakeFields still copies it.
void SongPropertiesDialog::ShowCustomGridEnabled() {
  const bool enabled = model_.CustomGridEnabled();
  fields_.at(id::kCustomBeats)->setEnabled(enabled);
  fields_.at(id::kCustomSteps)->setEnabled(enabled);
}

// Copies everything as it stands, with the texts unparsed. The row is -1 when the list has no
// current one.
void SongPropertiesDialog::TakeFields() {
  for (const auto& [control, edit] : fields_) model_.SetField(control, edit->text().toStdString());
  for (int t = 0; t < kMelodyTracks; ++t)
    model_.SetPipi(t, pipi_[static_cast<size_t>(t)]->isChecked());
  model_.SelectGridRow(grid_->currentRow());
}

// The callback gets no arguments and works from the model, so the fields must be in it first. When
// it returns false the dialog stays open with the typed text intact.
void SongPropertiesDialog::PressOk() {
  TakeFields();
  if (!on_ok_ || on_ok_()) accept();
}

void SongPropertiesDialog::PressButton(int control) {
  TakeFields();
  PropertiesNotice notice;
  if (control == id::kWaitFromBpm)
    notice = model_.WaitFromBpm();
  else if (control == id::kBpmFromWait)
    notice = model_.BpmFromWait();
  else
    return;
  // Shown before the notice, so the fields are already up to date while its message is on screen.
  // A text of 0 means there is nothing to tell.
  ShowModel();
  if (notice.text != 0 && on_notice_) on_notice_(notice);
}

bool SongPropertiesDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
      // After the press that brought the focus has placed the cursor.
      QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    }
  }
  // Passing the event on lets the line edit handle its focus as usual. The timer above has the
  // edit as its context, so it is dropped if the edit is destroyed first.
  return QDialog::eventFilter(watched, event);
}

void AddSongPropertiesWindow(DialogRegistry& registry) {
  registry.Add<SongPropertiesRun>(kSongPropertiesName, [](SongPropertiesRun& run, QWidget* owner) {
    // The dialog lives on the stack for this one run, so its callbacks may hold `run` by
    // reference.
    SongPropertiesDialog dialog(
        run.model, [&run] { return run.PressOk(); },
        [&run](const PropertiesNotice& notice) { run.ShowNotice(notice); }, owner);
    return ExecAnswer(dialog);
  });
}

}  // namespace zym::ui
