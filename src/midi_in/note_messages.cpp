/*
 * Turns raw MIDI bytes into note events, and the sequencer's ports into a list of named inputs.
 * Each function works on its arguments alone and keeps no state. StablePortName cuts a trailing
 * address off a name and returns any other name unchanged.
 */
#include <cctype>
#include <utility>

#include "midi_in/midi_input_port.h"

namespace zym::midi_in {

std::optional<NoteEvent> ParseNoteMessage(const uint8_t* bytes, size_t size) {
  if (bytes == nullptr || size < 3) return std::nullopt;
  // Drops the channel in the low four bits: 0x93 counts as 0x90, so notes of all channels are
  // taken.
  const uint8_t kind = bytes[0] & 0xF0;
  if (kind != 0x80 && kind != 0x90) return std::nullopt;
  const uint8_t note = bytes[1], velocity = bytes[2];
  if (note > 127 || velocity > 127) return std::nullopt;
  // A note-on with velocity 0 is MIDI's other form of note-off: 90 3C 00 gives note 60, released.
  if (kind == 0x80 || velocity == 0) return NoteEvent{note, 0, false};
  return NoteEvent{note, velocity, true};
}

std::string StablePortName(const std::string& system_name) {
  // ALSA names end in " client:port", e.g. "Keystation 49:Keystation 49 MIDI 1 24:0".
  size_t end = system_name.size();
  size_t i = end;
  while (i > 0 && std::isdigit(static_cast<unsigned char>(system_name[i - 1]))) --i;
  if (i == end || i == 0 || system_name[i - 1] != ':') return system_name;
  size_t j = i - 1;
  size_t k = j;
  while (k > 0 && std::isdigit(static_cast<unsigned char>(system_name[k - 1]))) --k;
  if (k == j || k == 0 || system_name[k - 1] != ' ') return system_name;
  // In the example k stops at the 2 of "24:0"; k - 1 drops the space as well.
  return system_name.substr(0, k - 1);
}

bool IsSoftwareThrough(const std::string& name) {
  return name.rfind("Midi Through", 0) == 0;
}

std::vector<PortInfo> InputPorts(std::span<const SequencerPort> ports) {
  std::vector<PortInfo> inputs;
  for (const SequencerPort& p : ports) {
    // The system client only announces; a port must speak MIDI and let others read from it.
    if (p.client == 0 || !p.speaks_midi || !p.readable) continue;
    std::string name = p.client_name + ":" + p.port_name;
    // Must come before the move below, which takes the name's text.
    const bool through = IsSoftwareThrough(name);
    inputs.push_back({std::move(name), through});
  }
  return inputs;
}

}  // namespace zym::midi_in
