/*
 * Imports the file into a scratch song for the chosen steps and turns the outcome into a summary
 * and a listing. The constructor first runs an automatic import to learn which steps the file
 * leads to, then previews the given choice; SetSteps previews again when the choice changes.
 */
#include "dialog_models/midi_import_model.h"

#include <algorithm>

#include "core/edit_history.h"
#include "core/own_texts.h"

namespace zym {

MidiImportModel::MidiImportModel(const SmfFile& file, int steps_per_beat)
    : file_(file), steps_(steps_per_beat), scratch_(std::make_unique<SongData>()) {
  ClearHistory(*scratch_);
  ResetSong(*scratch_);
  // What "Automatic" chooses, for its row's text.
  BuildSongFromSmf(file_, {kAutomaticImportSteps}, *scratch_);
  automatic_steps_ = scratch_->info.steps_per_beat;
  Preview();
}

const std::vector<int>& MidiImportModel::StepChoices() {
  static const std::vector<int> choices = {kAutomaticImportSteps, 1, 2, 3, 4, 6, 8, 12, 16};
  return choices;
}

std::string MidiImportModel::ChoiceText(int steps) const {
  if (steps == kAutomaticImportSteps)
    return FillOwnText(OwnText::kImportStepsAutomatic, {std::to_string(automatic_steps_)});
  return std::to_string(steps);
}

void MidiImportModel::SetSteps(int steps) {
  // Choosing the same row again saves a whole import.
  if (steps == steps_) return;
  steps_ = steps;
  Preview();
}

void MidiImportModel::Preview() {
  // The scratch song is reset as the import resets the real one.
  ClearHistory(*scratch_);
  ResetSong(*scratch_);
  const ImportReport report = BuildSongFromSmf(file_, {steps_}, *scratch_);
  const SongInfo& info = scratch_->info;
  // Counts whole measures: a loop end of 70 with 16 steps gives 4. The lower bound of 1 prevents a
  // division by zero.
  const int measures = info.loop_end / std::max(1, info.StepsPerMeasure());
  summary_ =
      FillOwnText(OwnText::kImportSummary,
                  {std::to_string(info.steps_per_beat), std::to_string(info.beats_per_measure),
                   std::to_string(info.wait), std::to_string(measures)});
  listing_ = DescribeLeftOut(report);
  if (listing_.empty()) listing_ = OwnTextOf(OwnText::kImportAllFits);
}

}  // namespace zym
