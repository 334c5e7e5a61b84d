// The Export Audio dialog's fields: the format, rate, loops, fade and stems of the file to
// render, on a draft so that Cancel leaves the remembered choices alone. UI thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "audio_file/audio_export.h"
#include "core/song_data.h"
#include "dialog_models/dialog_model.h"

namespace zym {

// The rates the dialog lists, lowest first: those of the usual three the container takes.
std::vector<int> DialogRates(Container container);

// The settings an export of `choices` runs with: a seamless file takes no fade (the one
// chosen stays remembered for the next export that is not seamless).
ExportSettings EffectiveSettings(const ExportSettings& choices);

class AudioExportModel final : public DialogModel {
 public:
  static constexpr std::string_view kName = "AUDIOEXPORT";
  static constexpr int kMinLoops = 1;
  static constexpr int kMaxLoops = 1000;
  static constexpr double kMaxFade = 600.0;

  AudioExportModel(const ExportSettings& settings, const SongData& song_data)
      : draft(settings), song(song_data) {}
  std::string_view Name() const override { return kName; }

  // A new container keeps the sample type and the rate where it takes them, else its default
  // sample type and the nearest rate it is offered.
  void SetContainer(Container container);
  std::vector<SampleType> Samples() const {
    return {Info(draft.container).samples.begin(), Info(draft.container).samples.end()};
  }
  std::vector<int> Rates() const { return DialogRates(draft.container); }
  // Why OK cannot export these choices, for a message; empty when it can.
  std::string Problem() const;

  ExportSettings draft;
  const SongData& song;
};

}  // namespace zym
