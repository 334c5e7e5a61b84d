// Writes the demo song, "Evening Loop": eight measures in A minor for three melody tracks and
// five drums, built with the same note operations the editor uses.
#include <cstdio>
#include <memory>

#include "core/edit_history.h"
#include "core/message_table.h"
#include "core/note_lists.h"
#include "core/song_file.h"

namespace {

using namespace zym;

// Key numbers: key 45 is A4 (440 Hz), twelve keys an octave.
enum : int { C = 0, D = 2, E = 4, F = 5, G = 7, A = 9, B = 11 };
constexpr int Key(int semitone, int octave) {
  return (octave - 1) * 12 + semitone;
}

struct Placed {
  int step;
  int key;
  int length;
};

void Place(SongData& song, int track, const Placed& n, int volume = -1) {
  song.current_track = static_cast<int8_t>(track);
  PutNote(song, n.step, n.key);
  if (n.length > 1) SetNoteLength(song, n.step, n.length);
  if (volume >= 0) PutVolumeEvent(song, n.step, volume);
}

void WriteLead(SongData& song) {
  static constexpr Placed kLead[] = {
      {0, Key(E, 5), 4},   {4, Key(A, 5), 2},   {6, Key(G, 5), 2},   {8, Key(E, 5), 4},
      {12, Key(C, 5), 4},  {16, Key(D, 5), 2},  {18, Key(E, 5), 2},  {20, Key(C, 5), 4},
      {24, Key(A, 4), 8},  {32, Key(F, 5), 4},  {36, Key(E, 5), 2},  {38, Key(D, 5), 2},
      {40, Key(C, 5), 4},  {44, Key(A, 4), 4},  {48, Key(C, 5), 4},  {52, Key(D, 5), 4},
      {56, Key(E, 5), 8},  {64, Key(G, 5), 4},  {68, Key(E, 5), 2},  {70, Key(G, 5), 2},
      {72, Key(C, 6), 6},  {78, Key(B, 5), 2},  {80, Key(A, 5), 4},  {84, Key(G, 5), 4},
      {88, Key(E, 5), 8},  {96, Key(D, 5), 4},  {100, Key(G, 5), 4}, {104, Key(B, 5), 4},
      {108, Key(A, 5), 2}, {110, Key(G, 5), 2}, {112, Key(D, 5), 8}, {120, Key(B, 4), 8},
  };
  for (const Placed& n : kLead) Place(song, 0, n);
  // A slow swing across the stereo field on the long notes, then a fade into the loop.
  song.current_track = 0;
  PutPanEvent(song, 28, 4);
  PutPanEvent(song, 60, 8);
  PutPanEvent(song, 92, 5);
  PutVolumeEvent(song, 123, 150);
  PutVolumeEvent(song, 125, 110);
  PutVolumeEvent(song, 127, 70);
}

void WriteBass(SongData& song) {
  // Am, F, C, G, two measures each.
  static constexpr int kRoots[] = {Key(A, 2), Key(F, 2), Key(C, 3), Key(G, 2)};
  for (int m = 0; m < 8; ++m) {
    const int root = kRoots[m / 2];
    const int base = m * 16;
    Place(song, 1, {base + 0, root, 3}, 230);
    Place(song, 1, {base + 4, root, 2});
    Place(song, 1, {base + 6, root + 12, 2});
    Place(song, 1, {base + 8, root, 3}, 230);
    Place(song, 1, {base + 12, root + 7, 3});
  }
}

void WriteArpeggio(SongData& song) {
  static constexpr int kChords[4][3] = {
      {Key(A, 3), Key(C, 4), Key(E, 4)},
      {Key(F, 3), Key(A, 3), Key(C, 4)},
      {Key(C, 4), Key(E, 4), Key(G, 4)},
      {Key(G, 3), Key(B, 3), Key(D, 4)},
  };
  static constexpr int kOrder[] = {0, 1, 2, 1};
  song.default_volume[2] = 140;
  for (int step = 0; step < 128; step += 2) {
    const int* chord = kChords[step / 32];
    Place(song, 2, {step, chord[kOrder[(step / 2) % 4]] + 12, 2});
    // Every other note leans left, the rest right.
    SetPanAt(song, step, (step / 2) % 2 ? 9 : 3);
  }
}

void WriteDrums(SongData& song) {
  constexpr int kKick = 8, kSnare = 9, kHat = 10, kOpenHat = 11, kTom = 12, kPerc = 13;
  constexpr int kNatural = 27;  // plays a drum at about its recorded speed
  for (int m = 0; m < 8; ++m) {
    const int base = m * 16;
    const bool fill = m == 7;
    Place(song, kKick, {base, kNatural, 1}, 240);
    Place(song, kKick, {base + 8, kNatural, 1}, 240);
    if (m % 2) Place(song, kKick, {base + 10, kNatural, 1}, 180);
    Place(song, kSnare, {base + 4, kNatural, 1});
    if (!fill) Place(song, kSnare, {base + 12, kNatural, 1});
    for (int s = 0; s < 16; s += 2) {
      if (m % 2 && s == 14) {
        Place(song, kOpenHat, {base + s, kNatural, 2}, 150);
        continue;
      }
      Place(song, kHat, {base + s, kNatural, 1}, s % 4 ? 110 : 160);
    }
    if (m % 4 == 3) Place(song, kPerc, {base + 6, kNatural + 2, 1}, 120);
  }
  // A falling tom fill into the loop start.
  Place(song, kTom, {120, kNatural + 3, 2});
  Place(song, kTom, {122, kNatural + 1, 2});
  Place(song, kTom, {124, kNatural - 1, 2});
  Place(song, kTom, {126, kNatural - 3, 2});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo OUT.zym\n");
    return 2;
  }
  auto song = std::make_unique<SongData>();
  ClearHistory(*song);
  ResetSong(*song);
  SongInfo info;
  GetSongInfo(*song, info);
  info.wait = 120;
  info.loop_start = 0;
  info.loop_end = 128;
  info.tracks[0].instrument = 3;
  info.tracks[1].instrument = 1;
  info.tracks[2].instrument = 22;
  info.tracks[2].freq = 1003;  // a hair sharp, so it shimmers against the lead
  SetSongInfo(*song, info, SET_WAIT | SET_LOOP | SET_FREQ | SET_INSTRUMENT);
  WriteLead(*song);
  WriteBass(*song);
  WriteArpeggio(*song);
  WriteDrums(*song);
  const FileResult saved = SaveSong(*song, argv[1]);
  if (!saved) {
    std::fprintf(stderr, "make_demo: %s: %s\n", argv[1], MessageText(saved.message).data());
    return 1;
  }
  return 0;
}
