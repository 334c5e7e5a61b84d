// The texts of the MIDI import: what did not fit, and why a file could not be read.
#include <cstdio>
#include <string>

#include "core/drum_names.h"
#include "core/own_texts.h"
#include "core/song_data.h"
#include "midi/midi_import.h"

namespace zym {

namespace {

// A negative track selects the header text. Otherwise the track, which counts from 0, is shown
// from 1, so track 0 reads as 1.
std::string Where(const SmfError& error) {
  if (error.track < 0) return std::string(OwnTextOf(OwnText::kMidiWhereHeader));
  return FillOwnText(OwnText::kMidiWhereTrack, {std::to_string(error.track + 1),
                                                CountText(static_cast<long long>(error.offset))});
}

std::string NameOfDrum(int instrument) {
  // An instrument without a name entry is shown as its number, so the report line still tells
  // which one it means.
  const auto entry = DrumName(instrument);
  return entry ? std::string(entry->name) : std::to_string(instrument);
}

// Tenths of a second are enough to compare two lengths.
std::string Seconds(int64_t ms) {
  char buffer[32];
  // 83456 ms becomes 83.5. Even the extremes of int64_t need at most 19 characters here, so the
  // buffer holds any input.
  std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(ms) / 1000.0);
  return buffer;
}

}  // namespace

// DescribeLeftOut relies on this test: a count missing here would go unreported when it is the
// only one set. The two lengths are not tested because they are printed only with tempo_differs.
bool ImportReport::Empty() const {
  return channels.empty() && drums.empty() && full_tracks.empty() && notes_outside_keys == 0 &&
         notes_past_end == 0 && notes_doubled == 0 && hits_sharing_step == 0 &&
         notes_shortened == 0 && later_tempos == 0 && later_meters == 0 && zero_tempos == 0 &&
         !tempo_differs && !edited_since_export;
}

std::string DescribeLeftOut(const ImportReport& report) {
  if (report.Empty()) return {};
  std::string out;
  if (report.edited_since_export) {
    out = OwnTextOf(OwnText::kImportEditedSinceExport);
    // The copy without the flag shows whether anything else is left to report. If not, the notice
    // stands alone; otherwise the heading would follow with no lines under it.
    ImportReport rest = report;
    rest.edited_since_export = false;
    if (rest.Empty()) return out;
    out += "\n";
  }
  out += OwnTextOf(OwnText::kImportLeftOut);
  // Each line brings its own leading newline, so the text ends without one.
  const auto line = [&out](const std::string& text) { out += "\n- " + text; };
  const auto count = [&](OwnText text, int n) {
    if (n > 0) line(FillOwnText(text, {CountText(n)}));
  };
  // ImportMelody stores these channels counted from 1 already, so nothing is added here, unlike
  // the track in Where.
  for (const ImportReport::Channel& c : report.channels)
    line(FillOwnText(OwnText::kLeftOutChannel, {std::to_string(c.channel), CountText(c.notes)}));
  for (const ImportReport::Drum& d : report.drums)
    line(FillOwnText(OwnText::kLeftOutDrum,
                     {NameOfDrum(d.instrument), NameOfDrum(d.into), CountText(d.hits)}));
  for (const auto& [track, events] : report.full_tracks)
    line(FillOwnText(OwnText::kLeftOutTrackFull,
                     {std::string(1, TrackName(track)), CountText(events)}));
  count(OwnText::kLeftOutKeys, report.notes_outside_keys);
  count(OwnText::kLeftOutPastEnd, report.notes_past_end);
  count(OwnText::kLeftOutDoubled, report.notes_doubled);
  count(OwnText::kLeftOutSharedHit, report.hits_sharing_step);
  count(OwnText::kLeftOutShortened, report.notes_shortened);
  count(OwnText::kLeftOutTempo, report.later_tempos);
  count(OwnText::kLeftOutMeter, report.later_meters);
  count(OwnText::kLeftOutZeroTempo, report.zero_tempos);
  // BuildSongFromSmf fills both lengths only when it sets this flag.
  if (report.tempo_differs)
    line(FillOwnText(OwnText::kLeftOutLength, {Seconds(report.song_ms), Seconds(report.file_ms)}));
  return out;
}

std::string DescribeSmfError(const SmfError& error) {
  // With no default label, compilers that check switches over enums can point out a new problem
  // that has no text yet.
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
  // Reached only by a value outside the cases above, which gets the same empty text as no problem.
  return {};
}

}  // namespace zym
