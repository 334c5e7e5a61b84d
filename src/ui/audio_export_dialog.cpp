/*
 * Shows the audio export settings as form controls and writes the user's choices back into the
 * caller's draft. The draft is edited in place, both when the format changes and when OK is
 * pressed, and the rules callbacks judge that same draft, so the fields must be taken over before
 * a rule is asked. A format change refits the draft and rebuilds the rate list from it. OK closes
 * the dialog only when the rules report no problem.
 */
#include "ui/audio_export_dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QMessageBox>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/own_texts.h"
#include "dialog_models/audio_export_model.h"
#include "ui/dialog_buttons.h"
#include "ui/dialog_registry.h"

namespace zym::ui {

namespace {

QString Text(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A container with fewer than two sample types shows its bare label, since there is nothing to
// tell apart. With two or more, the type is added, so one container can give a row ending in
// "16-bit" and another ending in "24-bit".
QString FormatLabel(const ContainerInfo& info, SampleType sample) {
  if (info.samples.size() < 2) return Text(info.label);
  switch (sample) {
    case SampleType::kInt16:
      return Text(info.label) + " 16-bit";
    case SampleType::kInt24:
      return Text(info.label) + " 24-bit";
    case SampleType::kFloat32:
      return Text(info.label) + " 32-bit float";
    // Encoded audio gets no suffix, even when its container lists other sample types too.
    case SampleType::kEncoded:
      break;
  }
  return Text(info.label);
}

}  // namespace

// Keeps a reference to the draft, which must outlive the dialog. The controls are filled from the
// draft first and connected afterwards, so that setting the starting values does not run the
// handlers.
AudioExportDialog::AudioExportDialog(ExportSettings& draft, AudioExportRules rules, QWidget* owner)
    : QDialog(owner), draft_(draft), rules_(std::move(rules)) {
  setObjectName("AudioExport");
  setWindowTitle("Export Audio");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;

  format_ = new QComboBox(this);
  format_->setObjectName("Format");
  for (const ContainerInfo& info : Containers())
    for (const SampleType sample : info.samples) {
      // Grows in step with the combo box: entry i here is the container and sample type of row i
      // there. Sorting the list or inserting a row in only one of them would make TakeFields store
      // the wrong format.
      formats_.emplace_back(info.container, sample);
      format_->addItem(FormatLabel(info, sample));
      // When no row matches the draft, the first one stays selected, as Qt picks it when it is
      // added to an empty list.
      if (info.container == draft_.container && sample == draft_.sample)
        format_->setCurrentIndex(format_->count() - 1);
    }
  form->addRow("&Format:", format_);

  rate_ = new QComboBox(this);
  rate_->setObjectName("Rate");
  form->addRow("Sample &rate:", rate_);

  loops_ = new QSpinBox(this);
  loops_->setObjectName("Loops");
  loops_->setRange(1, 1000);
  // A draft outside the range is shown at the nearest end: 0 loops becomes 1, and 5000 becomes
  // 1000.
  loops_->setValue(std::clamp(draft_.loops, 1, 1000));
  form->addRow("&Loops:", loops_);

  fade_ = new QDoubleSpinBox(this);
  fade_->setObjectName("Fade");
  fade_->setRange(0.0, 600.0);
  fade_->setDecimals(1);
  fade_->setSingleStep(0.5);
  fade_->setSuffix(" s");
  // Qt shows this text in place of the number at the minimum, so a fade of 0.0 reads "none".
  fade_->setSpecialValueText("none");
  // The box rounds to its one decimal, so a draft of 2.34 shows as 2.3 and comes back as 2.3 from
  // TakeFields.
  fade_->setValue(draft_.fade_seconds);
  form->addRow("Fade &out over the last:", fade_);
  layout->addLayout(form);

  stems_ = new QCheckBox("One file &per track (named 01-1, ..., 16-I, in a folder)", this);
  stems_->setObjectName("Stems");
  stems_->setChecked(draft_.stems);
  layout->addWidget(stems_);
  mutes_ = new QCheckBox("Leave out the tracks &muted on the track bar", this);
  mutes_->setObjectName("Mutes");
  mutes_->setChecked(draft_.honour_mutes);
  layout->addWidget(mutes_);
  seamless_ = new QCheckBox(Text(OwnTextOf(OwnText::kSeamlessLoop)), this);
  seamless_->setObjectName("Seamless");
  seamless_->setToolTip(Text(OwnTextOf(OwnText::kSeamlessLoopTip)));
  seamless_->setChecked(draft_.seamless);
  layout->addWidget(seamless_);
  auto* loudness_row = new QHBoxLayout;
  normalise_ = new QCheckBox(Text(OwnTextOf(OwnText::kNormaliseTo)), this);
  normalise_->setObjectName("Normalise");
  normalise_->setChecked(draft_.normalise);
  loudness_ = new QDoubleSpinBox(this);
  loudness_->setObjectName("Loudness");
  loudness_->setAccessibleName("Loudness");
  loudness_->setRange(kLowestLoudness, kHighestLoudness);
  loudness_->setDecimals(1);
  loudness_->setSingleStep(0.5);
  loudness_->setSuffix(" LUFS");
  loudness_->setValue(draft_.loudness);
  loudness_row->addWidget(normalise_);
  loudness_row->addWidget(loudness_);
  loudness_row->addStretch();
  layout->addLayout(loudness_row);

  AddOkRow(this, layout, [this] { PressOk(); });

  // Needed once by hand, as the signals that call these two later are not connected yet.
  ShowRates();
  ShowWhatApplies();
  connect(format_, &QComboBox::currentIndexChanged, this, [this] { FormatChosen(); });
  LeaveRoomForDrawnTexts(*this);
  connect(seamless_, &QCheckBox::toggled, this, [this] { ShowWhatApplies(); });
  connect(normalise_, &QCheckBox::toggled, this, [this] { ShowWhatApplies(); });
}

void AudioExportDialog::ShowWhatApplies() {
  // A seamless file holds one loop and goes round without a fade.
  loops_->setEnabled(!seamless_->isChecked());
  // Disabled fields keep their values, and TakeFields still stores them, so unticking the seamless
  // loop brings back the earlier loops and fade.
  fade_->setEnabled(!seamless_->isChecked());
  loudness_->setEnabled(normalise_->isChecked());
}

// Rebuilds the list from the rules, which answer for the draft's container, so the draft must hold
// the new container before this is called. The row text is for reading only, such as "44,100 Hz";
// the plain number is kept as the row's data.
void AudioExportDialog::ShowRates() {
  // Clearing and refilling passes through index -1 and the first row; listeners of the rate box
  // are kept from seeing these until the function returns.
  const QSignalBlocker quiet(rate_);
  rate_->clear();
  const QLocale english(QLocale::English);
  for (const int r : rules_.rates()) {
    rate_->addItem(english.toString(r) + " Hz", r);
    // If the draft's rate is not listed, the first row stays selected and replaces it at the next
    // TakeFields.
    if (r == draft_.rate) rate_->setCurrentIndex(rate_->count() - 1);
  }
}

// Saves the other fields first, then has the rules fit the draft to the new container. At that
// point the rate box still lists the old format's rates, so the stored rate may not suit the new
// one until set_container has run.
void AudioExportDialog::FormatChosen() {
  TakeFields();
  const int at = format_->currentIndex();
  if (at < 0 || at >= static_cast<int>(formats_.size())) return;
  const auto [container, sample] = formats_[static_cast<size_t>(at)];
  rules_.set_container(container);
  // Comes after set_container, which may choose a sample type of its own; the row the user picked
  // has the last word.
  draft_.sample = sample;
  ShowRates();
}

void AudioExportDialog::TakeFields() {
  const int at = format_->currentIndex();
  if (at >= 0 && at < static_cast<int>(formats_.size())) {
    draft_.container = formats_[static_cast<size_t>(at)].first;
    draft_.sample = formats_[static_cast<size_t>(at)].second;
  }
  // An empty rate list has index -1 and no data; the draft then keeps its rate instead of becoming
  // 0.
  if (rate_->currentIndex() >= 0) draft_.rate = rate_->currentData().toInt();
  draft_.loops = loops_->value();
  draft_.fade_seconds = fade_->value();
  draft_.stems = stems_->isChecked();
  draft_.honour_mutes = mutes_->isChecked();
  draft_.seamless = seamless_->isChecked();
  draft_.normalise = normalise_->isChecked();
  draft_.loudness = loudness_->value();
}

void AudioExportDialog::PressOk() {
  TakeFields();
  // The rules look at the draft, not at the controls, so this check only means something after
  // TakeFields.
  if (const std::string problem = rules_.problem(); !problem.empty()) {
    QMessageBox::warning(this, windowTitle(), QString::fromStdString(problem));
    return;
  }
  accept();
}

std::vector<int> AudioExportDialog::ListedRates() const {
  std::vector<int> rates;
  for (int i = 0; i < rate_->count(); ++i) rates.push_back(rate_->itemData(i).toInt());
  return rates;
}

void AddAudioExportWindow(DialogRegistry& registry) {
  registry.Add<AudioExportModel>(
      AudioExportModel::kName, [](AudioExportModel& audio, QWidget* owner) {
        // The draft and the callbacks all refer to the same model, so what the dialog writes is
        // what Rates and Problem see. The references hold because the dialog ends within this
        // call.
        AudioExportDialog dialog(
            audio.draft,
            {[&audio](Container c) { audio.SetContainer(c); }, [&audio] { return audio.Rates(); },
             [&audio] { return audio.Problem(); }},
            owner);
        return ExecAnswer(dialog);
      });
}

}  // namespace zym::ui
