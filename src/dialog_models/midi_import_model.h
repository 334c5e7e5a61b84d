// The step of File > Import MIDI after the file is chosen: the steps per beat to import with
// ("Automatic" lets the file decide) and, for that choice, what the song will be and what of
// the file will not fit. Each choice imports the file into a scratch song of its own, so the
// listing is the one the import will give. UI thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/song_data.h"
#include "dialog_models/dialog_model.h"
#include "midi/midi_import.h"

namespace zym {

class MidiImportModel final : public DialogModel {
 public:
  static constexpr std::string_view kName = "MIDIIMPORT";
  // `file` must outlive the model.
  MidiImportModel(const SmfFile& file, int steps_per_beat);
  std::string_view Name() const override { return kName; }

  // The rows of the steps list: kAutomaticImportSteps first, then fixed numbers.
  static const std::vector<int>& StepChoices();
  // The text of a row; the automatic one names what it chose.
  std::string ChoiceText(int steps) const;

  void SetSteps(int steps);
  int Steps() const { return steps_; }
  const std::string& Summary() const { return summary_; }
  const std::string& Listing() const { return listing_; }

 private:
  void Preview();

  const SmfFile& file_;
  int steps_;
  int automatic_steps_ = kAutomaticImportSteps;  // what the file asks for
  std::unique_ptr<SongData> scratch_;
  std::string summary_;
  std::string listing_;
};

}  // namespace zym
