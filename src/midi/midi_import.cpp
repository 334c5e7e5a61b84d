#include "midi/midi_import.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "core/input_file.h"
#include "core/own_texts.h"
#include "core/song_file.h"
#include "midi/import_parts.h"
#include "midi/midi_keys.h"
#include "midi/midi_writer.h"

namespace zym {

namespace {

using namespace import_detail;

constexpr int kTrueKeyOffset = 24;          // MIDI note 69, A at 440 Hz, is key 45
constexpr int kOwnKeyOffset = 12;           // the export writes key + 12
constexpr uint32_t kDefaultTempo = 500000;  // a file without tempo plays at 120 beats a minute
constexpr int kMaxWait = 2000;
constexpr int kMaxMeterPower = 6;  // a 64th note; smaller beats are not a grid anyone means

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

// How long the file plays from tick `from` to tick `to`, with its tempo changes.
int64_t FileMilliseconds(const SmfFile& file, int64_t from, int64_t to) {
  double microseconds = 0;
  uint32_t tempo = kDefaultTempo;
  int64_t at = from;
  for (const SmfTempo& t : file.tempos) {
    if (t.tick >= to) break;
    if (t.tick > at) {
      microseconds += static_cast<double>(t.tick - at) * tempo / file.division;
      at = t.tick;
    }
    tempo = t.microseconds_per_quarter;
  }
  if (to > at) microseconds += static_cast<double>(to - at) * tempo / file.division;
  return std::llround(microseconds / 1000.0);
}

// The steps a beat: the caller's, our export's own (a step is 60 ticks), or the best fit.
int StepsPerBeat(const SmfFile& file, const Gathered& g, const MidiImportOptions& options, bool own,
                 int power) {
  if (options.steps_per_beat != kAutomaticImportSteps)
    return std::clamp(options.steps_per_beat, kMinImportSteps, kMaxImportSteps);
  const int own_steps = file.division / kTicksPerStep;
  if (own && file.division % kTicksPerStep == 0 && own_steps >= kMinImportSteps &&
      own_steps <= kMaxImportSteps)
    return own_steps;
  return ChooseStepsPerBeat(g, file.division, power);
}

// Our export's copy of the song, unless the caller asked for another grid. The chunk is
// outside input like the rest of the file: the loader checks it, and leaves the song as it
// was when it refuses, so that the notes are imported instead.
bool LoadOwnCopy(const OwnSongCopy& own, const MidiImportOptions& options, SongData& song) {
  constexpr size_t kStepsPerBeatByte = 9;
  if (own.state != OwnCopy::kIntact || own.song.size() <= kStepsPerBeatByte) return false;
  if (options.steps_per_beat != kAutomaticImportSteps &&
      options.steps_per_beat != own.song[kStepsPerBeatByte])
    return false;
  return static_cast<bool>(LoadSongFromBytes(song, own.song));
}

}  // namespace

bool IsOwnExport(const SmfFile& file) {
  return file.format == 1 && file.tracks.size() >= 2 && file.tracks[1].name == "System Setup" &&
         file.tracks[1].events.empty();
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
  if (LoadOwnCopy(file.own, options, song)) return {};
  ImportReport report;
  report.edited_since_export = file.own.state == OwnCopy::kEdited;
  const bool own = IsOwnExport(file);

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
  const Gathered g = Gather(file);
  const int steps = StepsPerBeat(file, g, options, own, power);
  Grid grid;
  grid.num = (int64_t{1} << power) * steps;
  grid.den = int64_t{4} * file.division;
  grid.steps_per_measure = beats * steps;

  // Where the song starts: after our export's lead-in measure, else the measure of the first
  // note.
  const int64_t first_tick = g.notes.empty() ? 0 : g.notes.front().on;
  const int64_t measure_ticks_num = int64_t{beats} * 4 * file.division;  // × 2^-power
  const int64_t first_measure = own ? 1 : (first_tick << power) / measure_ticks_num;
  grid.offset = first_measure * grid.steps_per_measure;

  // Without notes nothing marks a start: the tempo the file ends with is its song's.
  uint32_t tempo = kDefaultTempo;
  for (const SmfTempo& t : file.tempos)
    if (g.notes.empty() || t.tick <= first_tick) tempo = t.microseconds_per_quarter;
  if (!g.notes.empty()) report.later_tempos = LaterTempoChanges(file.tempos, first_tick, tempo);
  report.zero_tempos = file.zero_tempos;
  // Microseconds a quarter to milliseconds a step.
  const double exact_wait = static_cast<double>(tempo) * 4 / static_cast<double>(grid.num * 1000);
  const int64_t wait = std::clamp<int64_t>(std::llround(exact_wait), 1, kMaxWait);

  SongInfo info;
  GetSongInfo(song, info);
  const ImportContext context{g, grid, own, own ? kOwnKeyOffset : kTrueKeyOffset};
  ImportMelody(context, song, info, report);
  ImportDrums(context, song, info, report);

  int64_t end = 0;
  for (int t = 0; t < kTrackCount; ++t) end = std::max(end, TrackEnd(song, t));
  if (report.later_tempos > 0 ||
      std::abs(static_cast<double>(wait) - exact_wait) > exact_wait / 100) {
    report.tempo_differs = true;
    report.song_ms = end * wait;
    const auto tick_of = [&](int64_t step) { return (step + grid.offset) * grid.den / grid.num; };
    report.file_ms = FileMilliseconds(file, tick_of(0), tick_of(end));
  }
  const int64_t measure = grid.steps_per_measure;
  info.wait = static_cast<uint16_t>(wait);
  info.beats_per_measure = static_cast<uint8_t>(beats);
  info.steps_per_beat = static_cast<uint8_t>(steps);
  info.loop_start = 0;
  info.loop_end =
      static_cast<int32_t>(std::max<int64_t>(1, (end + measure - 1) / measure) * measure);
  SetSongInfo(song, info, SET_WAIT | SET_GRID | SET_LOOP | SET_FREQ | SET_INSTRUMENT | SET_PIPI);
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
  file.own = FindOwnSongCopy(bytes);
  return FileResult::Success();
}

}  // namespace zym
