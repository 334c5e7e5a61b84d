// The MIDI export options: what the export writes besides the song, their defaults and
// settings keys, the 128 General MIDI program names, and the options panel as a model (its
// texts, lists and buttons) for the save dialog to show. UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/song_types.h"

namespace zym {

inline constexpr uint8_t kNoProgram = 255;
inline constexpr int kMaxRepeat = 65535;
// How many characters of the title and copyright the panel takes.
inline constexpr size_t kMaxOptionText = 249;
inline constexpr std::string_view kCopyrightPrefix = "(C) AUTHOR xxxxx, ";

struct MidiExportOptions {
  int repeat = 1;         // 1 .. kMaxRepeat: the song once, then the loop repeat - 1 times
  std::string title;      // conductor track name; left out when empty
  std::string copyright;  // copyright notice; left out when empty
  // The General MIDI program of each melody track, kNoProgram for the track's waveform number.
  std::array<uint8_t, kMelodyTracks> programs{kNoProgram, kNoProgram, kNoProgram, kNoProgram,
                                              kNoProgram, kNoProgram, kNoProgram, kNoProgram};
};

// The settings file keeps three options in this section (the programs are never saved):
//   Repeat  decimal text, default 1
//   Title   text (read up to 254 characters), default message 60
//   Author  text (read up to 254 characters), default kCopyrightPrefix + the current year
inline constexpr std::string_view kMidiSettingsSection = "STANDARD_MIDI_EXPORT";
inline constexpr std::string_view kMidiRepeatKey = "Repeat";
inline constexpr std::string_view kMidiTitleKey = "Title";
inline constexpr std::string_view kMidiAuthorKey = "Author";

// The options of a run without a settings file, in the given year.
MidiExportOptions DefaultMidiExportOptions(int year);
// The same in the current local year.
MidiExportOptions DefaultMidiExportOptions();
int CurrentLocalYear();
// The repeat count from any number: larger than kMaxRepeat gives kMaxRepeat, 0 or less gives 1.
int ClampRepeat(long long repeat);
// Forgets the programs chosen for the last song (a new song or a load).
void ResetPrograms(MidiExportOptions& options);
// Fills the unchosen programs with the tracks' waveform numbers, as opening the panel does.
void TakeWaveformPrograms(MidiExportOptions& options, const SongInfo& info);

// "000 Acoustic Grand Piano" .. "127 Gunshot"; an empty text outside 0 .. 127.
std::string ProgramListText(int program);
// The name alone: "Acoustic Grand Piano".
std::string_view ProgramName(int program);
inline constexpr int kProgramCount = 128;

// Cuts `text` to at most `max_chars` characters without splitting a UTF-8 sequence.
std::string CutText(std::string_view text, size_t max_chars);

// The export panel's state while the save dialog is open: the field texts and, per melody
// track, the selected row of its program list (-1 for no selection).
struct MidiOptionsPanel {
  static constexpr int kNoSelection = -1;
  std::string repeat_text;                     // control 1004
  std::string title_text;                      // control 1006
  std::string copyright_text;                  // control 1005
  std::array<int, kMelodyTracks> selection{};  // lists 1201 .. 1208

  // The panel as it opens on `options`; unchosen programs take the waveform numbers of the
  // song's melody tracks and are stored in `options`.
  static MidiOptionsPanel Open(MidiExportOptions& options, const SongInfo& info);

  // Button 1210 "Set all to 1": every list takes the choice of the first.
  void SetAllToFirst();
  // Button 1211 "All [16:Organ]" and 1212 "All [80: Square Wave]".
  void SetAll(int program);
  // Button 1213 "Random": each list its own program from the shared generator.
  void Randomize();
  // The dialog was confirmed: the fields become the options. (Cancelling calls nothing.)
  void Confirm(MidiExportOptions& options) const;
};

inline constexpr int kOrganProgram = 16;
inline constexpr int kSquareWaveProgram = 80;

// The panel's controls by id, with their texts, for the dialog that shows it.
struct PanelControl {
  int id;
  std::string_view text;
};
inline constexpr int kRepeatFieldId = 1004;
inline constexpr int kCopyrightFieldId = 1005;
inline constexpr int kTitleFieldId = 1006;
inline constexpr int kFirstProgramListId = 1201;  // .. 1208, labelled "1" .. "8"
inline constexpr std::array<PanelControl, 4> kMidiPanelLabels{{
    {kRepeatFieldId, "&Repeat Count:"},
    {kTitleFieldId, "&Title:"},
    {kCopyrightFieldId, "&Copyright Notice:"},
    {kFirstProgramListId, "&Program change specification:"},
}};
inline constexpr std::string_view kCopyrightHint =
    "Please write the letter (C), the year of publication, and the name of the copyright holder.";
inline constexpr std::array<PanelControl, 4> kMidiPanelButtons{{
    {1210, "Set all to 1"},
    {1211, "All [16:Organ]"},
    {1212, "All [80: Square Wave]"},
    {1213, "Random"},
}};

// The repeat field's text as a count: signed decimal of up to 11 characters, then clamped;
// text that is not a number counts as 0, hence 1.
int ParseRepeatText(std::string_view text);

}  // namespace zym
