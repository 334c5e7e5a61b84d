// The file dialogs as the editor asks for them, behind an interface so that the flows can
// be tested with a scripted chooser. UI thread.
#pragma once

#include <optional>
#include <string>

#include "audio_file/audio_format.h"
#include "core/song_types.h"
#include "midi/midi_options.h"

namespace zym::app {

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // An existing song file (the "*.zym" list first), or nothing when cancelled.
  virtual std::optional<std::string> ChooseSongToOpen(int title) = 0;
  // A name to save under, offering `current`; the chooser confirms replacing a file and adds
  // ".zym" to a name without an extension.
  virtual std::optional<std::string> ChooseSongToSave(int title, const std::string& current) = 0;
  // The MIDI file's name, offering `initial`; nothing when cancelled. Its options are the
  // next step, a dialog of their own.
  virtual std::optional<std::string> ChooseMidiTarget(int title, const std::string& initial) = 0;
  // An existing MIDI file to import (.mid and .midi listed), or nothing when cancelled. A
  // chooser that offers no such dialog answers nothing.
  virtual std::optional<std::string> ChooseMidiToImport() { return std::nullopt; }
  // The audio export's target, offering `initial`: a file of `container`'s type, or with
  // `folder` a folder for the files of the tracks. Nothing when cancelled; a chooser that
  // offers no such dialog answers nothing.
  virtual std::optional<std::string> ChooseAudioTarget(const std::string& initial,
                                                       Container container, bool folder) {
    (void)initial;
    (void)container;
    (void)folder;
    return std::nullopt;
  }
};

// The name the export offers: the first ".zym" (letter case as written) and what follows it
// become ".mid"; a name without ".zym" is offered as it is.
std::string MidiNameFor(const std::string& song_path);

}  // namespace zym::app
