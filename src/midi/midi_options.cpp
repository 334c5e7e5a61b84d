/*
 * Supplies the defaults of the MIDI export options and carries them through the panel's editable
 * texts and list rows and back. Opening first replaces each unchosen program in the caller's
 * options with the track's waveform number, then copies everything into the panel. The buttons
 * change only the panel's rows, so nothing typed or picked reaches the options until the dialog is
 * confirmed, when the texts are parsed or cut and the rows become programs again.
 */
#include "midi/midi_options.h"
#include "core/message_ids.h"

#include <cctype>
#include <cstdio>
#include <ctime>

#include "core/message_table.h"
#include "core/random_source.h"

namespace zym {

namespace {

// The position is the program number, so the order must stay as it is. A missing entry would still
// compile: the names after it would move down by one and the last would be empty.
constexpr std::array<std::string_view, kProgramCount> kProgramNames{
    "Acoustic Grand Piano",
    "Bright Acoustic Piano",
    "Electric Grand Piano",
    "Honky-tonk Piano",
    "Electric Piano 1",
    "Electric Piano 2",
    "Harpsichord",
    "Clavi",
    "Celesta",
    "Glockenspiel",
    "Music Box",
    "Vibraphone",
    "Marimba",
    "Xylophone",
    "Tubular Bells",
    "Dulcimer",
    "Drawbar Organ",
    "Percussive Organ",
    "Rock Organ",
    "Church Organ",
    "Reed Organ",
    "Accordion",
    "Harmonica",
    "Tango Accordion",
    "Acoustic Guitar (nylon)",
    "Acoustic Guitar (steel)",
    "Electric Guitar (jazz)",
    "Electric Guitar (clean)",
    "Electric Guitar (muted)",
    "Overdriven Guitar",
    "Distortion Guitar",
    "Guitar Harmonics",
    "Acoustic Bass",
    "Electric Bass (finger)",
    "Electric Bass (pick)",
    "Fretless Bass",
    "Slap Bass 1",
    "Slap Bass 2",
    "Synth Bass 1",
    "Synth Bass 2",
    "Violin",
    "Viola",
    "Cello",
    "Contrabass",
    "Tremolo Strings",
    "Pizzicato Strings",
    "Orchestral Harp",
    "Timpani",
    "String Ensemble 1",
    "String Ensemble 2",
    "Synth Strings 1",
    "Synth Strings 2",
    "Choir Aahs",
    "Voice Oohs",
    "Synth Voice",
    "Orchestra Hit",
    "Trumpet",
    "Trombone",
    "Tuba",
    "Muted Trumpet",
    "French Horn",
    "Brass Section",
    "Synth Brass 1",
    "Synth Brass 2",
    "Soprano Sax",
    "Alto Sax",
    "Tenor Sax",
    "Baritone Sax",
    "Oboe",
    "English Horn",
    "Bassoon",
    "Clarinet",
    "Piccolo",
    "Flute",
    "Recorder",
    "Pan Flute",
    "Blown Bottle",
    "Shakuhachi",
    "Whistle",
    "Ocarina",
    "Lead 1 (square)",
    "Lead 2 (sawtooth)",
    "Lead 3 (calliope)",
    "Lead 4 (chiff)",
    "Lead 5 (charang)",
    "Lead 6 (voice)",
    "Lead 7 (fifths)",
    "Lead 8 (bass+lead)",
    "Pad 1 (new age)",
    "Pad 2 (warm)",
    "Pad 3 (polysynth)",
    "Pad 4 (choir)",
    "Pad 5 (bowed)",
    "Pad 6 (metallic)",
    "Pad 7 (halo)",
    "Pad 8 (sweep)",
    "FX 1 (ice rain)",
    "FX 2 (soundtrack)",
    "FX 3 (crystal)",
    "FX 4 (atmosphere)",
    "FX 5 (brightness)",
    "FX 6 (goblins)",
    "FX 7 (echoes)",
    "FX 8 (sci-fi)",
    "Sitar",
    "Banjo",
    "Shamisen",
    "Koto",
    "Kalimba",
    "Bag Pipe",
    "Fiddle",
    "Shanai",
    "Tinkle Bell",
    "Agogo",
    "Steel Drums",
    "Woodblock",
    "Taiko Drum",
    "Melodic Tom",
    "Synth Drum",
    "Reverse Cymbal",
    "Guitar Fret Noise",
    "Breath Noise",
    "Seashore",
    "Bird Tweet",
    "Telephone Ring",
    "Helicopter",
    "Applause",
    "Gunshot",
};

// Turns a list row back into a stored program. Row -1 (no selection) and rows from 128 up become
// kNoProgram; a plain cast would turn 128 into a program byte that names nothing.
uint8_t ProgramOfRow(int row) {
  return row >= 0 && row < kProgramCount ? static_cast<uint8_t>(row) : kNoProgram;
}

}  // namespace

int CurrentLocalYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // tm_year counts from 1900, hence the addition below; 1970 stands in when the time cannot be
  // converted.
  if (localtime_r(&now, &local) == nullptr) return 1970;
  return local.tm_year + 1900;
}

MidiExportOptions DefaultMidiExportOptions(int year) {
  MidiExportOptions options;
  options.title = std::string(MessageText(msg::kDefaultTitle));
  options.copyright = std::string(kCopyrightPrefix) + std::to_string(year);
  return options;
}

MidiExportOptions DefaultMidiExportOptions() {
  return DefaultMidiExportOptions(CurrentLocalYear());
}

int ClampRepeat(long long repeat) {
  if (repeat > kMaxRepeat) return kMaxRepeat;
  if (repeat < 1) return 1;
  return static_cast<int>(repeat);
}

void ResetPrograms(MidiExportOptions& options) {
  options.programs.fill(kNoProgram);
}

// Only kNoProgram entries are filled, so a program stored earlier outlives a change of the track's
// instrument until ResetPrograms clears it. The mask keeps the number within 0 .. 127.
void TakeWaveformPrograms(MidiExportOptions& options, const SongInfo& info) {
  for (int t = 0; t < kMelodyTracks; ++t) {
    uint8_t& program = options.programs[static_cast<size_t>(t)];
    if (program == kNoProgram)
      program = static_cast<uint8_t>(info.tracks[static_cast<size_t>(t)].instrument & 0x7f);
  }
}

std::string_view ProgramName(int program) {
  if (program < 0 || program >= kProgramCount) return {};
  return kProgramNames[static_cast<size_t>(program)];
}

std::string ProgramListText(int program) {
  if (program < 0 || program >= kProgramCount) return {};
  char number[8];
  // The range check above holds the number to three digits, so with the space and the terminating
  // zero it takes five of the eight bytes.
  std::snprintf(number, sizeof number, "%03d ", program);
  return number + std::string(ProgramName(program));
}

std::string CutText(std::string_view text, size_t max_chars) {
  size_t chars = 0;
  size_t end = 0;
  // Each round takes one lead byte and its continuation bytes, so `end` always rests between
  // characters. With a limit of 1, a two-byte "é" is kept whole and `end` is 2.
  while (end < text.size() && chars < max_chars) {
    ++end;
    // Continuation bytes belong to the character before them.
    while (end < text.size() && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) ++end;
    ++chars;
  }
  return std::string(text.substr(0, end));
}

int ParseRepeatText(std::string_view text) {
  // The cut comes before parsing, and leading spaces and the sign count towards the 11 characters:
  // twelve digits "000000000012" are read as "00000000001", giving 1.
  text = text.substr(0, 11);
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  const size_t digits_from = i;
  long long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    value = value * 10 + (text[i] - '0');  // 11 characters cannot overflow
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  // No digits, or anything but spaces after them, rejects the whole text: "12a" gives 1, not 12,
  // while " +12 " gives 12. "-5" parses, and the clamp then raises it to 1.
  if (i == digits_from || i != text.size()) return 1;
  return ClampRepeat(negative ? -value : value);
}

MidiOptionsPanel MidiOptionsPanel::Open(MidiExportOptions& options, const SongInfo& info) {
  TakeWaveformPrograms(options, info);
  MidiOptionsPanel panel;
  panel.repeat_text = std::to_string(options.repeat);
  panel.title_text = options.title;
  panel.copyright_text = options.copyright;
  for (size_t t = 0; t < panel.selection.size(); ++t) {
    const int program = options.programs[t];
    // A stored value of 128 or more has no row in the list, so it shows as no selection.
    panel.selection[t] = program < kProgramCount ? program : kNoSelection;
  }
  return panel;
}

void MidiOptionsPanel::SetAllToFirst() {
  // An empty first list spreads too: with -1 everywhere, confirming stores kNoProgram for every
  // track.
  selection.fill(selection[0]);
}

void MidiOptionsPanel::SetAll(int program) {
  selection.fill(program);
}

void MidiOptionsPanel::Randomize() {
  for (int& row : selection) row = ProcessRandom().Next() & 0x7f;
}

void MidiOptionsPanel::Confirm(MidiExportOptions& options) const {
  options.repeat = ParseRepeatText(repeat_text);
  options.copyright = CutText(copyright_text, kMaxOptionText);
  options.title = CutText(title_text, kMaxOptionText);
  for (size_t t = 0; t < selection.size(); ++t) options.programs[t] = ProgramOfRow(selection[t]);
}

}  // namespace zym
