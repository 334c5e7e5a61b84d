// General MIDI programs to waveforms of the matching family of our table (classic shapes 0-5,
// pulses 6-13, organs 14-27, soft timbres 28-39, bright ones 40-53, reeds 54-63, FM pianos,
// basses and bells 64-77, metallic 78-87, noisy 88-99).
#include <algorithm>
#include <array>
#include <cstdint>

#include "midi/midi_import.h"

namespace zym {

namespace {

// One row per General MIDI family of eight programs, in program order.
constexpr std::array<std::array<uint8_t, 8>, 16> kWaveformOfProgram = {{
    {64, 64, 64, 5, 64, 72, 7, 6},     // pianos: FM electric piano, a harpsichord's pulse
    {34, 70, 76, 32, 74, 74, 71, 68},  // chromatic percussion: bells, vibes, marimba
    {14, 15, 16, 17, 28, 59, 58, 59},  // organs, accordion, harmonica
    {4, 5, 1, 6, 7, 48, 50, 30},       // guitars: plucked shapes, saws when driven
    {66, 1, 5, 0, 66, 72, 2, 3},       // basses: FM bass, triangle, sine, synth saws
    {42, 42, 35, 35, 42, 4, 34, 0},    // strings, pizzicato, harp, timpani
    {35, 42, 35, 42, 41, 33, 75, 40},  // ensembles and choirs
    {40, 40, 38, 44, 38, 40, 67, 67},  // brass
    {57, 57, 57, 57, 55, 63, 56, 54},  // reeds: saxophones, oboe, english horn, bassoon
    {36, 36, 29, 36, 89, 88, 36, 0},   // pipes and flutes
    {3, 2, 36, 46, 50, 43, 31, 48},    // synth leads
    {37, 39, 29, 33, 35, 30, 37, 39},  // pads
    {30, 39, 30, 37, 46, 75, 31, 78},  // effects
    {62, 5, 6, 4, 74, 60, 42, 55},     // ethnic: sitar, banjo, koto, kalimba, bagpipe
    {76, 87, 84, 74, 81, 0, 0, 92},    // percussive
    {93, 88, 91, 89, 83, 95, 90, 92},  // sound effects: noises
}};

}  // namespace

int WaveformForProgram(int program) {
  const int p = std::clamp(program, 0, 127);
  return kWaveformOfProgram[static_cast<size_t>(p / 8)][static_cast<size_t>(p % 8)];
}

}  // namespace zym
