// Gathering the file's events and putting them into tracks, for the MIDI import.
#include <algorithm>
#include <climits>

#include "core/note_lists.h"
#include "midi/import_parts.h"

namespace zym::import_detail {

Gathered Gather(const SmfFile& file) {
  Gathered g;
  // The notes of each (channel, note) that are sounding, oldest first: a note-off ends the
  // oldest, as other readers pair them.
  std::vector<std::vector<size_t>> open(kMidiChannels * 128);
  std::vector<size_t> opened;  // the (channel, note) pairs of this track that had a note-on
  for (const SmfTrack& track : file.tracks) {
    for (const SmfEvent& e : track.events) {
      const int channel = e.Channel();
      const size_t key = static_cast<size_t>(channel * 128 + e.data1);
      switch (e.Kind()) {
        case 0x90:
          if (e.data2 > 0) {
            if (open[key].empty()) opened.push_back(key);
            open[key].push_back(g.notes.size());
            g.notes.push_back({channel, e.data1, e.data2, e.tick, -1});
            break;
          }
          [[fallthrough]];  // velocity 0 ends a note
        case 0x80:
          if (!open[key].empty()) {
            g.notes[open[key].front()].off = e.tick;
            open[key].erase(open[key].begin());
          }
          break;
        case 0xB0:
          if (e.data1 == 10) g.pans.push_back({channel, e.tick, e.data2});
          break;
        case 0xC0:
          g.programs.push_back({channel, e.tick, e.data1});
          break;
        case 0xE0:
          g.bends.push_back({channel, e.tick, e.data1 | e.data2 << 7});
          break;
        default:
          break;
      }
    }
    // A note that is never ended lasts to the end of its track.
    for (const size_t key : opened) {
      for (const size_t i : open[key]) g.notes[i].off = track.end_tick;
      open[key].clear();
    }
    opened.clear();
  }
  std::stable_sort(g.notes.begin(), g.notes.end(),
                   [](const RawNote& a, const RawNote& b) { return a.on < b.on; });
  const auto by_tick = [](const RawControl& a, const RawControl& b) { return a.tick < b.tick; };
  std::stable_sort(g.pans.begin(), g.pans.end(), by_tick);
  std::stable_sort(g.programs.begin(), g.programs.end(), by_tick);
  std::stable_sort(g.bends.begin(), g.bends.end(), by_tick);
  return g;
}

std::optional<int> ValueAt(const std::vector<RawControl>& controls, int channel, int64_t tick) {
  std::optional<int> before, after;
  for (const RawControl& c : controls) {
    if (c.channel != channel) continue;
    if (c.tick <= tick) {
      before = c.value;
    } else {
      if (!after) after = c.value;
      break;
    }
  }
  return before ? before : after;
}

uint8_t VolumeOf(int velocity) {
  return static_cast<uint8_t>(std::min(velocity * 2, int{kMaxVolume}));
}

PanSteps PanStepsOf(const Gathered& g, int channel, const Grid& grid) {
  PanSteps out;
  for (const RawControl& c : g.pans) {
    if (c.channel != channel) continue;
    const int64_t pos = std::max<int64_t>(0, grid.PosOf(c.tick));
    if (pos > grid.LastStep()) break;  // nothing sounds there to pan
    const auto pan = static_cast<uint8_t>(PanForController(c.value));
    if (!out.empty() && out.back().first == pos)
      out.back().second = pan;
    else
      out.push_back({static_cast<int32_t>(pos), pan});
  }
  return out;
}

std::vector<Placed> Merge(const std::vector<Placed>& notes, const PanSteps& pans, PanRule rule) {
  std::vector<Placed> out;
  out.reserve(notes.size() + pans.size());
  size_t p = 0;
  // A MIDI channel starts at the centre until a controller 10 moves it.
  uint8_t current = kCentrePan;
  for (const Placed& n : notes) {
    for (; p < pans.size() && pans[p].first < n.pos; ++p) {
      current = pans[p].second;
      if (rule == PanRule::kOnTheirStep)
        out.push_back({pans[p].first, NO_CHANGE, 1, NO_CHANGE, pans[p].second});
    }
    Placed note = n;
    if (p < pans.size() && pans[p].first == n.pos) current = note.pan = pans[p++].second;
    if (rule == PanRule::kCarried) note.pan = current;
    out.push_back(note);
  }
  if (rule == PanRule::kOnTheirStep)
    for (; p < pans.size(); ++p)
      out.push_back({pans[p].first, NO_CHANGE, 1, NO_CHANGE, pans[p].second});
  // The first note says where the channel starts: a note without a pan keeps whatever pan its
  // voice last had.
  if (!out.empty() && out.front().key != NO_CHANGE && out.front().pan == NO_CHANGE)
    out.front().pan = kCentrePan;
  return out;
}

void WriteTrack(SongData& song, int track, std::vector<Placed> events, ImportReport& report) {
  if (events.size() > NOTES_PER_TRACK) {
    report.full_tracks.push_back({track, static_cast<int>(events.size() - NOTES_PER_TRACK)});
    events.resize(NOTES_PER_TRACK);
  }
  // A reset song's tracks are empty; whatever a caller left is removed first.
  if (song.Track(track).first != kNone) DeleteRange(song, track, INT32_MIN, INT32_MAX);
  NoteIndex last = kNone;
  for (size_t i = 0; i < events.size(); ++i) {
    const auto r = static_cast<NoteIndex>(i);
    Note& n = song.At(track, r);
    n.pos = events[i].pos;
    n.key = events[i].key;
    n.length = events[i].length;
    n.volume = events[i].volume;
    n.pan = events[i].pan;
    LinkAfter(song, track, r, last);
    last = r;
  }
  FixOverlaps(song, track);
}

int64_t TrackEnd(const SongData& song, int track) {
  int64_t end = 0;
  for (NoteIndex i = song.Track(track).first; i != kNone; i = song.At(track, i).next) {
    const Note& n = song.At(track, i);
    end = std::max<int64_t>(end, int64_t{n.pos} + (n.key == NO_CHANGE ? 1 : n.length));
  }
  return end;
}

}  // namespace zym::import_detail
