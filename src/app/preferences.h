// The preference flags: their settings keys, defaults, menu items and what a change of
// each one asks of the rest of the editor. Plain data; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zym::app {

enum class Pref : uint8_t {
  GridMode,
  AlwaysCurrent,
  DrawDouble,
  DragMode,
  EnablePressNoteStretch,
  EnablePlaying,
  QuitMessage,
  SlideOverlapNoteMode,
  NoteEnlarge,
  Metronome,
  SmoothScroll,
  Autosave,
  EditWhilePlaying,
};
inline constexpr int kPrefCount = 13;

using PreferenceValues = std::array<int32_t, kPrefCount>;

struct PrefInfo {
  Pref pref;
  std::string_view section;
  std::string_view key;
  int32_t default_value;
  int menu_command;       // the item that shows the flag's check mark, from the table
  bool redraws_score;     // the setter redraws the score
  bool shows_indicators;  // the setter refreshes the edit toolbar's mode indicators
};

const PrefInfo& InfoOf(Pref pref);
const std::array<PrefInfo, kPrefCount>& AllPrefs();
// The order start-up applies them from the settings file: autosave first, then the others.
const std::array<Pref, kPrefCount>& StartupPrefOrder();
PreferenceValues DefaultPreferences();
// The flag whose check mark `command` shows, or nullptr.
const PrefInfo* PrefOfCommand(int command);

constexpr size_t Index(Pref pref) {
  return static_cast<size_t>(pref);
}

}  // namespace zym::app
