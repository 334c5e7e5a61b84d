// The MIDI import: a Standard MIDI File (type 0 or 1) becomes a new song. The grid is the
// file's first time signature (4 beats without one) with the steps a beat that place its notes
// best, or a chosen number; the tempo at the first note becomes the wait; measures before the
// first note's measure go; the voices of the melody channels fill the eight melody tracks, the
// eight busiest drums of channel 10 the drum tracks; whatever does not fit is counted in an
// ImportReport. Our own exports come back as the song their own chunk carries
// (own_song_chunk.h); one without it, or edited since, as far as its notes hold it. UI thread
// (or any one thread per song).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/file_result.h"
#include "core/song_data.h"
#include "midi/midi_reader.h"

namespace zym {

// The steps per beat that the file's notes suggest.
inline constexpr int kAutomaticImportSteps = 0;
inline constexpr int kDefaultImportSteps = kAutomaticImportSteps;
inline constexpr int kMinImportSteps = 1;
inline constexpr int kMaxImportSteps = 127;
// No song comes near it: 16 full tracks are about 64 K events.
inline constexpr size_t kMaxMidiFileBytes = size_t{16} << 20;
// The channel that General MIDI gives the drums (channel 10, counted from 0).
inline constexpr int kDrumChannel = 9;
// The score reaches 256 measures; nothing is placed beyond them.
inline constexpr int kImportMeasures = 256;

struct MidiImportOptions {
  // kMinImportSteps .. kMaxImportSteps, or kAutomaticImportSteps
  int steps_per_beat = kDefaultImportSteps;
};

// What did not fit, by kind. Channels and drums are numbered as people name them: channel 1 ..
// 16, drum instruments by their number in the drum name table.
struct ImportReport {
  struct Channel {
    int channel;
    int notes;
    bool operator==(const Channel&) const = default;
  };
  // A drum beyond the eight drum tracks, whose hits went to drum `into`.
  struct Drum {
    int instrument;
    int hits;
    int into;
    bool operator==(const Drum&) const = default;
  };
  std::vector<Channel> channels;  // notes of voices that no melody track was left for
  std::vector<Drum> drums;        // merged into a kept drum
  std::vector<std::pair<int, int>> full_tracks;  // (track, events) beyond 4096 a track
  int notes_outside_keys = 0;
  int notes_past_end = 0;  // notes and drum hits after the last step of the score
  int notes_doubled = 0;   // a note of the channel on the same step and key
  int hits_sharing_step = 0;
  int notes_shortened = 0;  // longer than 255 steps
  int later_tempos = 0;     // tempo changes after the first note
  int later_meters = 0;     // time signatures after the first
  // The song's length against the file's, told when its wait is more than 1 % off the file's
  // tempo or the tempo changes after the first note.
  bool tempo_differs = false;
  int64_t song_ms = 0;
  int64_t file_ms = 0;
  int zero_tempos = 0;  // tempo events of 0, passed over
  // The file ends with our export's copy of the song, but its music was changed since.
  bool edited_since_export = false;

  bool Empty() const;
};

// The text that reports what was left out: a heading and one line per kind; empty when
// nothing was.
std::string DescribeLeftOut(const ImportReport& report);
// Why a file could not be read, said of the file ("is not a Standard MIDI File").
std::string DescribeSmfError(const SmfError& error);

// True for a file this program's MIDI export wrote, known by its "System Setup" track: its
// notes were written an octave above their keys' pitch and come back at those keys.
bool IsOwnExport(const SmfFile& file);
// The waveform of the family of General MIDI program `program` (pianos, organs, basses,
// strings, brass, reeds, leads, pads, bells, percussive, noises).
int WaveformForProgram(int program);
// The drum instrument and the note key whose export is General MIDI percussion key `gm_key`:
// the first drum of the drum table that exports it (toms and crash by the key that selects
// it), else the drum of the key's family (kicks, snares, hats, toms, cymbals, claps, other
// percussion) that exports the nearest key.
struct DrumChoice {
  int instrument;
  int key;
};
DrumChoice DrumForMidiKey(int gm_key);
// The pan whose controller 10 value the export writes nearest to `value`.
int PanForController(int value);

// Builds the song from a file that has been read. The caller has cleared the history and reset
// the song; the header, the instruments and the lists are set through the song's own
// operations, and the voices rebuilt.
ImportReport BuildSongFromSmf(const SmfFile& file, const MidiImportOptions& options,
                              SongData& song);

// Reads `path` (a regular file of at most kMaxMidiFileBytes) into `bytes`. A failure gives
// message 46 for a file that cannot be read and message 12 for one that is too large.
FileResult ReadMidiFile(const std::string& path, std::vector<uint8_t>& bytes);
// Reads the bytes as a MIDI file; a damaged one gives message 12 with the reason as detail.
FileResult ParseMidiBytes(std::span<const uint8_t> bytes, SmfFile& file);

}  // namespace zym
