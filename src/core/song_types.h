// The song's plain records: header, tracks and the note pools with index links.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zym {

inline constexpr int kTrackCount = 16;
inline constexpr int kMelodyTracks = 8;
inline constexpr uint16_t NOTES_PER_TRACK = 4096;
inline constexpr int HISTORY_SLOTS = 32;
// Marks a key, volume or pan that an event does not set.
inline constexpr uint8_t NO_CHANGE = 255;
inline constexpr int kKeyCount = 96;
inline constexpr uint8_t kMaxVolume = 254;
inline constexpr uint8_t kMaxPan = 12;
inline constexpr uint8_t kCentrePan = 6;
// "12345678QWERTYUI": the one-character name of each track.
inline constexpr char kTrackNames[] = "12345678QWERTYUI";

// Links are indices into the track's own pool; kNone ends a list. Indices keep a snapshot a
// plain byte copy.
using NoteIndex = int16_t;
inline constexpr NoteIndex kNone = -1;

struct Note {
  NoteIndex prev = kNone;
  NoteIndex next = kNone;
  int32_t pos = 0;
  uint8_t length = 0;  // 0 marks a free record
  uint8_t key = NO_CHANGE;
  uint8_t volume = NO_CHANGE;
  uint8_t pan = NO_CHANGE;

  bool operator==(const Note&) const = default;
};

struct NotePool {
  std::array<Note, NOTES_PER_TRACK> notes;
  Note& operator[](NoteIndex i) { return notes[static_cast<size_t>(i)]; }
  const Note& operator[](NoteIndex i) const { return notes[static_cast<size_t>(i)]; }
};

struct TrackInfo {
  uint16_t freq = 1000;
  uint8_t instrument = 0;
  uint8_t pipi = 0;
  // The pool is SongData::pools[track]; it never moves, so only the first link is stored.
  NoteIndex first = kNone;

  bool operator==(const TrackInfo&) const = default;
};

struct SongInfo {
  uint16_t wait = 128;
  uint8_t beats_per_measure = 4;
  uint8_t steps_per_beat = 4;
  uint16_t notes_per_track = NOTES_PER_TRACK;
  int32_t loop_start = 0;
  int32_t loop_end = 4080;
  std::array<TrackInfo, kTrackCount> tracks;

  bool operator==(const SongInfo&) const = default;
  int32_t StepsPerMeasure() const { return beats_per_measure * steps_per_beat; }
  // The score's length in steps: kScoreMeasures measures of the song's grid (at most
  // 255 x 255 x 256, well within the steps' range).
  static constexpr int32_t kScoreMeasures = 256;
  int32_t ScoreExtent() const { return StepsPerMeasure() * kScoreMeasures; }
};

inline constexpr bool IsMelodyTrack(int track) {
  return track >= 0 && track < kMelodyTracks;
}
inline constexpr bool IsDrumTrack(int track) {
  return track >= kMelodyTracks && track < kTrackCount;
}
inline constexpr char TrackName(int track) {
  return kTrackNames[track];
}

}  // namespace zym
