// Modal dialogs as the features open them: a Qt-free model holds what the dialog edits and
// what OK does with it; the Qt layer shows the dialog of that name over the model, and tests
// answer it with a scripted fake. Every dialog follows this one pattern. UI thread.
#pragma once

#include <string_view>

#include "core/song_types.h"
#include "midi/midi_options.h"

namespace zym::app {

enum class DialogAnswer { kOk, kCancel };

class DialogModel {
 public:
  virtual ~DialogModel() = default;
  // The dialog's resource name, which says which window shows the model.
  virtual std::string_view Name() const = 0;
};

class DialogPresenter {
 public:
  virtual ~DialogPresenter() = default;
  // Shows the dialog until it is closed. The model holds the result; a cancelled dialog
  // leaves it as it was given.
  virtual DialogAnswer Run(DialogModel& model) = 0;
};

// The MIDI export's options, the step after the file name: it works on a draft, so that a
// cancelled step leaves the options untouched.
class MidiOptionsModel final : public DialogModel {
 public:
  static constexpr std::string_view kName = "MIDIOPTIONS";
  MidiOptionsModel(const MidiExportOptions& options, const SongInfo& info)
      : draft(options), song(info) {}
  std::string_view Name() const override { return kName; }

  MidiExportOptions draft;
  const SongInfo& song;
};

}  // namespace zym::app
