/*
 * Keeps the table of preference flags: where each is stored, its default and the menu command that
 * shows its check mark. The constant rows lack the commands; Prefs copies them once, fills the
 * commands in from the menu table, and the lookups below read that finished copy.
 */
#include "app/preferences.h"

#include "app/commands/command_table.h"

namespace zym::app {

namespace {

constexpr std::string_view kWindow = "WINDOW";

// Kept in the order of the enum, so a flag's entry is at its index. The menu commands are
// filled in from the command table's check marks.
constexpr std::array<PrefInfo, kPrefCount> kPrefRows{{
    {Pref::GridMode, kWindow, "GridMode", 0, 0, false, true},
    {Pref::AlwaysCurrent, kWindow, "AlwaysCurrent", 0, 0, false, true},
    {Pref::DrawDouble, kWindow, "DrawDouble", 1, 0, true, true},
    {Pref::DragMode, kWindow, "DragMode", 1, 0, true, true},
    {Pref::EnablePressNoteStretch, kWindow, "EnablePressNoteStretch", 1, 0, true, true},
    {Pref::EnablePlaying, kWindow, "EnablePlaying", 1, 0, false, true},
    {Pref::QuitMessage, kWindow, "QuitMessage", 1, 0, false, true},
    {Pref::SlideOverlapNoteMode, kWindow, "SlideOverlapNoteMode", 1, 0, true, true},
    {Pref::NoteEnlarge, kWindow, "NoteEnlarge", 1, 0, false, false},
    {Pref::Metronome, kWindow, "Metronome", 0, 0, false, true},
    {Pref::SmoothScroll, kWindow, "SmoothScroll", 1, 0, false, true},
    {Pref::Autosave, "INIT_PAN_VOL", "autosave", 0, 0, false, true},
    {Pref::EditWhilePlaying, kWindow, "EditWhilePlaying", 0, 0, false, true},
}};

// Lists each flag once, in an order that differs from the enum's, so it must not be indexed by
// flag. The array's length is fixed: a forgotten entry still compiles and leaves the enum's zero
// value at the end.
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

const std::array<PrefInfo, kPrefCount>& Prefs() {
  // Built on the first call and kept until the program ends, so references handed out stay valid.
  static const std::array<PrefInfo, kPrefCount> prefs = [] {
    std::array<PrefInfo, kPrefCount> rows = kPrefRows;
    for (const MenuEntry& e : MenuTable())
      if (e.checks) rows[Index(*e.checks)].menu_command = e.command;
    return rows;
  }();
  return prefs;
}

}  // namespace

// Indexes without a search, which holds only while the rows follow the enum's order.
const PrefInfo& InfoOf(Pref pref) {
  return Prefs()[Index(pref)];
}
const std::array<PrefInfo, kPrefCount>& AllPrefs() {
  return Prefs();
}
const std::array<Pref, kPrefCount>& StartupPrefOrder() {
  return kStartupOrder;
}

PreferenceValues DefaultPreferences() {
  PreferenceValues values{};
  for (const PrefInfo& p : Prefs()) values[Index(p.pref)] = p.default_value;
  return values;
}

// Gives null for a command that no flag's row carries.
const PrefInfo* PrefOfCommand(int command) {
  for (const PrefInfo& p : Prefs())
    if (p.menu_command == command) return &p;
  return nullptr;
}

}  // namespace zym::app
