/*
 * Holds a constant table and a bounds-checked look-up into it. The entry is returned by value, yet
 * its texts are views of string literals, so they stay valid for the whole run.
 */
#include "core/drum_names.h"

#include <array>

namespace zym {

namespace {

// A row's place in this array is the instrument number, so rows must not be reordered;
// list_position alone carries the sorted order. It uses each of 0 to 41 once: instrument 2,
// Snare01, sits at list row 29, and a new name would shift the positions after it.
constexpr std::array<DrumEntry, kDrumCount> kDrums{{
    {"Bass01", "BASS01", 0},
    {"Bass02", "BASS02", 1},
    {"Snare01", "SNARE01", 29},
    {"Snare02", "SNARE02", 30},
    {"Tom01", "TOM01", 37},
    {"HiClose", "HICLOSE", 13},
    {"HiOpen", "HIOPEN", 18},
    {"Crash", "CRASH", 11},
    {"Per01", "PER01", 23},
    {"Per02", "PER02", 24},
    {"Bass03", "BASS03", 2},
    {"Tom02", "TOM02", 38},
    {"Bass04", "BASS04", 3},
    {"Bass05", "BASS05", 4},
    {"Snare03", "SNARE03", 31},
    {"Snare04", "SNARE04", 32},
    {"HiClose02", "HICLOSE02", 14},
    {"HiOpen02", "HIOPEN02", 19},
    {"HiClose03", "HICLOSE03", 15},
    {"HiOpen03", "HIOPEN03", 20},
    {"Crash02", "CRASH02", 12},
    {"RevSym01", "REVSYM01", 27},
    {"Ride01", "RIDE01", 28},
    {"Tom03", "TOM03", 39},
    {"Tom04", "TOM04", 40},
    {"OrcDrm01", "ORCDRM01", 22},
    {"Bell", "BELL", 8},
    {"Cat", "CAT", 9},
    {"Bass06", "BASS06", 5},
    {"Bass07", "BASS07", 6},
    {"Snare05", "SNARE05", 33},
    {"Snare06", "SNARE06", 34},
    {"Snare07", "SNARE07", 35},
    {"Tom05", "TOM05", 41},
    {"HiOpen04", "HIOPEN04", 21},
    {"HiClose04", "HICLOSE04", 16},
    {"Clap01", "CLAP01", 10},
    {"Pesi01", "PESI01", 25},
    {"Quick01", "QUICK01", 26},
    {"Bass08", "BASS08", 7},
    {"Snare08", "SNARE08", 36},
    {"HiClose05", "HICLOSE05", 17},
}};

}  // namespace

std::optional<DrumEntry> DrumName(int n) {
  if (n < 0 || n >= kDrumCount) return std::nullopt;
  return kDrums[static_cast<size_t>(n)];
}

}  // namespace zym
