#include "app/preferences.h"

namespace zym::app {

namespace {

constexpr std::string_view kWindow = "WINDOW";

// Kept in the order of the enum, so a flag's entry is at its index.
constexpr std::array<PrefInfo, kPrefCount> kPrefs{{
    {Pref::GridMode, kWindow, "GridMode", 0, 40114, false, true},
    {Pref::AlwaysCurrent, kWindow, "AlwaysCurrent", 0, 40118, false, true},
    {Pref::DrawDouble, kWindow, "DrawDouble", 1, 40121, true, true},
    {Pref::DragMode, kWindow, "DragMode", 1, 40139, true, true},
    {Pref::EnablePressNoteStretch, kWindow, "EnablePressNoteStretch", 1, 40287, true, true},
    {Pref::EnablePlaying, kWindow, "EnablePlaying", 1, 40143, false, true},
    {Pref::QuitMessage, kWindow, "QuitMessage", 1, 40144, false, true},
    {Pref::SlideOverlapNoteMode, kWindow, "SlideOverlapNoteMode", 1, 40251, true, true},
    {Pref::NoteEnlarge, kWindow, "NoteEnlarge", 1, 40286, false, false},
    {Pref::Metronome, kWindow, "Metronome", 0, 40289, false, true},
    {Pref::SmoothScroll, kWindow, "SmoothScroll", 1, 40291, false, true},
    {Pref::Autosave, "INIT_PAN_VOL", "autosave", 0, 40255, false, true},
    {Pref::EditWhilePlaying, kWindow, "EditWhilePlaying", 0, 40294, false, true},
}};

constexpr std::array<Pref, kPrefCount> kStartupOrder{
    Pref::Autosave,
    Pref::GridMode,
    Pref::AlwaysCurrent,
    Pref::DrawDouble,
    Pref::DragMode,
    Pref::EnablePlaying,
    Pref::QuitMessage,
    Pref::SlideOverlapNoteMode,
    Pref::EnablePressNoteStretch,
    Pref::NoteEnlarge,
    Pref::Metronome,
    Pref::SmoothScroll,
    Pref::EditWhilePlaying,
};

}  // namespace

const PrefInfo& InfoOf(Pref pref) {
  return kPrefs[Index(pref)];
}
const std::array<PrefInfo, kPrefCount>& AllPrefs() {
  return kPrefs;
}
const std::array<Pref, kPrefCount>& StartupPrefOrder() {
  return kStartupOrder;
}

PreferenceValues DefaultPreferences() {
  PreferenceValues values{};
  for (const PrefInfo& p : kPrefs) values[Index(p.pref)] = p.default_value;
  return values;
}

const PrefInfo* PrefOfCommand(int command) {
  for (const PrefInfo& p : kPrefs)
    if (p.menu_command == command) return &p;
  return nullptr;
}

}  // namespace zym::app
