/*
 * Keeps the draft of an audio export consistent while the user changes it. Choosing a container
 * pulls the sample type and the rate along where the new one does not take them, and the check
 * returns the first problem it finds. The fade is zeroed for a seamless file only in a copy, so
 * the draft keeps it.
 */
#include "dialog_models/audio_export_model.h"

#include <algorithm>
#include <cstdlib>

namespace zym {

namespace {

constexpr int kDialogRates[] = {44100, 48000, 96000};

}  // namespace

std::vector<int> DialogRates(Container container) {
  const std::vector<int> offered = OfferedRates(container);
  std::vector<int> rates;
  for (const int r : kDialogRates)
    if (std::find(offered.begin(), offered.end(), r) != offered.end()) rates.push_back(r);
  return rates;
}

ExportSettings EffectiveSettings(const ExportSettings& choices) {
  ExportSettings s = choices;
  if (s.seamless) s.fade_seconds = 0;
  return s;
}

void AudioExportModel::SetContainer(Container container) {
  draft.container = container;
  if (!TakesSample(container, draft.sample)) draft.sample = DefaultSample(container);
  const std::vector<int> rates = Rates();
  if (rates.empty() || std::find(rates.begin(), rates.end(), draft.rate) != rates.end()) return;
  // On equal distance the first, lower rate wins. From 96000 with 44100 and 48000 offered, the
  // distances are 51900 and 48000, so 48000 is taken.
  draft.rate = *std::min_element(rates.begin(), rates.end(), [this](int a, int b) {
    return std::abs(a - draft.rate) < std::abs(b - draft.rate);
  });
}

std::string AudioExportModel::Problem() const {
  if (!TakesRate(draft.container, draft.rate)) return RateProblem(draft.container);
  if (draft.loops < kMinLoops || draft.loops > kMaxLoops)
    return "the number of loops goes from " + std::to_string(kMinLoops) + " to " +
           std::to_string(kMaxLoops);
  // Negating the range test also refuses NaN, for which both comparisons are false.
  if (!(draft.fade_seconds >= 0 && draft.fade_seconds <= kMaxFade))
    return "a fade lasts from 0 to " + std::to_string(static_cast<int>(kMaxFade)) + " seconds";
  return SettingsProblem(song, EffectiveSettings(draft));
}

}  // namespace zym
