// The audio export's choices: the format (container and sample type in one list), the sample
// rate, the number of loops, the fade-out, one file per track, whether the track bar's
// mutes count, a seamless loop for games and a loudness to normalise to. The rate list follows the
// format, so that only rates the format takes can be chosen. Each control's objectName is its name
// below; OK is "1" and Cancel "2". UI thread.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QDialog>

#include "audio_file/audio_export.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

namespace zym::ui {

// What the dialog asks of the model it shows, each about the draft it edits.
struct AudioExportRules {
  std::function<void(Container)> set_container;  // a new container, its sample and rate fitted
  std::function<std::vector<int>()> rates;       // the rates listed for the draft's container
  std::function<std::string()> problem;          // why OK cannot go on; empty when it can
};

class AudioExportDialog : public QDialog {
 public:
  AudioExportDialog(ExportSettings& draft, AudioExportRules rules, QWidget* owner);

  // OK: the fields become the draft; a problem is shown and the dialog stays open.
  void PressOk();
  // The rates the list offers now.
  std::vector<int> ListedRates() const;

 private:
  void FormatChosen();
  void ShowRates();
  void TakeFields();
  void ShowWhatApplies();

  ExportSettings& draft_;
  AudioExportRules rules_;
  std::vector<std::pair<Container, SampleType>> formats_;
  QComboBox* format_ = nullptr;
  QComboBox* rate_ = nullptr;
  QSpinBox* loops_ = nullptr;
  QDoubleSpinBox* fade_ = nullptr;
  QCheckBox* stems_ = nullptr;
  QCheckBox* mutes_ = nullptr;
  QCheckBox* seamless_ = nullptr;
  QCheckBox* normalise_ = nullptr;
  QDoubleSpinBox* loudness_ = nullptr;
};

}  // namespace zym::ui
