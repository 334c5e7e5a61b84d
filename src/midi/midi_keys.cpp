#include "midi/midi_keys.h"

#include <algorithm>

#include "core/drum_names.h"

namespace zym {

const std::array<uint8_t, 42> DrumMidiKeys{
    36, 36, 38, 38, 99, 42, 46, 57, 76, 77,  // Bass01 .. Per02
    35, 99, 35, 36, 40, 38, 42, 46, 42, 46,  // Bass03 .. HiOpen03
    57, 55, 51, 99, 99, 35, 81, 58, 36, 36,  // Crash02 .. Bass07
    40, 69, 38, 99, 46, 42, 39, 75, 70, 36,  // Snare05 .. Bass08
    60, 42,                                  // Snare08, HiClose05
};
static_assert(DrumMidiKeys.size() == kDrumCount);

uint8_t DrumMidiKey(int instrument, int key) {
  if (instrument < 0 || instrument >= kDrumCount) return 36;
  const uint8_t gm = DrumMidiKeys[static_cast<size_t>(instrument)];
  if (gm == kTomRule) {
    if (key < 19) return 41;   // Low Floor Tom
    if (key <= 26) return 43;  // High Floor Tom
    if (key <= 33) return 45;  // Low Tom
    if (key <= 39) return 47;  // Low-Mid Tom
    if (key <= 46) return 48;  // Hi-Mid Tom
    return 50;                 // High Tom
  }
  if (gm == kCrashCymbal2 && key < 36) return 49;  // Crash Cymbal 1
  return gm;
}

uint8_t NoteOnVelocity(int volume) {
  return static_cast<uint8_t>(std::clamp(volume / 2, 1, 127));
}

uint8_t PanController(int pan) {
  return static_cast<uint8_t>(64 + (63 * (pan - 6)) / 6);
}

std::array<uint8_t, 2> PitchBendBytes(int freq) {
  const int bend = (8192 + (freq - 1000)) & 0x3fff;
  return {static_cast<uint8_t>(bend & 0x7f), static_cast<uint8_t>((bend >> 7) & 0x7f)};
}

}  // namespace zym
