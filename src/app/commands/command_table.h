// The main window's commands as data: the menu bar with every item's number, text, key and
// help line, and the keys that have no menu item. A menu item's key has a number of its own
// (the accelerator's) with the same action; Lookup() maps either number to one entry.
// Plain data; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/commands/command_ids.h"
#include "app/preferences.h"

namespace zym::app {

enum class EntryKind : uint8_t {
  Menu,  // opens a top-level menu or, nested, a popup; closed by End
  End,
  Item,    // a command
  Header,  // an inactive item: shown, never chosen
  Separator,
};

// Whether the command still runs while the song plays. `WhenEditing` commands change notes or
// the loop and nothing the sequencer cannot take over between two steps (undo and redo, the
// selection, the range dialogs and operations, the edit toolbar's keys, P and O): playback
// refuses them unless "Edit While Playing" lets them run.
enum class DuringPlayback : uint8_t { Refused, Allowed, WhenEditing };

// Help lines that are not a message of the table.
inline constexpr int kHelpNone = 0;
inline constexpr int kHelpFileName = -1;    // the current file name
inline constexpr int kHelpRecentPath = -2;  // the entry's full path, "@" when empty

struct MenuEntry {
  EntryKind kind = EntryKind::Item;
  int command = 0;
  std::string_view text;
  int accelerator = 0;   // the key's own command number; 0 without a key
  std::string_view key;  // Qt's portable key text, e.g. "Ctrl+Shift+S"
  int help = kHelpNone;  // a message number, or one of the kHelp values
  DuringPlayback playback = DuringPlayback::Refused;
  bool grayed = false;  // shown gray from the start
  std::optional<Pref> checks;

  constexpr MenuEntry Key(int number, std::string_view k) const {
    MenuEntry e = *this;
    e.accelerator = number;
    e.key = k;
    return e;
  }
  constexpr MenuEntry Help(int message) const {
    MenuEntry e = *this;
    e.help = message;
    return e;
  }
  constexpr MenuEntry InPlayback() const {
    MenuEntry e = *this;
    e.playback = DuringPlayback::Allowed;
    return e;
  }
  constexpr MenuEntry WhenEditing() const {
    MenuEntry e = *this;
    e.playback = DuringPlayback::WhenEditing;
    return e;
  }
  constexpr MenuEntry Grayed() const {
    MenuEntry e = *this;
    e.grayed = true;
    return e;
  }
  constexpr MenuEntry Checks(Pref p) const {
    MenuEntry e = *this;
    e.checks = p;
    return e;
  }
};

// A key without a menu item.
struct KeyCommand {
  int command;
  std::string key;
  DuringPlayback playback;
  bool does_nothing = false;  // taken only so that the key does nothing
};

// The menu bar, top-level menus in order, as a flat list of Menu ... End groups.
std::span<const MenuEntry> MenuTable();
// Every key that has no menu item, with its command number.
std::span<const KeyCommand> KeyCommandTable();

// One command as the dispatcher sees it, whichever of its numbers arrived.
struct CommandInfo {
  int command;    // the menu item's number, or the key's own for a key without an item
  int number;     // the number that arrived
  bool from_key;  // `number` is an accelerator's
  DuringPlayback playback;
  const MenuEntry* item;  // nullptr for a key without a menu item
};
std::optional<CommandInfo> Lookup(int number);

// The number of the menu item a key's number stands for; other numbers are returned as is.
int CanonicalCommand(int number);
bool RunsDuringPlayback(int number);
// The commands that playback refuses but "Edit While Playing" lets run (DuringPlayback::
// WhenEditing). Swap Tracks (it rebuilds voices) and Change Resolution (it changes the tempo)
// stay refused, as do the song files, the song dialogs and the exports.
bool EditsDuringPlayback(const CommandInfo& info);

// The help line of a highlighted item: a message number or one of the kHelp values.
int HelpOf(int command);

}  // namespace zym::app
