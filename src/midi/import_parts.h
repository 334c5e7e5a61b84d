// The pieces the MIDI import is built from, shared by its files: the grid, the events
// gathered from the file, and putting events into a track. UI thread (or any one thread per
// song).
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/song_data.h"
#include "midi/midi_import.h"
#include "midi/midi_reader.h"

namespace zym::import_detail {

inline constexpr int kMidiChannels = 16;
inline constexpr int kMaxDrumTracks = kTrackCount - kMelodyTracks;

// Ticks to steps for the song's grid: a beat is a 1 / 2^power note and a quarter note spans
// `division` ticks. With at most kMaxSmfEvents deltas of 28 bits, a tick stays below 2^48, so
// the products below stay inside 64 bits.
struct Grid {
  int64_t num = 1;  // 2^power × steps per beat
  int64_t den = 1;  // 4 × division
  int32_t steps_per_measure = 16;
  int64_t offset = 0;  // steps before the song's step 0 (the measures that go)
  int64_t StepOf(int64_t tick) const { return (2 * tick * num + den) / (2 * den); }
  int64_t PosOf(int64_t tick) const { return StepOf(tick) - offset; }
  int32_t LastStep() const { return kImportMeasures * steps_per_measure - 1; }
};

struct RawNote {
  int channel;
  int note;
  int velocity;
  int64_t on;
  int64_t off;
};

struct RawControl {
  int channel;
  int64_t tick;
  int value;
};

// The events of the file that the song takes, gathered over all tracks; each list in time
// order, ties in file order.
struct Gathered {
  std::vector<RawNote> notes;
  std::vector<RawControl> pans;      // controller 10
  std::vector<RawControl> programs;  // program changes
  std::vector<RawControl> bends;     // pitch bend, 14 bits
};

Gathered Gather(const SmfFile& file);

// The value of the channel's controls in effect at `tick`: the last at or before it, else the
// first after it (a set-up written late still meant the whole channel), else nothing.
std::optional<int> ValueAt(const std::vector<RawControl>& controls, int channel, int64_t tick);

// One event as it goes into a track.
struct Placed {
  int32_t pos;
  uint8_t key;
  uint8_t length;
  uint8_t volume;
  uint8_t pan;
};

uint8_t VolumeOf(int velocity);

// The pan of each step that a controller 10 sets (the last of a step wins); controllers before
// the first kept measure act from step 0.
using PanSteps = std::vector<std::pair<int32_t, uint8_t>>;
PanSteps PanStepsOf(const Gathered& g, int channel, const Grid& grid);

// How a track's notes take the channel's pans.
enum class PanRule : uint8_t {
  kOnTheirStep,  // a pan on a note's step is its pan; any other a pan event
  kCarried,      // every note takes the pan in effect (our export writes only changes)
};
std::vector<Placed> Merge(const std::vector<Placed>& notes, const PanSteps& pans, PanRule rule);

// Puts the events into the track in list order, in the first records of its pool (as the song
// loader does), and then ends each note at the next as FixOverlaps does.
void WriteTrack(SongData& song, int track, std::vector<Placed> events, ImportReport& report);

// The step after the last event of the track.
int64_t TrackEnd(const SongData& song, int track);

// What the importers need to know of the file.
struct ImportContext {
  const Gathered& g;
  const Grid& grid;
  bool own_export;
  int key_offset;  // MIDI note of key 0
};

void ImportMelody(const ImportContext& c, SongData& song, SongInfo& info, ImportReport& report);
void ImportDrums(const ImportContext& c, SongData& song, SongInfo& info, ImportReport& report);

// The steps per beat among the candidates that place the note starts best (ties to the
// smaller), for beats of a 1 / 2^power note.
int ChooseStepsPerBeat(const Gathered& g, int division, int power);

}  // namespace zym::import_detail
