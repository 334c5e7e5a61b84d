// The MIDI export's options, the step after the file name: it works on a draft, so that a
// cancelled step leaves the options untouched. UI thread.
#pragma once

#include <string_view>

#include "core/song_types.h"
#include "dialog_models/dialog_model.h"
#include "midi/midi_options.h"

namespace zym {

class MidiOptionsModel final : public DialogModel {
 public:
  static constexpr std::string_view kName = "MIDIOPTIONS";
  MidiOptionsModel(const MidiExportOptions& options, const SongInfo& info)
      : draft(options), song(info) {}
  std::string_view Name() const override { return kName; }

  MidiExportOptions draft;
  const SongInfo& song;
};

}  // namespace zym
