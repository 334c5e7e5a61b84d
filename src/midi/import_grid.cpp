// The grid of an imported song: the steps per beat that place the file's notes best.
#include <algorithm>
#include <array>

#include "midi/import_parts.h"

namespace zym::import_detail {

int ChooseStepsPerBeat(const Gathered& g, int division, int power) {
  constexpr std::array<int, 5> kCandidates = {2, 3, 4, 6, 8};
  // A note within a 192nd of a whole note of a step is on it: a player's small unevenness
  // does not ask for a finer grid.
  const int64_t tolerance = division / 48;
  int best = kCandidates[2];
  size_t best_misses = SIZE_MAX;
  for (const int steps : kCandidates) {
    Grid grid;
    grid.num = (int64_t{1} << power) * steps;
    grid.den = int64_t{4} * division;
    size_t misses = 0;
    for (const RawNote& n : g.notes) {
      // The distance to the nearest step, in ticks × num.
      const int64_t r = (n.on * grid.num) % grid.den;
      if (std::min(r, grid.den - r) > tolerance * grid.num) ++misses;
    }
    if (misses < best_misses) {
      best_misses = misses;
      best = steps;
    }
  }
  return best;
}

}  // namespace zym::import_detail
