// A melody track: set-up controllers, program and pitch bend, then the notes with the loop
// unrolled.
#include <algorithm>
#include <string>
#include <vector>

#include "midi/midi_keys.h"
#include "midi/midi_tracks.h"
#include "midi/midi_writer.h"

namespace zym::midi_detail {

namespace {

constexpr int64_t kSetupTicks = 16;
constexpr int64_t kPipiGapTicks = 20;

// Volume and pan events alone leave a track "empty".
bool HasNotes(const std::vector<Note>& events) {
  return std::any_of(events.begin(), events.end(),
                     [](const Note& n) { return n.key != NO_CHANGE; });
}

void WriteSetup(TrackChunk& chunk, int channel, uint8_t program, int freq) {
  const auto control = static_cast<uint8_t>(0xB0 + channel);
  chunk.Delta(0);
  chunk.Bytes({control, 121, 0});  // reset all controllers
  chunk.Delta(4);
  chunk.Bytes({control, 7, 100});  // volume
  chunk.Delta(4);
  chunk.Bytes({control, 91, 0});  // reverb
  chunk.Delta(4);
  chunk.Bytes({control, 93, 0});  // chorus
  chunk.Delta(8);
  chunk.Bytes({control, 11, 127});  // expression
  chunk.Delta(12);
  chunk.Bytes({static_cast<uint8_t>(0xC0 + channel), program});
  const auto bend = PitchBendBytes(freq);
  chunk.Delta(kSetupTicks);
  chunk.Bytes({static_cast<uint8_t>(0xE0 + channel), bend[0], bend[1]});
}

}  // namespace

ChunkResult WriteMelodyTrack(ByteSink& sink, const SongData& song, int track, uint8_t program,
                             const Timeline& timeline) {
  const TrackInfo& info = song.Track(track);
  std::vector<Note> events;
  for (NoteIndex i = info.first; i != kNone && events.size() < NOTES_PER_TRACK;
       i = song.At(track, i).next)
    events.push_back(song.At(track, i));

  TrackChunk chunk(sink);
  std::string name = "TRACK_" + std::to_string(track + 1);
  if (!HasNotes(events)) name += " empty";
  chunk.Delta(0);
  chunk.Meta(0x03, name);
  if (program > 127) program = static_cast<uint8_t>(info.instrument & 0x7f);
  WriteSetup(chunk, track, program, info.freq);

  const int64_t loop_end = timeline.loop_end;
  const auto note_on = static_cast<uint8_t>(0x90 + track);
  const auto control = static_cast<uint8_t>(0xB0 + track);
  const size_t count = events.size();
  // Where the repeat passes start: the first event inside the loop. A loop without events
  // repeats nothing (notes before the loop are not replayed).
  size_t loop_first = count;
  uint8_t velocity = 100;
  int last_pan = -1;
  bool status_written = false;
  int64_t step0 = timeline.lead_in;  // tick of step 0 in the current pass
  size_t from = 0;
  for (int pass = 0; pass < timeline.repeat; ++pass) {
    if (pass > 0) {
      if (loop_first == count) break;
      from = loop_first;
      step0 += timeline.PassShift();
    }
    for (size_t i = from; i < count && events[i].pos < loop_end; ++i) {
      const Note& n = events[i];
      if (pass == 0 && loop_first == count && n.pos >= timeline.loop_start) loop_first = i;
      if (n.key == NO_CHANGE) continue;
      const int64_t on = step0 + int64_t{n.pos} * kTicksPerStep;
      chunk.Delta(on);
      // A bridged long gap ends running status as well.
      const bool status_break = chunk.TakeStatusBreak();
      if (n.pan != NO_CHANGE && n.pan != last_pan) {
        chunk.Bytes({control, 10, PanController(n.pan)});
        last_pan = n.pan;
        chunk.Delta(on);
        chunk.Byte(note_on);
        status_written = true;
      } else if (!status_written || status_break) {
        chunk.Byte(note_on);
        status_written = true;
      }
      if (n.volume != NO_CHANGE) velocity = NoteOnVelocity(n.volume);
      const auto key = static_cast<uint8_t>(n.key + 12);
      chunk.Bytes({key, velocity});

      const int64_t end = std::min<int64_t>(int64_t{n.pos} + n.length, loop_end);
      int64_t off = step0 + end * kTicksPerStep - (info.pipi ? kPipiGapTicks : 0);
      // A note that the next one starts inside ends where the next one starts, so time never
      // runs backwards.
      for (size_t j = i + 1; j < count && events[j].pos < loop_end; ++j) {
        if (events[j].key == NO_CHANGE) continue;
        off = std::min(off, step0 + int64_t{events[j].pos} * kTicksPerStep);
        break;
      }
      chunk.Delta(off);
      chunk.Bytes({key, 0});
    }
  }
  return chunk.Finish();
}

}  // namespace zym::midi_detail
