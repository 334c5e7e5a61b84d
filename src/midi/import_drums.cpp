// Channel 10 to the drum tracks. Each General MIDI percussion key becomes one of our drums:
// the drum that our export writes as that key, else the nearest drum of the key's family
// (kicks, snares, hats, toms, cymbals, claps, other percussion). The eight drums with the
// most hits get the tracks; the hits of any other go to the nearest kept drum, its family's
// first. The tracks follow the order in which a step's hits are written (our export writes
// them in track order), else first use.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <numeric>

#include "core/drum_names.h"
#include "midi/import_parts.h"
#include "midi/midi_keys.h"

namespace zym {

namespace {

// The drum key that plays a recording at about its own speed (key 27 is 21,700 Hz).
constexpr int kNaturalDrumKey = 27;

enum class DrumFamily : uint8_t { kKick, kSnare, kHat, kTom, kCymbal, kClap, kPercussion };

DrumFamily FamilyOfKey(int gm) {
  using F = DrumFamily;
  // General MIDI percussion keys 35 .. 59; every other key is other percussion.
  static constexpr int kFirst = 35;
  static constexpr std::array<F, 25> kFamilies = {
      F::kKick,   F::kKick,                                                         // 35, 36
      F::kSnare,  F::kSnare,      F::kClap,   F::kSnare,                            // 37 .. 40
      F::kTom,    F::kHat,        F::kTom,    F::kHat,        F::kTom,    F::kHat,  // 41 .. 46
      F::kTom,    F::kTom,        F::kCymbal, F::kTom,                              // 47 .. 50
      F::kCymbal, F::kCymbal,     F::kCymbal, F::kPercussion,                       // 51 .. 54
      F::kCymbal, F::kPercussion, F::kCymbal, F::kPercussion, F::kCymbal,           // 55 .. 59
  };
  if (gm < kFirst || gm >= kFirst + static_cast<int>(kFamilies.size())) return F::kPercussion;
  return kFamilies[static_cast<size_t>(gm - kFirst)];
}

struct Option {
  int gm;   // the percussion key the drum is exported as
  int key;  // the note key that gives it
};

struct DrumTable {
  std::array<DrumChoice, 128> choice{};
  std::array<int, kDrumCount> gm{};  // each drum's key at its natural note key
};

// Every drum with every note key, the note key nearest the natural one first.
std::vector<std::vector<Option>> ExportedKeys() {
  std::array<int, kKeyCount> keys{};
  std::iota(keys.begin(), keys.end(), 0);
  std::stable_sort(keys.begin(), keys.end(), [](int a, int b) {
    return std::abs(a - kNaturalDrumKey) < std::abs(b - kNaturalDrumKey);
  });
  std::vector<std::vector<Option>> exported(kDrumCount);
  for (int d = 0; d < kDrumCount; ++d) {
    auto& list = exported[static_cast<size_t>(d)];
    for (int key : keys) {
      const int gm = DrumMidiKey(d, key);
      if (std::none_of(list.begin(), list.end(), [gm](const Option& o) { return o.gm == gm; }))
        list.push_back({gm, key});
    }
  }
  return exported;
}

const DrumTable& Drums() {
  static const DrumTable table = [] {
    const auto exported = ExportedKeys();
    DrumTable t;
    for (int d = 0; d < kDrumCount; ++d)
      t.gm[static_cast<size_t>(d)] = DrumMidiKey(d, kNaturalDrumKey);
    for (int gm = 0; gm < 128; ++gm) {
      // An exact key first, then one of the family, then any.
      int best = INT_MAX;
      for (int d = 0; d < kDrumCount; ++d) {
        for (const Option& o : exported[static_cast<size_t>(d)]) {
          const int distance =
              std::abs(o.gm - gm) + (FamilyOfKey(o.gm) == FamilyOfKey(gm) ? 0 : 1000);
          if (distance < best) {
            best = distance;
            t.choice[static_cast<size_t>(gm)] = {d, o.key};
          }
        }
      }
    }
    return t;
  }();
  return table;
}

}  // namespace

DrumChoice DrumForMidiKey(int gm_key) {
  return Drums().choice[static_cast<size_t>(std::clamp(gm_key, 0, 127))];
}

namespace import_detail {

namespace {

struct Hit {
  int32_t pos;
  DrumChoice drum;
  uint8_t volume;
};

// How far drum `a` sounds from drum `b`: another family is farther than any key of one.
int DrumDistance(int a, int b) {
  const int ga = Drums().gm[static_cast<size_t>(a)];
  const int gb = Drums().gm[static_cast<size_t>(b)];
  return std::abs(ga - gb) + (FamilyOfKey(ga) == FamilyOfKey(gb) ? 0 : 1000);
}

// The kept drums in track order: drum a comes before b when more steps write a's hit first;
// otherwise, and among equals, first use decides.
std::vector<int> TrackOrder(const std::vector<Hit>& hits, std::vector<int> kept) {
  std::array<std::array<int, kDrumCount>, kDrumCount> before{};
  // Each step's drums in the order first struck there (at most one of each, so any number of
  // hits on a step costs no more than the drums).
  std::vector<int> step;
  for (size_t i = 0; i < hits.size(); ++i) {
    if (i == 0 || hits[i].pos != hits[i - 1].pos) step.clear();
    const int d = hits[i].drum.instrument;
    if (std::find(step.begin(), step.end(), d) != step.end()) continue;
    for (const int earlier : step) ++before[static_cast<size_t>(earlier)][static_cast<size_t>(d)];
    step.push_back(d);
  }
  std::vector<int> order;
  while (!kept.empty()) {
    size_t pick = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
      const auto a = static_cast<size_t>(kept[i]);
      const bool first = std::none_of(kept.begin(), kept.end(), [&](int b) {
        return before[static_cast<size_t>(b)][a] > before[a][static_cast<size_t>(b)];
      });
      if (first) {
        pick = i;
        break;
      }
    }
    order.push_back(kept[pick]);
    kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  return order;
}

// The drum track of each kept drum: in order from Q, but in our own export of a song whose
// drums sit where a new song has them (the song being imported into is new), each goes back
// to its track, the empty ones between them included.
std::vector<int> Slots(const ImportContext& c, const SongInfo& info,
                       const std::vector<int>& order) {
  std::vector<int> slots(order.size());
  std::iota(slots.begin(), slots.end(), 0);
  if (!c.own_export) return slots;
  std::vector<int> found;
  for (const int d : order) {
    int slot = -1;
    for (int j = 0; j < kMaxDrumTracks && slot < 0; ++j)
      if (info.tracks[static_cast<size_t>(kMelodyTracks + j)].instrument == d) slot = j;
    if (slot < 0 || std::find(found.begin(), found.end(), slot) != found.end()) return slots;
    found.push_back(slot);
  }
  return found;
}

}  // namespace

void ImportDrums(const ImportContext& c, SongData& song, SongInfo& info, ImportReport& report) {
  std::vector<Hit> hits;
  std::array<int, kDrumCount> count{};
  std::vector<int> used;  // in order of first use
  for (const RawNote& n : c.g.notes) {
    if (n.channel != kDrumChannel) continue;
    const int64_t pos = c.grid.PosOf(n.on);
    if (pos > c.grid.LastStep()) {
      ++report.notes_past_end;
      continue;
    }
    if (pos < 0) continue;
    const DrumChoice drum = DrumForMidiKey(n.note);
    if (count[static_cast<size_t>(drum.instrument)]++ == 0) used.push_back(drum.instrument);
    hits.push_back({static_cast<int32_t>(pos), drum, VolumeOf(n.velocity)});
  }
  std::vector<int> ranked = used;
  std::stable_sort(ranked.begin(), ranked.end(), [&](int a, int b) {
    return count[static_cast<size_t>(a)] > count[static_cast<size_t>(b)];
  });
  std::vector<int> kept(
      ranked.begin(),
      ranked.begin() +
          std::min<std::ptrdiff_t>(kMaxDrumTracks, static_cast<std::ptrdiff_t>(ranked.size())));
  // Kept in first-use order before the order of the file's steps decides.
  std::stable_sort(kept.begin(), kept.end(), [&](int a, int b) {
    return std::find(used.begin(), used.end(), a) < std::find(used.begin(), used.end(), b);
  });
  const std::vector<int> order = TrackOrder(hits, kept);

  std::array<int, kDrumCount> into{};
  for (int d = 0; d < kDrumCount; ++d) into[static_cast<size_t>(d)] = d;
  for (size_t i = kept.size(); i < ranked.size(); ++i) {
    const int d = ranked[i];
    int best = order.front();
    for (int k : order)
      if (DrumDistance(d, k) < DrumDistance(d, best)) best = k;
    into[static_cast<size_t>(d)] = best;
    report.drums.push_back({d, count[static_cast<size_t>(d)], best});
  }

  std::vector<std::vector<Placed>> tracks(order.size());
  for (const Hit& h : hits) {
    const int d = into[static_cast<size_t>(h.drum.instrument)];
    const size_t t = static_cast<size_t>(std::find(order.begin(), order.end(), d) - order.begin());
    // A merged hit plays at the key that gives its new drum's own sound, but a tom keeps the
    // key that chose its pitch.
    const int key = d == h.drum.instrument || DrumMidiKeys[static_cast<size_t>(d)] == kTomRule
                        ? h.drum.key
                        : DrumForMidiKey(Drums().gm[static_cast<size_t>(d)]).key;
    std::vector<Placed>& track = tracks[t];
    // The notes come in time order, so a hit on a step already struck is the last one's step.
    if (!track.empty() && track.back().pos == h.pos) {
      ++report.hits_sharing_step;
      continue;
    }
    track.push_back({h.pos, static_cast<uint8_t>(key), 1, h.volume, NO_CHANGE});
  }
  // The channel's pan applies to all of its drums.
  const PanSteps pans = PanStepsOf(c.g, kDrumChannel, c.grid);
  const PanRule rule = c.own_export ? PanRule::kCarried : PanRule::kOnTheirStep;
  const std::vector<int> slots = Slots(c, info, order);
  for (size_t j = 0; j < order.size(); ++j) {
    const int track = kMelodyTracks + slots[j];
    info.tracks[static_cast<size_t>(track)].instrument = static_cast<uint8_t>(order[j]);
    WriteTrack(song, track, Merge(tracks[j], pans, rule), report);
  }
}

}  // namespace import_detail

}  // namespace zym
