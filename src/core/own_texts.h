// Texts of the features the numbered message table has no entry for: the MIDI import's file
// dialog, its report of what was left out, and why a MIDI file could not be read. The numbered
// table stays as it is; these are looked up by name. Plain data; any thread.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace zym {

enum class OwnText {
  // The import's file dialog and the caption of its boxes.
  kImportTitle,
  kMidiFileFilter,
  // The import dialog: the steps list, its automatic choice, what the song will be.
  kImportStepsLabel,
  kImportStepsAutomatic,  // the steps it chose
  kImportSummary,         // steps a beat, beats a measure, wait, measures
  kImportAllFits,
  // The report of what did not fit: a heading, then one line per kind, its count last.
  kImportLeftOut,
  kImportEditedSinceExport,
  kLeftOutChannel,    // channel, notes
  kLeftOutDrum,       // drum name, hits
  kLeftOutKeys,       // notes
  kLeftOutPastEnd,    // notes
  kLeftOutDoubled,    // notes
  kLeftOutSharedHit,  // hits
  kLeftOutTrackFull,  // track name, events
  kLeftOutShortened,  // notes
  kLeftOutTempo,      // tempo changes
  kLeftOutMeter,      // time signature changes
  kLeftOutLength,     // song seconds, file seconds
  kLeftOutZeroTempo,  // tempo events of 0
  // Why a MIDI file could not be read, said of the file so that it follows its name.
  kMidiTooLarge,  // megabytes
  kMidiNotSmf,
  kMidiBadHeader,
  kMidiPatterns,  // format
  kMidiSmpte,
  kMidiNoDivision,
  kMidiEndsEarly,      // where
  kMidiLongNumber,     // where
  kMidiNoStatus,       // where
  kMidiUnknownStatus,  // where
  kMidiBadData,        // where
  kMidiTooManyEvents,  // events
  kMidiWhereHeader,
  kMidiWhereTrack,  // track number, byte offset
  // The offer of autosaved songs at start-up.
  kRecoverCaption,
  kRecoverIntro,
  kRecoverEntry,  // song name, date and time of the autosave
  kRecoverUntitled,
  kRecoverButton,
  kDiscardButton,
  kRecoverLater,
  // What each tool window control is and does, for screen readers and tooltips.
  kWithKeys,   // what the control does, its keys
  kKeypadKey,  // a key of the numeric keypad
  kPlayerStart,
  kPlayerMeasureBack,
  kPlayerStepBack,
  kPlayerStepForward,
  kPlayerMeasureForward,
  kPlayerPlay,
  kPlayerStop,
  kPlayerMeasureField,
  kPlayerStepField,
  kTrackEdit,  // track name
  kTrackMute,  // track name
  kTrackMuteMelody,
  kTrackMuteDrums,
  kTrackMuteAll,
  kTrackSolo,
  kTrackZoomIn,
  kTrackZoomOut,
  kTrackInstruments,
  kTrackSongProperties,
  kTrackNameField,
  kTrackWaitField,
  kOneMeasure,
  kMeasures,            // count
  kSelectCurrentTrack,  // measures
  kSelectAllTracks,     // measures
  kOneCopy,
  kCopies,     // count
  kDuplicate,  // copies
  kInsertTime,
  kDeleteNotes,
  kRemoveTime,
  kHideEditToolbar,
  kMessageLineField,
  kInfoLineField,
  // The tool windows and the score's scroll bars, as a screen reader names them.
  kPlayerBarName,
  kTrackBarName,
  kEditToolbarName,
  kStepScrollBar,
  kKeyScrollBar,
  // The score as a screen reader tells it.
  kScoreName,
  kScoreState,     // track name, measure, step, pixels a step
  kScorePlaying,   // measure heard
  kScoreTrack,     // track name
  kScorePianoKey,  // note name and octave, track name
  // The dialogs' controls that a label does not name (or names only by a track's letter).
  kInstrumentOfTrack,  // track name
  kFrequencyOfTrack,   // track name
  kPiOfTrack,          // track name
  kPreviewKey,
  kPanOfTrack,     // track name
  kVolumeOfTrack,  // track name
  kUsedOfTrack,    // track name
  kFreeOfTrack,    // track name
  kAboutIcon,
  kProgramOfTrack,  // track name
  // The hint a new, empty song shows until its first note.
  kFirstHint,  // the play key, the instruments key, the help key
  // Step Input and the pointer over the score.
  kStepNote,          // step, note name, length
  kStepNoteSounding,  // step, note name, length, the step it began at
  kStepEmpty,         // step
  kPointerPlace,      // note name, measure, beat, step in the beat
  kStepInputTip,      // the keys: step back, step on, remove
  // MIDI input that the user chose and that cannot be had.
  kMidiPortAbsent,  // port name
  kMidiPortFailed,  // port name
  kMidiNoSystem,    // port name
  // Song Properties: how OK reads the two tempo fields.
  kTempoHint,
  // Save Default Data's question before it makes a new file.
  kCreatePvi,  // file name
  // The edit toolbar's result when a time shift did not fit: the names of those tracks.
  kShiftTrackFull,  // track names
  // Before replacing a file that another program changed since this editor read or wrote it.
  kChangedCaption,
  kChangedText,  // file
  kOverwriteButton,
  kSaveAsButton,
  kCancelButton,
  // Said once on standard error when no folder can keep the settings.
  kSettingsForSessionOnly,
  // The status line after an autosave failed.
  kAutosaveFailed,  // why
  // The audio export: its game and loudness choices, the offer to end the file after the
  // last note, and the status line once it is done.
  kSeamlessLoop,
  kSeamlessLoopTip,
  kNormaliseTo,
  kLoopPastLastNote,  // the loop end's measure, measures after the last note's
  kEndAfterLastNote,
  kExportWholeLoop,
  kExported,  // file name, duration
  // Why a file is refused as a target: an export or a .pvi never replaces the song itself.
  kOpenSongsOwnFile,
  // The InfoLine when the desktop could not be asked to open the themes folder.
  kThemesFolderNotOpened,  // folder
  kLast = kThemesFolderNotOpened,
};

// The text as written, with its "{}" fields unfilled.
std::string_view OwnTextOf(OwnText text);
// The text with each "{}" replaced by the next of `fields`; fields left over are dropped and
// missing ones leave "{}" as it stands.
std::string FillOwnText(OwnText text, std::initializer_list<std::string_view> fields);
// A count as the texts show it: "4,096".
std::string CountText(long long n);

}  // namespace zym
