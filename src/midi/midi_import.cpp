#include "midi/midi_import.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numeric>
#include <optional>

#include "core/drum_names.h"
#include "core/input_file.h"
#include "core/note_lists.h"
#include "core/own_texts.h"
#include "core/song_file.h"
#include "midi/midi_keys.h"

namespace zym {

namespace {

constexpr int kTrueKeyOffset = 24;          // MIDI note 69, A at 440 Hz, is key 45
constexpr int kOwnKeyOffset = 12;           // the export writes key + 12
constexpr uint32_t kDefaultTempo = 500000;  // a file without tempo plays at 120 beats a minute
constexpr int kMaxWait = 2000;
// The drum key that plays a recording at about its own speed (key 27 is 21,700 Hz).
constexpr int kNaturalDrumKey = 27;
constexpr int kMaxMeterPower = 6;  // a 64th note; smaller beats are not a grid anyone means
constexpr int kMidiChannels = 16;
constexpr int kMaxDrumTracks = kTrackCount - kMelodyTracks;

// Ticks to steps for the song's grid: a beat is a 1 / 2^power note and a quarter note spans
// `division` ticks. With at most kMaxSmfEvents deltas of 28 bits, a tick stays below 2^48, so
// the products below stay inside 64 bits.
struct Grid {
  int64_t num = 1;  // 2^power × steps per beat
  int64_t den = 1;  // 4 × division
  int32_t steps_per_measure = 16;
  int64_t StepOf(int64_t tick) const { return (2 * tick * num + den) / (2 * den); }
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

// The value of the channel's controls in effect at `tick`: the last at or before it, else the
// first after it (a set-up written late still meant the whole channel), else nothing.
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

// One event as it goes into a track.
struct Placed {
  int32_t pos;
  uint8_t key;
  uint8_t length;
  uint8_t volume;
  uint8_t pan;
};

uint8_t VolumeOf(int velocity) {
  return static_cast<uint8_t>(std::min(velocity * 2, int{kMaxVolume}));
}

// The pan of each step that a controller 10 sets (the last of a step wins); controllers before
// the first kept measure act from step 0.
std::vector<std::pair<int32_t, uint8_t>> PanSteps(const Gathered& g, int channel, const Grid& grid,
                                                  int64_t offset, int32_t last_step) {
  std::vector<std::pair<int32_t, uint8_t>> out;
  for (const RawControl& c : g.pans) {
    if (c.channel != channel) continue;
    const int64_t pos = std::max<int64_t>(0, grid.StepOf(c.tick) - offset);
    if (pos > last_step) break;  // nothing sounds there to pan
    const auto pan = static_cast<uint8_t>(PanForController(c.value));
    if (!out.empty() && out.back().first == pos)
      out.back().second = pan;
    else
      out.push_back({static_cast<int32_t>(pos), pan});
  }
  return out;
}

// Notes (one a step, in order) and pan steps merged into one track: a pan on a note's step
// becomes that note's pan, any other a pan event.
std::vector<Placed> Merge(const std::vector<Placed>& notes,
                          const std::vector<std::pair<int32_t, uint8_t>>& pans) {
  std::vector<Placed> out;
  out.reserve(notes.size() + pans.size());
  size_t p = 0;
  for (const Placed& n : notes) {
    for (; p < pans.size() && pans[p].first < n.pos; ++p)
      out.push_back({pans[p].first, NO_CHANGE, 1, NO_CHANGE, pans[p].second});
    Placed note = n;
    if (p < pans.size() && pans[p].first == n.pos) note.pan = pans[p++].second;
    out.push_back(note);
  }
  for (; p < pans.size(); ++p)
    out.push_back({pans[p].first, NO_CHANGE, 1, NO_CHANGE, pans[p].second});
  // A MIDI channel starts at the centre until a controller 10 moves it. The first note says
  // so: a note without a pan keeps whatever pan its voice last had.
  if (!out.empty() && out.front().key != NO_CHANGE && out.front().pan == NO_CHANGE)
    out.front().pan = kCentrePan;
  return out;
}

// Puts the events into the track in list order, in the first records of its pool (as the song
// loader does), and then ends each note at the next as FixOverlaps does.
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

// Changes of tempo after the first note that actually change it.
int LaterTempoChanges(const std::vector<SmfTempo>& tempos, int64_t first_tick, uint32_t tempo) {
  int changes = 0;
  for (const SmfTempo& t : tempos) {
    if (t.tick <= first_tick) continue;
    if (t.microseconds_per_quarter != tempo) ++changes;
    tempo = t.microseconds_per_quarter;
  }
  return changes;
}

int LaterMeterChanges(const std::vector<SmfMeter>& meters) {
  int changes = 0;
  for (size_t i = 1; i < meters.size(); ++i)
    if (meters[i].numerator != meters[i - 1].numerator ||
        meters[i].denominator_power != meters[i - 1].denominator_power)
      ++changes;
  return changes;
}

struct DrumTable {
  std::array<DrumChoice, 128> choice{};
};

// For each percussion key, the drum the export's table gives it, worked out from the export's
// own mapping: every drum with every note key, the note key nearest the natural one first.
const DrumTable& Drums() {
  static const DrumTable table = [] {
    std::array<int, kKeyCount> keys{};
    std::iota(keys.begin(), keys.end(), 0);
    std::stable_sort(keys.begin(), keys.end(), [](int a, int b) {
      return std::abs(a - kNaturalDrumKey) < std::abs(b - kNaturalDrumKey);
    });
    struct Option {
      int gm;   // the percussion key the drum is exported as
      int key;  // the note key that gives it
    };
    std::vector<std::vector<Option>> exported(kDrumCount);
    for (int d = 0; d < kDrumCount; ++d) {
      for (int key : keys) {
        const int gm = DrumMidiKey(d, key);
        auto& list = exported[static_cast<size_t>(d)];
        if (std::none_of(list.begin(), list.end(), [gm](const Option& o) { return o.gm == gm; }))
          list.push_back({gm, key});
      }
    }
    DrumTable t;
    for (int gm = 0; gm < 128; ++gm) {
      int best = INT_MAX;
      for (int d = 0; d < kDrumCount; ++d) {
        for (const Option& o : exported[static_cast<size_t>(d)]) {
          const int distance = std::abs(o.gm - gm);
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

void ImportMelody(const Gathered& g, const Grid& grid, int64_t offset, int key_offset,
                  bool own_export, SongData& song, SongInfo& info, ImportReport& report) {
  const int32_t last_step = kImportMeasures * grid.steps_per_measure - 1;
  std::array<int, kMidiChannels> counts{};
  std::array<int64_t, kMidiChannels> first_tick{};
  for (const RawNote& n : g.notes) {
    if (n.channel == kDrumChannel) continue;
    if (counts[static_cast<size_t>(n.channel)]++ == 0)
      first_tick[static_cast<size_t>(n.channel)] = n.on;
  }
  std::vector<int> ranked;
  for (int c = 0; c < kMidiChannels; ++c)
    if (counts[static_cast<size_t>(c)] > 0) ranked.push_back(c);
  std::stable_sort(ranked.begin(), ranked.end(), [&](int a, int b) {
    return counts[static_cast<size_t>(a)] > counts[static_cast<size_t>(b)];
  });
  for (size_t i = kMelodyTracks; i < ranked.size(); ++i)
    report.channels.push_back({ranked[i] + 1, counts[static_cast<size_t>(ranked[i])]});
  if (ranked.size() > kMelodyTracks) ranked.resize(kMelodyTracks);

  for (size_t t = 0; t < ranked.size(); ++t) {
    const int channel = ranked[t];
    const int track = static_cast<int>(t);
    const int64_t start = first_tick[static_cast<size_t>(channel)];
    TrackInfo& ti = info.tracks[t];
    ti.instrument =
        static_cast<uint8_t>(WaveformForProgram(ValueAt(g.programs, channel, start).value_or(0)));
    // Our own export writes the frequency setting as a pitch bend of 8192 + (freq - 1000).
    if (own_export)
      if (const auto bend = ValueAt(g.bends, channel, start); bend && *bend >= 8192 - 1000)
        ti.freq = static_cast<uint16_t>(*bend - 8192 + 1000);

    std::vector<Placed> notes;
    for (const RawNote& n : g.notes) {
      if (n.channel != channel) continue;
      const int key = n.note - key_offset;
      if (key < 0 || key >= kKeyCount) {
        ++report.notes_outside_keys;
        continue;
      }
      const int64_t on = grid.StepOf(n.on) - offset;
      if (on > last_step) {
        ++report.notes_past_end;
        continue;
      }
      int64_t length = std::max<int64_t>(1, grid.StepOf(n.off) - offset - on);
      length = std::min<int64_t>(length, int64_t{last_step} + 1 - on);  // the score ends there
      if (length > 255) {
        ++report.notes_shortened;
        length = 255;
      }
      notes.push_back({static_cast<int32_t>(on), static_cast<uint8_t>(key),
                       static_cast<uint8_t>(length), VolumeOf(n.velocity), NO_CHANGE});
    }
    // A track holds one event a step: of notes that start together the highest, the tune's
    // top voice, stays. (The notes come in time order, so the steps are in order already.)
    std::stable_sort(notes.begin(), notes.end(), [](const Placed& a, const Placed& b) {
      return a.pos != b.pos ? a.pos < b.pos : a.key > b.key;
    });
    std::vector<Placed> kept;
    for (const Placed& n : notes) {
      if (!kept.empty() && kept.back().pos == n.pos) {
        ++report.notes_sharing_step;
        continue;
      }
      kept.push_back(n);
    }
    WriteTrack(song, track, Merge(kept, PanSteps(g, channel, grid, offset, last_step)), report);
  }
}

void ImportDrums(const Gathered& g, const Grid& grid, int64_t offset, SongData& song,
                 SongInfo& info, ImportReport& report) {
  const int32_t last_step = kImportMeasures * grid.steps_per_measure - 1;
  std::vector<int> instruments;           // of the drum tracks, in order of first use
  std::vector<std::vector<Placed>> hits;  // per drum track
  for (const RawNote& n : g.notes) {
    if (n.channel != kDrumChannel) continue;
    const int64_t pos = grid.StepOf(n.on) - offset;
    if (pos > last_step) {
      ++report.notes_past_end;
      continue;
    }
    const DrumChoice drum = DrumForMidiKey(n.note);
    auto it = std::find(instruments.begin(), instruments.end(), drum.instrument);
    if (it == instruments.end()) {
      if (instruments.size() == kMaxDrumTracks) {
        auto left = std::find_if(
            report.drums.begin(), report.drums.end(),
            [&](const ImportReport::Drum& d) { return d.instrument == drum.instrument; });
        if (left == report.drums.end())
          report.drums.push_back({drum.instrument, 1});
        else
          ++left->hits;
        continue;
      }
      instruments.push_back(drum.instrument);
      hits.emplace_back();
      it = instruments.end() - 1;
    }
    std::vector<Placed>& track = hits[static_cast<size_t>(it - instruments.begin())];
    // The notes come in time order, so a hit on a step already struck is the last one's step.
    if (!track.empty() && track.back().pos == pos) {
      ++report.hits_sharing_step;
      continue;
    }
    track.push_back({static_cast<int32_t>(pos), static_cast<uint8_t>(drum.key), 1,
                     VolumeOf(n.velocity), NO_CHANGE});
  }
  // The channel's pan applies to all of its drums.
  const auto pans = PanSteps(g, kDrumChannel, grid, offset, last_step);
  for (size_t j = 0; j < instruments.size(); ++j) {
    const int track = kMelodyTracks + static_cast<int>(j);
    info.tracks[static_cast<size_t>(track)].instrument = static_cast<uint8_t>(instruments[j]);
    WriteTrack(song, track, Merge(hits[j], pans), report);
  }
}

std::string Where(const SmfError& error) {
  if (error.track < 0) return std::string(OwnTextOf(OwnText::kMidiWhereHeader));
  return FillOwnText(OwnText::kMidiWhereTrack, {std::to_string(error.track + 1),
                                                CountText(static_cast<long long>(error.offset))});
}

}  // namespace

bool ImportReport::Empty() const {
  return channels.empty() && drums.empty() && full_tracks.empty() && notes_outside_keys == 0 &&
         notes_past_end == 0 && notes_sharing_step == 0 && hits_sharing_step == 0 &&
         notes_shortened == 0 && later_tempos == 0 && later_meters == 0 && zero_tempos == 0;
}

std::string DescribeLeftOut(const ImportReport& report) {
  if (report.Empty()) return {};
  std::string out(OwnTextOf(OwnText::kImportLeftOut));
  const auto line = [&out](const std::string& text) { out += "\n- " + text; };
  const auto count = [&](OwnText text, int n) {
    if (n > 0) line(FillOwnText(text, {CountText(n)}));
  };
  for (const ImportReport::Channel& c : report.channels)
    line(FillOwnText(OwnText::kLeftOutChannel, {std::to_string(c.channel), CountText(c.notes)}));
  for (const ImportReport::Drum& d : report.drums) {
    const auto entry = DrumName(d.instrument);
    const std::string name = entry ? std::string(entry->name) : std::to_string(d.instrument);
    line(FillOwnText(OwnText::kLeftOutDrum, {name, CountText(d.hits)}));
  }
  for (const auto& [track, events] : report.full_tracks)
    line(FillOwnText(OwnText::kLeftOutTrackFull,
                     {std::string(1, TrackName(track)), CountText(events)}));
  count(OwnText::kLeftOutKeys, report.notes_outside_keys);
  count(OwnText::kLeftOutPastEnd, report.notes_past_end);
  count(OwnText::kLeftOutSharedStep, report.notes_sharing_step);
  count(OwnText::kLeftOutSharedHit, report.hits_sharing_step);
  count(OwnText::kLeftOutShortened, report.notes_shortened);
  count(OwnText::kLeftOutTempo, report.later_tempos);
  count(OwnText::kLeftOutMeter, report.later_meters);
  count(OwnText::kLeftOutZeroTempo, report.zero_tempos);
  return out;
}

std::string DescribeSmfError(const SmfError& error) {
  switch (error.problem) {
    case SmfProblem::kNoProblem:
      return {};
    case SmfProblem::kNotSmf:
      return std::string(OwnTextOf(OwnText::kMidiNotSmf));
    case SmfProblem::kBadHeader:
      return std::string(OwnTextOf(OwnText::kMidiBadHeader));
    case SmfProblem::kPatterns:
      return FillOwnText(OwnText::kMidiPatterns, {std::to_string(error.format)});
    case SmfProblem::kSmpte:
      return std::string(OwnTextOf(OwnText::kMidiSmpte));
    case SmfProblem::kNoDivision:
      return std::string(OwnTextOf(OwnText::kMidiNoDivision));
    case SmfProblem::kEndsEarly:
      return FillOwnText(OwnText::kMidiEndsEarly, {Where(error)});
    case SmfProblem::kLongNumber:
      return FillOwnText(OwnText::kMidiLongNumber, {Where(error)});
    case SmfProblem::kNoStatus:
      return FillOwnText(OwnText::kMidiNoStatus, {Where(error)});
    case SmfProblem::kUnknownStatus:
      return FillOwnText(OwnText::kMidiUnknownStatus, {Where(error)});
    case SmfProblem::kBadData:
      return FillOwnText(OwnText::kMidiBadData, {Where(error)});
    case SmfProblem::kTooManyEvents:
      return FillOwnText(OwnText::kMidiTooManyEvents, {CountText(kMaxSmfEvents)});
  }
  return {};
}

bool IsOwnExport(const SmfFile& file) {
  return file.format == 1 && file.tracks.size() >= 2 && file.tracks[1].name == "System Setup" &&
         file.tracks[1].events.empty();
}

int WaveformForProgram(int program) {
  return std::clamp(program, 0, 99);
}

DrumChoice DrumForMidiKey(int gm_key) {
  return Drums().choice[static_cast<size_t>(std::clamp(gm_key, 0, 127))];
}

int PanForController(int value) {
  int best = 0;
  for (int pan = 1; pan <= kMaxPan; ++pan)
    if (std::abs(PanController(pan) - value) < std::abs(PanController(best) - value)) best = pan;
  return best;
}

ImportReport BuildSongFromSmf(const SmfFile& file, const MidiImportOptions& options,
                              SongData& song) {
  if (!song.HasPools()) ResetSong(song);
  ImportReport report;
  const int steps = std::clamp(options.steps_per_beat, kMinImportSteps, kMaxImportSteps);

  int beats = 4;
  int power = 2;
  if (!file.meters.empty()) {
    const SmfMeter& m = file.meters.front();
    if (m.numerator >= 1 && m.numerator <= 127 && m.denominator_power <= kMaxMeterPower) {
      beats = m.numerator;
      power = m.denominator_power;
    }
    report.later_meters = LaterMeterChanges(file.meters);
  }
  Grid grid;
  grid.num = (int64_t{1} << power) * steps;
  grid.den = int64_t{4} * file.division;
  grid.steps_per_measure = beats * steps;

  const Gathered g = Gather(file);
  // Where the song starts: the measure of the first note (our export's lead-in goes).
  const int64_t first_tick = g.notes.empty() ? 0 : g.notes.front().on;
  const int64_t measure_ticks_num = int64_t{beats} * 4 * file.division;  // × 2^-power
  const int64_t first_measure = (first_tick << power) / measure_ticks_num;
  const int64_t offset = first_measure * grid.steps_per_measure;

  // Without notes nothing marks a start: the tempo the file ends with is its song's.
  uint32_t tempo = kDefaultTempo;
  for (const SmfTempo& t : file.tempos)
    if (g.notes.empty() || t.tick <= first_tick) tempo = t.microseconds_per_quarter;
  if (!g.notes.empty()) report.later_tempos = LaterTempoChanges(file.tempos, first_tick, tempo);
  report.zero_tempos = file.zero_tempos;
  // Microseconds a quarter to milliseconds a step.
  const int64_t wait_num = int64_t{tempo} * 4;
  const int64_t wait_den = (int64_t{1} << power) * steps * 1000;
  const int64_t wait = std::clamp<int64_t>((2 * wait_num + wait_den) / (2 * wait_den), 1, kMaxWait);

  SongInfo info;
  GetSongInfo(song, info);
  const int key_offset = IsOwnExport(file) ? kOwnKeyOffset : kTrueKeyOffset;
  ImportMelody(g, grid, offset, key_offset, IsOwnExport(file), song, info, report);
  ImportDrums(g, grid, offset, song, info, report);

  int64_t end = 0;
  for (int t = 0; t < kTrackCount; ++t) end = std::max(end, TrackEnd(song, t));
  const int64_t measure = grid.steps_per_measure;
  info.wait = static_cast<uint16_t>(wait);
  info.beats_per_measure = static_cast<uint8_t>(beats);
  info.steps_per_beat = static_cast<uint8_t>(steps);
  info.loop_start = 0;
  info.loop_end =
      static_cast<int32_t>(std::max<int64_t>(1, (end + measure - 1) / measure) * measure);
  SetSongInfo(song, info, SET_WAIT | SET_GRID | SET_LOOP | SET_FREQ | SET_INSTRUMENT);
  RebuildAllVoices(song);
  return report;
}

FileResult ReadMidiFile(const std::string& path, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (std::string why = CheckRegularFile(path); !why.empty())
    return FileResult::Failure(kMsgNoAccess, kCaptionLoadError, std::move(why));
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return FileResult::Failure(kMsgNoAccess, kCaptionLoadError,
                               std::string("cannot be read (") + std::strerror(errno) + ")");
  // One byte more than the cap tells a file that is too large from one that just fits.
  bytes.resize(kMaxMidiFileBytes + 1);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) {
    bytes.clear();
    return FileResult::Failure(kMsgNoAccess, kCaptionLoadError, "cannot be read");
  }
  bytes.resize(static_cast<size_t>(in.gcount()));
  if (bytes.size() > kMaxMidiFileBytes) {
    bytes.clear();
    return FileResult::Failure(
        kMsgCorrupt, kCaptionLoadError,
        FillOwnText(OwnText::kMidiTooLarge, {std::to_string(kMaxMidiFileBytes >> 20)}));
  }
  return FileResult::Success();
}

FileResult ParseMidiBytes(std::span<const uint8_t> bytes, SmfFile& file) {
  SmfReadResult read = ReadSmf(bytes);
  if (!read.ok())
    return FileResult::Failure(kMsgCorrupt, kCaptionLoadError, DescribeSmfError(read.error));
  file = std::move(read.file);
  return FileResult::Success();
}

}  // namespace zym
