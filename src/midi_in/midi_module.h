// RtMidi (and the JACK and sound-server libraries it links) lives in a module of its own,
// zymbala-midi.so, loaded when the MIDI input is first asked for anything, so that a start maps
// and relocates none of it. This is the table the module hands over (see module_loader.h).
// UI thread.
#pragma once

#include <cstdint>
#include <memory>

#include "midi_in/midi_input_port.h"

namespace zym::midi_in {

inline constexpr uint32_t kMidiModuleAbi = 1;
inline constexpr const char* kMidiModuleName = "zymbala-midi.so";
inline constexpr const char* kMidiModuleEntry = "zym_midi_module";

struct MidiModule {
  uint32_t abi = kMidiModuleAbi;
  // The system's input through RtMidi; its sequencer opened at its first call. Its port list is
  // not watched: the announcements are this layer's (AlsaPortWatch).
  std::unique_ptr<MidiInputPort> (*make_port)() = nullptr;
};

}  // namespace zym::midi_in
