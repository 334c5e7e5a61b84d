// The editor's own state: the open song's file name and flags, the work and theme paths, the
// edit-toolbar-visible flag and the preference flags, with the setters that keep the menu
// check marks and the window title in step. UI thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/preferences.h"
#include "app/settings.h"
#include "core/file_stamp.h"

namespace zym::app {

// What the window shell does when the state changes; tests record it.
class AppStateListener {
 public:
  virtual ~AppStateListener() = default;
  // Check or uncheck the flag's menu item (checked when `value` is not 0), then redraw the
  // score and refresh the edit toolbar's indicators where InfoOf(pref) asks for it.
  virtual void PreferenceChanged(Pref /*pref*/, int32_t /*value*/) {}
  virtual void TitleChanged(const std::string& /*title*/) {}
  // Show the edit toolbar without activating it, or hide it.
  virtual void EditToolbarShown(bool /*shown*/) {}
};

inline constexpr int kUntitledMessage = 77;
inline constexpr int kTitleSuffixMessage = 2;
inline constexpr uint8_t kMidiProgramNotChosen = 255;
inline constexpr int kMidiChoiceCount = 8;  // one per melody track

// The setter's argument that toggles a flag.
inline constexpr int32_t kToggle = -1;

struct AppState {
  AppState();

  // Names are kept whole, however long: a name cut short could be another file's.
  std::string current_file_name;  // "Untitled" until a song has a file
  bool untitled = true;
  bool modified = false;  // changed only through UpdateTitle
  std::string work_path;  // a dropped file's name, the MIDI export target
  // What the songs, .pvi and MIDI files this editor read or wrote held then, so that a write
  // over one that another program has changed since asks first.
  FileStamps known_files;
  std::string theme_path;
  int32_t edit_toolbar_visible = 1;
  PreferenceValues preferences = DefaultPreferences();
  std::array<uint8_t, kMidiChoiceCount> midi_programs{};  // kMidiProgramNotChosen: none

  AppStateListener* listener = &null_listener;

  int32_t Get(Pref pref) const { return preferences[Index(pref)]; }
  bool IsOn(Pref pref) const { return Get(pref) != 0; }

  // kToggle stores 1 minus the value held (so 2 becomes -1, which is still on); any other
  // value is stored as given. Tells the listener; returns the new value.
  int32_t SetPreference(Pref pref, int32_t value);

  // Stores the flag and gives the title: the file name part of the current file name, "*"
  // when modified, then " - Zymbala 3".
  std::string UpdateTitle(bool is_modified);

  // The edit-toolbar toggle: flips the flag and shows or hides the toolbar.
  void ToggleEditToolbar();

  void ResetFileName();  // back to "Untitled"
  void ResetMidiPrograms() { midi_programs.fill(kMidiProgramNotChosen); }

  static AppStateListener null_listener;
};

// The title for a file name: "theme.zym* - Zymbala 3".
std::string WindowTitle(const std::string& file_name, bool modified);

// Start-up: the theme path, the toolbar flag and every flag through its setter, autosave
// first, in the order the settings are applied.
void ApplySettings(AppState& state, const Settings& settings);
// The exit: the values of the state that the settings file keeps.
void StoreState(const AppState& state, Settings& settings);

}  // namespace zym::app
