// Every value the settings file keeps, with the defaults a missing key gives and the clamps
// applied on reading. The file is read once at start-up and written once on the orderly exit;
// nothing reaches it during a run. UI thread (start-up and exit only).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/ini_file.h"
#include "app/preferences.h"
#include "audio_file/audio_export.h"

namespace zym::app {

inline constexpr int kRecentCount = 10;
// WINDOW AutosaveSeconds: how often a modified song is autosaved; outside 0 .. the maximum
// (a day) the default.
inline constexpr int32_t kDefaultAutosaveSeconds = 60;
inline constexpr int32_t kMaxAutosaveSeconds = 86400;
inline constexpr char kEmptyRecent[] = "@";

struct WindowPlace {
  int32_t left = 0;
  int32_t top = 0;
};

struct Settings {
  // WINDOW: the main window's rectangle, as left, top, width and height.
  int32_t note_width = 16;
  int32_t window_left = 0;
  int32_t window_top = 0;
  int32_t window_width = 560;
  int32_t window_height = 560;
  int32_t window_state = 0;  // 1: maximised at exit
  PreferenceValues preferences = DefaultPreferences();
  std::string theme_path;  // empty: the built-in pictures
  int32_t vpos = 33;       // vertical scroll position of the score
  // How often a modified song is autosaved; 0: never.
  int32_t autosave_seconds = kDefaultAutosaveSeconds;

  WindowPlace track_window{200, 200};
  WindowPlace play_window{280, 280};
  WindowPlace copy_window{180, 380};
  int32_t copy_window_show = 1;

  // COMMONDIALOG: carried through unchanged; nothing uses it.
  int32_t dialog_left = 20;
  int32_t dialog_top = 20;
  int32_t dialog_right = 550;
  int32_t dialog_bottom = 560;

  // STANDARD_MIDI_EXPORT
  int32_t midi_repeat = 1;
  std::string midi_author;
  std::string midi_title;

  // MIDI_INPUT: Port is "None", "Automatic" or a port's name; StepInput 0 or 1.
  std::string midi_input_port = "Automatic";
  bool midi_step_input = false;

  // AUDIO_EXPORT: the export dialog's last choices (its mutes are the song's, never stored).
  // Format names the container and, for WAV and FLAC, the sample type: "wav24", "flac16".
  ExportSettings audio_export;

  // Recent: position 0 is the newest, "@" an empty entry.
  std::array<std::string, kRecentCount> recent;
};

inline constexpr int32_t kMinNoteWidth = 4;
inline constexpr int32_t kMaxNoteWidth = 16;
// The longest Author or Title taken from the file, in bytes (cut at a character boundary).
inline constexpr size_t kMidiTextLimit = 255;

// The defaults: what a missing file gives. `year` fills the default author notice.
Settings DefaultSettings(int year);
std::string DefaultMidiAuthor(int year);
int CurrentLocalYear();

// Reads every key, applying the defaults and clamps. Never fails.
Settings ReadSettings(const IniFile& ini, int year);
// Stores every key into `ini`, in the order the exit writes them; other keys stay as they are.
void StoreSettings(const Settings& settings, IniFile& ini);

// An unreadable or damaged file gives the defaults for whatever cannot be read.
Settings LoadSettingsFile(const std::string& path, int year);

struct WriteResult {
  bool ok = true;
  std::string detail;
};
// Writes through a temporary file in the same folder and a rename, so the file on disk is
// always either the old one or the new one, whole. Keys of the old file that this program
// does not know are kept. Makes the folder when it is missing.
WriteResult SaveSettingsFile(const std::string& path, const Settings& settings);

// A theme path that names no existing folder is emptied, so the built-in pictures are used.
void DropMissingThemePath(Settings& settings);

}  // namespace zym::app
