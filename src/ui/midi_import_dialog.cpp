/*
 * Lets the user pick a step count and shows the summary and listing that result from it. The
 * dialog works only with row numbers and callbacks, while the registered handler translates rows
 * to step counts and binds the callbacks to the import model. A new choice goes to the model
 * first, and then both texts are fetched again.
 */
#include "ui/midi_import_dialog.h"

#include <algorithm>
#include <vector>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/own_texts.h"
#include "dialog_models/midi_import_model.h"
#include "ui/dialog_buttons.h"
#include "ui/dialog_registry.h"

namespace zym::ui {

namespace {

QString Text(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

// The body must read view_, not view, whose contents have been moved out by then.
MidiImportDialog::MidiImportDialog(MidiImportView view, QWidget* owner)
    : QDialog(owner), view_(std::move(view)) {
  setObjectName("MIDIIMPORT");
  setWindowTitle(Text(OwnTextOf(OwnText::kImportTitle)));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  steps_ = new QComboBox(this);
  steps_->setObjectName("steps");
  for (const std::string& choice : view_.choices) steps_->addItem(Text(choice));
  // Set before the signal is connected below, so opening the dialog does not report a choice to
  // the model.
  steps_->setCurrentIndex(view_.row);
  auto* label = new QLabel(Text(OwnTextOf(OwnText::kImportStepsLabel)), this);
  label->setBuddy(steps_);
  row->addWidget(label);
  row->addWidget(steps_);
  row->addStretch();
  layout->addLayout(row);
  summary_ = new QLabel(this);
  summary_->setObjectName("summary");
  summary_->setWordWrap(true);
  layout->addWidget(summary_);
  listing_ = new QPlainTextEdit(this);
  listing_->setObjectName("listing");
  listing_->setReadOnly(true);
  listing_->setMinimumSize(460, 160);
  layout->addWidget(listing_);
  AddOkRow(this, layout, [this] { accept(); });
  // The index is -1 when the list has no current row, which must not reach choose as a row.
  // Choosing comes before ShowTexts() because the texts are read from the state the choice sets.
  connect(steps_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index < 0) return;
    if (view_.choose) view_.choose(index);
    ShowTexts();
  });
  ShowTexts();
}

// A callback that was not set gives an empty text instead of an exception from calling an empty
// std::function.
void MidiImportDialog::ShowTexts() {
  summary_->setText(Text(view_.summary ? view_.summary() : std::string()));
  listing_->setPlainText(Text(view_.listing ? view_.listing() : std::string()));
}

void AddMidiImportWindow(DialogRegistry& registry) {
  registry.Add<MidiImportModel>(
      MidiImportModel::kName, [](MidiImportModel& import, QWidget* owner) {
        const std::vector<int>& choices = MidiImportModel::StepChoices();
        MidiImportView view;
        for (const int steps : choices) view.choices.push_back(import.ChoiceText(steps));
        const auto at = std::find(choices.begin(), choices.end(), import.Steps());
        // A step count that is not in the list opens on row 0; one that is third in the list gives
        // row 2.
        view.row = at == choices.end() ? 0 : static_cast<int>(at - choices.begin());
        // These callbacks hold references, which is enough because the dialog that keeps them is
        // destroyed before this handler returns.
        view.choose = [&import, &choices](int row) {
          import.SetSteps(choices[static_cast<size_t>(row)]);
        };
        view.summary = [&import] { return import.Summary(); };
        view.listing = [&import] { return import.Listing(); };
        MidiImportDialog dialog(std::move(view), owner);
        return ExecAnswer(dialog);
      });
}

}  // namespace zym::ui
