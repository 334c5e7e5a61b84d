/*
 * Keeps the editor's own English texts in one constant table and hands them out by enumerator. A
 * lookup is a plain array index, which is right only because two compile-time checks tie each
 * row's position and the number of rows to the enumeration. FillOwnText takes its pattern from
 * that lookup and puts the caller's strings into the "{}" marks, from left to right. CountText
 * stands apart and turns a number into a string with grouped digits, which a caller can pass as
 * one of those fields. Nothing here changes at run time, so no call depends on an earlier one.
 */
#include "core/own_texts.h"

#include <array>

namespace zym {

namespace {

// One row of the table. Rows are found by position, so the id plays no part in a lookup; it exists
// for InOrder to compare with the row's index.
struct Entry {
  OwnText id;
  // Views a string literal, which lives as long as the program, so a view handed out by OwnTextOf
  // stays valid without a copy.
  std::string_view text;
};

// In the order of the enumeration, which the static_assert below holds to.
constexpr std::array kTexts{
    Entry{OwnText::kImportTitle, "Import MIDI"},
    Entry{OwnText::kMidiFileFilter, "Standard MIDI Files"},
    Entry{OwnText::kImportStepsLabel, "&Steps per beat:"},
    Entry{OwnText::kImportStepsAutomatic, "Automatic ({})"},
    Entry{OwnText::kImportSummary,
          "The song: {} steps a beat, {} beats a measure, a wait of {} ms, {} measures."},
    Entry{OwnText::kImportAllFits, "All of the MIDI file fits into the song."},
    Entry{OwnText::kImportLeftOut, "Not all of the MIDI file fits into a song. Left out:"},
    Entry{OwnText::kImportEditedSinceExport,
          "Edited since export: imported from its notes, not from the song it was written from."},
    Entry{OwnText::kLeftOutChannel, "channel {}, notes of voices no melody track was left for: {}"},
    Entry{OwnText::kLeftOutDrum,
          "drum {} (only eight drums fit the drum tracks), its hits played by {}: {}"},
    Entry{OwnText::kLeftOutKeys, "notes outside the 96 keys: {}"},
    Entry{OwnText::kLeftOutPastEnd, "notes after the last step of the score: {}"},
    Entry{OwnText::kLeftOutDoubled,
          "notes on the step and key of another note of their channel: {}"},
    Entry{OwnText::kLeftOutSharedHit, "drum hits on a step their drum already strikes: {}"},
    Entry{OwnText::kLeftOutTrackFull, "track {}, events beyond the 4,096 a track holds: {}"},
    Entry{OwnText::kLeftOutShortened, "notes longer than 255 steps, shortened to 255: {}"},
    Entry{OwnText::kLeftOutTempo, "tempo changes after the first note (a song has one tempo): {}"},
    Entry{OwnText::kLeftOutMeter, "time signature changes (a song has one grid): {}"},
    Entry{OwnText::kLeftOutLength,
          "the tempo: the song plays for {} s where the file plays for {} s"},
    Entry{OwnText::kLeftOutZeroTempo,
          "tempo events of 0, which no song can play (passed over; without another tempo the "
          "song plays at 120 beats a minute): {}"},
    Entry{OwnText::kMidiTooLarge, "is larger than {} MB, more than any song holds"},
    Entry{OwnText::kMidiNotSmf, "is not a Standard MIDI File"},
    Entry{OwnText::kMidiBadHeader, "has a damaged MIDI header"},
    Entry{OwnText::kMidiPatterns,
          "is a type {} MIDI file; only types 0 and 1 (one song) can be imported"},
    Entry{OwnText::kMidiSmpte, "counts time in SMPTE frames instead of beats"},
    Entry{OwnText::kMidiNoDivision, "gives a beat no ticks (its time division is 0)"},
    Entry{OwnText::kMidiEndsEarly, "is cut off ({})"},
    Entry{OwnText::kMidiLongNumber, "holds a time or length longer than MIDI allows ({})"},
    Entry{OwnText::kMidiNoStatus, "holds an event without a status byte ({})"},
    Entry{OwnText::kMidiUnknownStatus, "holds an event of an unknown kind ({})"},
    Entry{OwnText::kMidiBadData, "holds a damaged event ({})"},
    Entry{OwnText::kMidiTooManyEvents, "holds more than {} events"},
    Entry{OwnText::kMidiWhereHeader, "in its header"},
    Entry{OwnText::kMidiWhereTrack, "track {}, byte {}"},
    Entry{OwnText::kRecoverCaption, "Recover Unsaved Song"},
    Entry{OwnText::kRecoverIntro,
          "The editor did not end cleanly last time. These songs were autosaved with changes "
          "that had not been saved:"},
    Entry{OwnText::kRecoverEntry, "{}, autosaved {}"},
    Entry{OwnText::kRecoverUntitled, "Untitled"},
    Entry{OwnText::kRecoverButton, "&Recover"},
    Entry{OwnText::kDiscardButton, "&Discard"},
    Entry{OwnText::kRecoverLater, "&Later"},
    Entry{OwnText::kWithKeys, "{} ({})"},
    Entry{OwnText::kKeypadKey, "keypad {}"},
    Entry{OwnText::kPlayerStart, "Stop and go to the start of the song"},
    Entry{OwnText::kPlayerMeasureBack, "Move the view to the previous measure"},
    Entry{OwnText::kPlayerStepBack, "Move the view one step left"},
    Entry{OwnText::kPlayerStepForward, "Move the view one step right"},
    Entry{OwnText::kPlayerMeasureForward, "Move the view to the next measure"},
    Entry{OwnText::kPlayerPlay, "Play"},
    Entry{OwnText::kPlayerStop, "Stop"},
    Entry{OwnText::kPlayerMeasureField, "Measure played"},
    Entry{OwnText::kPlayerStepField, "Step played"},
    Entry{OwnText::kTrackEdit, "Edit track {}"},
    Entry{OwnText::kTrackMute, "Mute track {}"},
    Entry{OwnText::kTrackMuteMelody, "Mute or unmute the melody tracks"},
    Entry{OwnText::kTrackMuteDrums, "Mute or unmute the drum tracks"},
    Entry{OwnText::kTrackMuteAll, "Mute or unmute all tracks"},
    Entry{OwnText::kTrackSolo, "Solo the current track, or end the solo"},
    Entry{OwnText::kTrackZoomIn, "Zoom in"},
    Entry{OwnText::kTrackZoomOut, "Zoom out"},
    Entry{OwnText::kTrackInstruments, "Instruments"},
    Entry{OwnText::kTrackSongProperties, "Song properties"},
    Entry{OwnText::kTrackNameField, "Current track"},
    Entry{OwnText::kTrackWaitField, "Wait, milliseconds a step"},
    Entry{OwnText::kOneMeasure, "1 measure"},
    Entry{OwnText::kMeasures, "{} measures"},
    Entry{OwnText::kSelectCurrentTrack, "Select {} of the current track"},
    Entry{OwnText::kSelectAllTracks, "Select {} of all tracks"},
    Entry{OwnText::kOneCopy, "1 copy"},
    Entry{OwnText::kCopies, "{} copies"},
    Entry{OwnText::kDuplicate, "Duplicate the selection at the left edge, {}"},
    Entry{OwnText::kInsertTime, "Insert empty time in place of the selection"},
    Entry{OwnText::kDeleteNotes, "Delete the notes of the selection"},
    Entry{OwnText::kRemoveTime, "Remove the time of the selection, closing the gap"},
    Entry{OwnText::kHideEditToolbar, "Hide the edit toolbar"},
    Entry{OwnText::kMessageLineField, "Selection and results"},
    Entry{OwnText::kInfoLineField, "Menu help and zoom"},
    Entry{OwnText::kPlayerBarName, "Player bar"},
    Entry{OwnText::kTrackBarName, "Track bar"},
    Entry{OwnText::kEditToolbarName, "Edit toolbar"},
    Entry{OwnText::kStepScrollBar, "Steps"},
    Entry{OwnText::kKeyScrollBar, "Keys"},
    Entry{OwnText::kScoreName, "Score"},
    Entry{OwnText::kScoreState, "Track {}, view at measure {} step {}, zoom {} pixels a step"},
    Entry{OwnText::kScorePlaying, "playing measure {}"},
    Entry{OwnText::kScoreTrack, "Track {}"},
    Entry{OwnText::kScorePianoKey, "{} on track {}"},
    Entry{OwnText::kInstrumentOfTrack, "Instrument of track {}"},
    Entry{OwnText::kFrequencyOfTrack, "Frequency of track {}"},
    Entry{OwnText::kPiOfTrack, "Pi of track {}"},
    Entry{OwnText::kPreviewKey, "Key to hear"},
    Entry{OwnText::kPanOfTrack, "Pan of track {}"},
    Entry{OwnText::kVolumeOfTrack, "Volume of track {}"},
    Entry{OwnText::kUsedOfTrack, "Events used by track {}"},
    Entry{OwnText::kFreeOfTrack, "Events free for track {}"},
    Entry{OwnText::kAboutIcon, "Program icon, plays the about sound"},
    Entry{OwnText::kProgramOfTrack, "MIDI program of track {}"},
    Entry{OwnText::kFirstHint,
          "New song: click the score to put a note. {} plays, {} instruments, {} help."},
    Entry{OwnText::kStepNote, "step {}: {}, length {}"},
    Entry{OwnText::kStepNoteSounding, "step {}: {}, length {}, from step {}"},
    Entry{OwnText::kStepEmpty, "step {}: no note"},
    Entry{OwnText::kPointerPlace, "{}, measure {} beat {} step {}"},
    Entry{OwnText::kStepInputTip,
          "The piano keys write notes at the step cursor, with the drawn length; {} steps "
          "back, {} steps on, {} removes the note under the cursor"},
    Entry{OwnText::kMidiPortAbsent, "MIDI input {} is not connected"},
    Entry{OwnText::kMidiPortFailed, "MIDI input {} cannot be opened"},
    Entry{OwnText::kMidiNoSystem, "MIDI input {} cannot be opened: no MIDI system is running"},
    Entry{OwnText::kTempoHint,
          "Enter the Wait, or a BPM: OK then sets the Wait nearest to that BPM."},
    Entry{OwnText::kCreatePvi, "\u201c{}\u201d does not exist. Create it?"},
    Entry{OwnText::kShiftTrackFull, " Not shifted on track {}: no room for more notes."},
    Entry{OwnText::kChangedCaption, "File changed"},
    Entry{OwnText::kChangedText,
          "{} has been changed by another program since this editor read or wrote it. "
          "Overwriting it loses those changes."},
    Entry{OwnText::kOverwriteButton, "&Overwrite"},
    Entry{OwnText::kSaveAsButton, "Save &As..."},
    Entry{OwnText::kCancelButton, "Cancel"},
    Entry{OwnText::kSettingsForSessionOnly,
          "settings are kept for this session only: neither XDG_CONFIG_HOME nor HOME is set"},
    Entry{OwnText::kAutosaveFailed, "Autosave failed: {}"},
    Entry{OwnText::kSeamlessLoop, "&Seamless loop (for games)"},
    Entry{OwnText::kSeamlessLoopTip,
          "The intro once, then one loop marked for a game to repeat: no tail, no fade"},
    Entry{OwnText::kNormaliseTo, "&Normalise to"},
    Entry{OwnText::kLoopPastLastNote,
          "The loop runs to measure {}, {} measures after the last note."},
    Entry{OwnText::kEndAfterLastNote, "End after the last note's measure"},
    Entry{OwnText::kExportWholeLoop, "Export the whole loop"},
    Entry{OwnText::kExported, "Exported {}, {}"},
    Entry{OwnText::kOpenSongsOwnFile, "is the open song's own file"},
    Entry{OwnText::kThemesFolderNotOpened, "The themes folder could not be opened: {}"},
};

// Compares each row's index with the numeric value of its id. If the first two rows were swapped,
// index 0 would meet value 1 and the result would be false. A doubled row fails as well, because
// its second copy stands one index too far on, and so does a row left out of the middle, because
// the rows after it move up by one.
constexpr bool InOrder() {
  for (size_t i = 0; i < kTexts.size(); ++i)
    if (static_cast<size_t>(kTexts[i].id) != i) return false;
  return true;
}
// A new enumerator therefore needs its row at the same place in the table as in the enumeration.
// Without this check a misplaced row would compile and show the wrong text for its neighbours too.
static_assert(InOrder());
// Catches rows missing at the end, which InOrder cannot see because the rows that remain still
// match their indexes. The check relies on kLast naming the final enumerator: one added after it,
// with neither kLast moved nor a row written, would pass both checks and have an empty text.
static_assert(kTexts.size() == static_cast<size_t>(OwnText::kLast) + 1);

}  // namespace

// Takes constant time and copies nothing. The order checked at compile time is what lets the
// enumerator's value serve directly as the index.
std::string_view OwnTextOf(OwnText text) {
  // A negative value, possible only through a cast, becomes a very large size_t here, so the
  // single upper bound below rejects it as well.
  const auto i = static_cast<size_t>(text);
  // A value outside the table gives an empty view instead of a read past the end of the array.
  return i < kTexts.size() ? kTexts[i].text : std::string_view{};
}

// Works in one pass over the pattern and builds a new string, so the fields need to live only
// until the call returns. Fields are matched by position alone: "{}, autosaved {}" with "A" and
// "B" gives "A, autosaved B". Rewording a text so that its marks change places therefore means
// changing the order of the fields at its callers too.
std::string FillOwnText(OwnText text, std::initializer_list<std::string_view> fields) {
  // An enumerator outside the table yields an empty pattern, so the loop does not run and the
  // result is empty whatever fields were given.
  const std::string_view pattern = OwnTextOf(text);
  std::string out;
  auto field = fields.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    // The length test comes before the look at the next character, so a "{" at the very end is
    // copied as it is and nothing past the view is read. Once the fields have run out the
    // condition fails for each later mark, and its two braces are copied as ordinary characters.
    if (pattern[i] == '{' && i + 1 < pattern.size() && pattern[i + 1] == '}' &&
        field != fields.end()) {
      // The field goes straight to the output and is not scanned again, so a file name that itself
      // contains "{}" appears unchanged and does not use up the next field.
      out += *field++;
      // Steps over the closing brace; the loop's own increment then moves past it. Without this
      // the "}" would be printed after the field.
      ++i;
      continue;
    }
    out += pattern[i];
  }
  return out;
}

// Groups the digits in threes with a comma, whatever the locale: 1234567 becomes "1,234,567", and
// numbers below 1000 get no comma.
std::string CountText(long long n) {
  // The sign is set aside so that the grouping counts digits only. Left in the string, the minus
  // of -100 would count as a fourth character and the result would be "-,100".
  const bool negative = n < 0;
  // The magnitude in unsigned arithmetic, so that the most negative number has one too.
  const unsigned long long magnitude =
      negative ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
  const std::string digits = std::to_string(magnitude);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before a digit when the number of digits from it to the end is a multiple of
    // three. For "4096" that holds at i = 1, where three are left, giving "4,096". The test for i
    // > 0 keeps "123456", with six left at the start, from beginning with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

}  // namespace zym
