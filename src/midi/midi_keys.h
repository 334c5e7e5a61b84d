// How song values become General MIDI values: drum keys, pan and pitch bend. Pure functions,
// any thread.
#pragma once

#include <array>
#include <cstdint>

namespace zym {

// Stands in DrumMidiKeys for the drums whose key follows the note's key (the tom rule).
inline constexpr uint8_t kTomRule = 99;
inline constexpr uint8_t kCrashCymbal2 = 57;

// The General MIDI percussion key of each drum instrument number, in the drum name table's
// order; kTomRule for the toms.
extern const std::array<uint8_t, 42> DrumMidiKeys;

// The percussion key that drum `instrument` plays for a note of key `key`: the table's key,
// the tom rule for toms, Crash Cymbal 1 for a crash below key 36; 36 for unknown drums.
uint8_t DrumMidiKey(int instrument, int key);

// The note-on velocity of a song volume 0 .. 254: volume / 2, but at least 1, since a note-on
// of velocity 0 is a note-off to every MIDI reader.
uint8_t NoteOnVelocity(int volume);

// Controller 10 value of pan 0 .. 12 (6 is the centre, 64).
uint8_t PanController(int pan);

// The two pitch-bend data bytes (low 7 bits first) of a track's frequency setting, 1000 being
// no bend.
std::array<uint8_t, 2> PitchBendBytes(int freq);

}  // namespace zym
