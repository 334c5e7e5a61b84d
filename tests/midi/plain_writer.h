// The export algorithm written the plain way, for comparison: the melody deltas as absolute
// differences |t - p| with the time base shifted back for each repeat pass, and the drums as a
// step-by-step walk over a grid of 256 measures. It is only right for songs where those
// differences never run backwards; `ran_backwards` says when they did.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/message_table.h"
#include "midi/midi_bytes.h"
#include "midi/midi_keys.h"
#include "midi/midi_options.h"

namespace zym::test {

// Builds a complete file to compare with the streamed export. File is the entry point and calls
// the other methods in chunk order. The song and options are held by reference, so both must
// outlive the writer, and ran_backwards has its answer only after File has returned.
struct PlainWriter {
  PlainWriter(const SongData& s, const MidiExportOptions& o) : song(s), options(o) {}
  const SongData& song;
  const MidiExportOptions& options;
  bool ran_backwards = false;

  using Bytes = std::vector<uint8_t>;
  // WriteVarLength takes the distance in either direction, so a time before p would come out as an
  // ordinary forward gap. The flag is what records this, and once set it stays set.
  void Delta(Bytes& out, int64_t t, int64_t p) {
    if (t < p) ran_backwards = true;
    WriteVarLength(t, p, out);
  }
  // Writes the event without a delta time, so callers push a zero byte first.
  static void Text(Bytes& out, uint8_t type, const std::string& s) {
    out.insert(out.end(), {0xFF, type});
    WriteVarLength(static_cast<int64_t>(s.size()), 0, out);
    out.insert(out.end(), s.begin(), s.end());
  }
  // The end-of-track event is added before the size is taken, because the chunk length has to
  // include it.
  static void Chunk(Bytes& file, Bytes body) {
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    PutBigEndian(file, body.size(), 4);
    file.insert(file.end(), body.begin(), body.end());
  }

  Bytes Conductor() {
    const SongInfo& i = song.info;
    const int64_t S = i.steps_per_beat, B = i.beats_per_measure;
    Bytes b = {0x00, 0xFF, 0x51, 0x03};
    // wait is in milliseconds a step, so S * wait * 1000 is the real tempo in microseconds a beat.
    // The factor 25 makes the lead-in forty times faster until the second tempo event.
    PutBigEndian(b, static_cast<uint64_t>(S * i.wait * 25), 3);
    if (!options.title.empty()) b.push_back(0), Text(b, 0x03, options.title);
    if (!options.copyright.empty()) b.push_back(0), Text(b, 0x02, options.copyright);
    std::string created(MessageText(114));
    created += '\0';
    created.resize(24, ' ');
    b.push_back(0);
    Text(b, 0x01, created);
    b.insert(b.end(), {0x00, 0xFF, 0x58, 0x04, static_cast<uint8_t>(B), 2, 24, 8});
    // This is the delta of the second tempo event: it skips all but the last beat of the lead-in.
    // With B = 4 and S = 4 it is 720; with one beat a measure it is 0.
    WriteVarLength((B - 1) * S * 60, 0, b);
    b.insert(b.end(), {0xFF, 0x51, 0x03});
    PutBigEndian(b, static_cast<uint64_t>(S * i.wait * 1000), 3);
    return b;
  }

  Bytes Melody(int l) {
    const SongInfo& i = song.info;
    const TrackInfo& tr = song.Track(l);
    const int64_t M = i.StepsPerMeasure(), ls = i.loop_start, le = i.loop_end;
    Bytes b;
    bool any = false;
    // The whole list is searched, including events past the loop end, so a track whose only notes
    // lie there is still not named empty. Events that change only volume or pan do not count.
    for (NoteIndex n = tr.first; n != kNone; n = song.At(l, n).next)
      any |= song.At(l, n).key != NO_CHANGE;
    b.push_back(0);
    Text(b, 0x03, "TRACK_" + std::to_string(l + 1) + (any ? "" : " empty"));
    const uint8_t c = static_cast<uint8_t>(l);
    const uint8_t program = options.programs[static_cast<size_t>(l)] == 255
                                ? tr.instrument
                                : options.programs[static_cast<size_t>(l)];
    const int bend = (8192 + (tr.freq - 1000)) & 0x3fff;
    b.insert(b.end(), {0,
                       uint8_t(0xB0 + c),
                       121,
                       0,
                       4,
                       uint8_t(0xB0 + c),
                       7,
                       100,
                       0,
                       uint8_t(0xB0 + c),
                       91,
                       0,
                       0,
                       uint8_t(0xB0 + c),
                       93,
                       0,
                       4,
                       uint8_t(0xB0 + c),
                       11,
                       127,
                       4,
                       uint8_t(0xC0 + c),
                       program,
                       4,
                       uint8_t(0xE0 + c),
                       uint8_t(bend & 0x7f),
                       uint8_t(bend >> 7)});
    // Times are counted from step 0, so the lead-in measure is negative. The set-up above takes 16
    // ticks of it: with M = 16, p is -944, and a note at step 0 gets a delta of 944.
    int64_t p = 16 - M * 60;
    // -1 equals no pan value, so the first note that has a pan always writes it.
    int velocity = 100, last_pan = -1;
    bool status = false;
    NoteIndex loop_note = tr.first, from = tr.first;
    bool found_loop = false;
    for (int pass = 0;; ++pass) {
      for (NoteIndex n = from; n != kNone; n = song.At(l, n).next) {
        const Note& e = song.At(l, n);
        if (e.pos >= le) break;
        if (pass == 0 && e.pos >= ls && !found_loop) {
          loop_note = n;
          found_loop = true;
        }
        if (e.key == NO_CHANGE) continue;
        const int64_t t = int64_t{e.pos} * 60;
        if (e.pan != NO_CHANGE && e.pan != last_pan) {
          Delta(b, t, p);
          // The control change ends the running status, so a zero delta and a new note-on status
          // follow it at once; only key and velocity are left to add.
          b.insert(b.end(), {uint8_t(0xB0 + c), 10, PanController(e.pan), 0, uint8_t(0x90 + c)});
          last_pan = e.pan;
          status = true;
        } else {
          Delta(b, t, p);
          if (!status) b.push_back(uint8_t(0x90 + c));
          status = true;
        }
        if (e.volume != NO_CHANGE) velocity = std::max(1, e.volume / 2);
        b.insert(b.end(), {uint8_t(e.key + 12), uint8_t(velocity)});
        const int64_t end = std::min<int64_t>(e.pos + e.length, le);
        const int64_t off = end * 60 - (tr.pipi ? 20 : 0);
        Delta(b, off, t);
        b.insert(b.end(), {uint8_t(e.key + 12), 0});
        p = off;
      }
      if (pass + 1 >= options.repeat) break;
      // Moves the last written time back by the length of the loop, to match the positions the
      // next pass reads again. With a loop from 64 to 128 and a note ending at 7680, p becomes
      // 3840, so an event at step 64 gets delta 0.
      p += (ls - le) * 60;
      from = loop_note;
    }
    return b;
  }

  Bytes Drums() {
    const SongInfo& i = song.info;
    const int64_t M = i.StepsPerMeasure(), ls = i.loop_start, le = i.loop_end;
    const size_t cells = static_cast<size_t>(256 * M);
    std::vector<std::vector<std::pair<uint8_t, uint8_t>>> grid(
        8, std::vector<std::pair<uint8_t, uint8_t>>(cells));
    for (int j = 0; j < 8; ++j)
      for (NoteIndex n = song.Track(8 + j).first; n != kNone; n = song.At(8 + j, n).next) {
        const Note& e = song.At(8 + j, n);
        // Volume 0 marks an empty cell, which works because only volumes 1 to 254 are stored. Each
        // drum track has one cell a step, so a later event at the same step replaces an earlier
        // one.
        if (e.key != NO_CHANGE && e.volume >= 1 && e.volume <= 254 && size_t(e.pos) < cells)
          grid[j][size_t(e.pos)] = {e.volume, e.key};
      }
    Bytes b = {0x00, 0xFF, 0x03, 0x05, 'D', 'R',  'U', 'M',  'S', 0x00,
               0xFF, 0x21, 0x01, 0x00, 4,   0xB9, 121, 0,    4,   0xB9,
               7,    100,  0,    0xB9, 91,  80,   4,   0xB9, 11,  127};
    // The drum set-up has deltas 4, 4, 0 and 4, so it ends 12 ticks into the lead-in, not 16 as on
    // a melody track.
    int64_t p = 12 - M * 60;
    bool sounding[8] = {};
    uint8_t key[8] = {};
    int passes = 0;
    for (int64_t s = 0;;) {
      // The jump back comes before the note-offs, so a hit on the last step is ended by the first
      // step of the next pass, and after the last pass it is not ended. The walk stops only when s
      // equals le exactly, so le must not be negative and, for repeats, ls must not lie beyond it.
      if (s == le) {
        if (++passes >= options.repeat) break;
        p += (ls - le) * 60;
        s = ls;
        continue;
      }
      bool first = true, wrote = false;
      for (int j = 0; j < 8; ++j)
        if (sounding[j]) {
          // Whatever still sounds began one step ago, so the first note-off carries the 60 ticks
          // and the others at this step carry 0. p then moves on by the same 60.
          b.insert(b.end(), {uint8_t(first ? 60 : 0), 0x89, key[j], 0});
          first = false;
          wrote = true;
          sounding[j] = false;
        }
      if (wrote) p += 60;
      for (int j = 0; j < 8; ++j) {
        if (s < 0 || size_t(s) >= cells || grid[j][size_t(s)].first == 0) continue;
        Delta(b, s * 60, p);
        p = s * 60;
        key[j] = DrumMidiKey(song.Track(8 + j).instrument, grid[j][size_t(s)].second);
        b.insert(b.end(), {0x99, key[j], uint8_t(std::max(1, grid[j][size_t(s)].first / 2))});
        sounding[j] = true;
      }
      ++s;
    }
    return b;
  }

  Bytes File() {
    // Format 1 with 11 tracks. The count is written out by hand and has to match the chunks added
    // below: conductor, set-up, eight melody tracks and the drums.
    Bytes f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 11};
    PutBigEndian(f, uint64_t{song.info.steps_per_beat} * 60, 2);
    Chunk(f, Conductor());
    Chunk(f, {0x00, 0xFF, 0x03, 0x0C, 'S', 'y', 's', 't', 'e', 'm', ' ', 'S', 'e', 't', 'u', 'p'});
    for (int l = 0; l < 8; ++l) Chunk(f, Melody(l));
    Chunk(f, Drums());
    return f;
  }
};

}  // namespace zym::test
