/*
 * Edits the MIDI export options through a working panel model, so that the caller's options are
 * written only on OK. ShowPanel() copies the panel to the widgets and TakeFields() copies the
 * widgets back; the two must cover the same fields. The buttons that set all lists run take,
 * change, show in that order. Cancel drops the panel with the dialog and leaves the options as
 * they were.
 */
#include "ui/midi_options_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialog_models/midi_options_model.h"
#include "ui/dialog_buttons.h"
#include "ui/dialog_registry.h"

namespace zym::ui {

namespace {

QString Text(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// An id that is not in the table gives an empty text, so its label is blank.
std::string_view LabelOf(int id) {
  for (const PanelControl& c : kMidiPanelLabels)
    if (c.id == id) return c.text;
  return {};
}

// The object name is more than a tag here: the constructor turns it back into the id to find the
// field's label.
QLineEdit* Field(int id, QWidget* owner) {
  auto* field = new QLineEdit(owner);
  field->setObjectName(QString::number(id));
  return field;
}

}  // namespace

// The options are held by reference until accept(), so they must outlive the dialog. The panel is
// opened in the initializer list because ShowPanel() reads it at the end of the body.
MidiOptionsDialog::MidiOptionsDialog(MidiExportOptions& options, const SongInfo& info,
                                     QWidget* owner)
    : QDialog(owner), options_(options), panel_(MidiOptionsPanel::Open(options, info)) {
  setObjectName("232");
  setWindowTitle("Standard MIDI File");
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QGridLayout;
  repeat_ = Field(kRepeatFieldId, this);
  title_ = Field(kTitleFieldId, this);
  copyright_ = Field(kCopyrightFieldId, this);
  title_->setMaxLength(static_cast<int>(kMaxOptionText));
  copyright_->setMaxLength(static_cast<int>(kMaxOptionText));
  int row = 0;
  for (QLineEdit* f : {repeat_, title_, copyright_}) {
    auto* label = new QLabel(Text(LabelOf(f->objectName().toInt())), this);
    label->setBuddy(f);
    fields->addWidget(label, row, 0);
    fields->addWidget(f, row, 1);
    ++row;
  }
  fields->addWidget(new QLabel(Text(kCopyrightHint), this), row, 1);
  layout->addLayout(fields);

  layout->addWidget(new QLabel(Text(LabelOf(kFirstProgramListId)), this));
  auto* lists = new QGridLayout;
  for (int t = 0; t < kMelodyTracks; ++t) {
    auto* list = new QListWidget(this);
    list->setObjectName(QString::number(kFirstProgramListId + t));
    // Its label is the track's digit alone, and a list takes no name from a label anyway.
    list->setAccessibleName(TrackControlName(OwnText::kProgramOfTrack, t));
    for (int p = 0; p < kProgramCount; ++p)
      list->addItem(QString::fromStdString(ProgramListText(p)));
    list->setMinimumWidth(180);
    list->setMaximumHeight(90);
    lists_[static_cast<size_t>(t)] = list;
    // Four lists stand side by side, and each line of lists uses two grid rows, one for the digits
    // and one for the lists. For t = 5 the digit "6" goes to row 2, column 1, and its list to row
    // 3, column 1.
    lists->addWidget(new QLabel(QString::number(t + 1), this), (t / 4) * 2, t % 4);
    lists->addWidget(list, (t / 4) * 2 + 1, t % 4);
  }
  layout->addLayout(lists);

  auto* buttons = new QHBoxLayout;
  for (const PanelControl& c : kMidiPanelButtons) {
    auto* b = new QPushButton(Text(c.text), this);
    b->setObjectName(QString::number(c.id));
    // Push buttons in a QDialog are auto-default otherwise, and Enter could then press one of
    // these and overwrite the program choices instead of pressing OK.
    b->setAutoDefault(false);
    const int id = c.id;
    connect(b, &QPushButton::clicked, this, [this, id] { PressButton(id); });
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);

  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(box);
  ShowPanel();
  LeaveRoomForDrawnTexts(*this);
}

// A selection outside 0 to kProgramCount - 1 stands for no choice and shows no selected row.
// Setting the current row also selects it, and the scroll brings it into view in the short list.
void MidiOptionsDialog::ShowPanel() {
  repeat_->setText(QString::fromStdString(panel_.repeat_text));
  title_->setText(QString::fromStdString(panel_.title_text));
  copyright_->setText(QString::fromStdString(panel_.copyright_text));
  for (size_t t = 0; t < lists_.size(); ++t) {
    const int sel = panel_.selection[t];
    if (sel >= 0 && sel < kProgramCount) {
      lists_[t]->setCurrentRow(sel);
      lists_[t]->scrollToItem(lists_[t]->item(sel), QAbstractItemView::PositionAtCenter);
    } else {
      lists_[t]->clearSelection();
    }
  }
}

void MidiOptionsDialog::TakeFields() {
  panel_.repeat_text = repeat_->text().toStdString();
  panel_.title_text = title_->text().toStdString();
  panel_.copyright_text = copyright_->text().toStdString();
  for (size_t t = 0; t < lists_.size(); ++t) {
    // Reads the selection and not the current row, because clearSelection() leaves the current row
    // in place and an unchosen list would then come back as chosen.
    const QList<QListWidgetItem*> chosen = lists_[t]->selectedItems();
    panel_.selection[t] =
        chosen.isEmpty() ? MidiOptionsPanel::kNoSelection : lists_[t]->row(chosen.front());
  }
}

// The fields are taken first because ShowPanel() rewrites every one of them: a title typed just
// before the press would otherwise be replaced by the panel's older text. An unknown id still
// stores the fields but redraws nothing.
void MidiOptionsDialog::PressButton(int id) {
  TakeFields();
  switch (id) {
    case 1210:
      panel_.SetAllToFirst();
      break;
    case 1211:
      panel_.SetAll(kOrganProgram);
      break;
    case 1212:
      panel_.SetAll(kSquareWaveProgram);
      break;
    case 1213:
      panel_.Randomize();
      break;
    default:
      return;
  }
  ShowPanel();
}

// The panel has to receive the widgets' contents before Confirm() hands them to the options; the
// base accept() comes last and ends exec().
void MidiOptionsDialog::accept() {
  TakeFields();
  panel_.Confirm(options_);
  QDialog::accept();
}

void AddMidiOptionsWindow(DialogRegistry& registry) {
  registry.Add<MidiOptionsModel>(MidiOptionsModel::kName,
                                 [](MidiOptionsModel& options, QWidget* owner) {
                                   // Works on the run's draft in place, so after OK the result is
                                   // in options.draft and the answer tells only how the dialog
                                   // ended.
                                   MidiOptionsDialog dialog(options.draft, options.song, owner);
                                   return ExecAnswer(dialog);
                                 });
}

}  // namespace zym::ui
