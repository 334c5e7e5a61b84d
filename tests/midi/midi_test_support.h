// Shared by the MIDI tests: export to memory and read back.
#pragma once

#include "midi/midi_writer.h"
#include "smf_reader.h"
#include "support/song_fixtures.h"

namespace zym::test {

// Options whose texts are fixed, so expectations do not depend on the year.
inline MidiExportOptions PlainOptions() {
  MidiExportOptions options = DefaultMidiExportOptions(2024);
  options.title.clear();
  options.copyright.clear();
  return options;
}

inline Smf Export(const SongData& song, const MidiExportOptions& options) {
  return ParseSmf(SerializeStandardMidi(song, options));
}

}  // namespace zym::test
