/*
 * Builds two tables, the menu bar as a flat run of entries and the keys without a menu item, and
 * answers questions about command numbers from them. Small helpers make the entries, the Add
 * functions append whole Menu to End groups in menu-bar order, and the tables are built on first
 * use and not changed afterwards. Lookup() searches the menu items first and the key list second,
 * so a number must mean one thing across both. CanonicalCommand() and RunsDuringPlayback() rest on
 * Lookup(), while HelpOf() scans the menu entries itself because it also has to find headers.
 */
#include "app/commands/command_table.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "app/commands/command_ids.h"
#include "app/recent_files.h"
#include "core/message_ids.h"
#include "core/range_commands.h"

namespace zym::app {

namespace {

// The fields not set here keep the MenuEntry defaults: no key, no help, refused during playback,
// not grayed, no check mark. Key(), Help() and Grayed() each return a changed copy and touch
// different fields, so their order in a chain is free.
constexpr MenuEntry Entry(EntryKind kind, int command, std::string_view text) {
  MenuEntry e;
  e.kind = kind;
  e.command = command;
  e.text = text;
  return e;
}
constexpr MenuEntry Menu(std::string_view text) {
  return Entry(EntryKind::Menu, 0, text);
}
constexpr MenuEntry End() {
  return Entry(EntryKind::End, 0, {});
}
constexpr MenuEntry Sep() {
  return Entry(EntryKind::Separator, 0, {});
}
// The number lets HelpOf() find the header's help line; Lookup() skips headers, so it does not
// become a command.
constexpr MenuEntry Header(int command, std::string_view text) {
  return Entry(EntryKind::Header, command, text);
}
constexpr MenuEntry Item(int command, std::string_view text) {
  return Entry(EntryKind::Item, command, text);
}
// An item that changes notes: "Edit While Playing" lets it run during playback.
constexpr MenuEntry Edit(int command, std::string_view text) {
  return Item(command, text).WhenEditing();
}

// These counts fix the layout of a volume menu: 9 + 4 + 5 = 18 consecutive command numbers from
// the menu's first curve. Changing one shifts the numbers of the curves behind it.
constexpr int kFadeOutCount = 9;
constexpr int kFadeInCount = 4;
constexpr int kUnusedCurveCount = 5;
constexpr std::string_view kFadeTexts[kFadeOutCount] = {
    "  (&1) Fade Out (very slow)", "  (&2) Fade Out (slow)",          "  (&3) Fade Out (linear)",
    "  (&4) Fade Out (fast)",      "  (&5) Fade Out (very fast)",     "  (&6) Default Value",
    "  (&7) Fade Out (s-curve)",   "  (&8) Fade Out (small, at end)", "  (&9) Tremolo Decay",
};
constexpr std::string_view kFadeInTexts[kFadeInCount] = {
    "  (&1) Random", "  (&2) Fade From Start to End", "  (&3) Fade In (slow)",
    "  (&4) Fade In (linear)"};
constexpr std::string_view kUnusedTexts[kUnusedCurveCount] = {
    "  (&5) (none)", "  (&6) (none)", "  (&7) (none)", "  (&8) (none)", "  (&9) (none)"};
constexpr std::string_view kCtrlDigits[kFadeOutCount] = {
    "Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4", "Ctrl+5", "Ctrl+6", "Ctrl+7", "Ctrl+8", "Ctrl+9"};
// These digits start at 0 while the item texts count from 1: Ctrl+Alt+0 belongs to "(&1) Random"
// and Ctrl+Alt+3 to "(&4) Fade In (linear)".
constexpr std::string_view kCtrlAltDigits[kFadeInCount] = {"Ctrl+Alt+0", "Ctrl+Alt+1", "Ctrl+Alt+2",
                                                           "Ctrl+Alt+3"};
// The tenth entry is labelled 0. A kRecentCount below ten would not compile, and a larger one
// would leave the extra entries without text.
constexpr std::string_view kRecentTexts[kRecentCount] = {"  1", "  2", "  3", "  4", "  5",
                                                         "  6", "  7", "  8", "  9", "  0"};

using Entries = std::vector<MenuEntry>;

void Append(Entries& to, std::initializer_list<MenuEntry> entries) {
  to.insert(to.end(), entries.begin(), entries.end());
}

void AddFileMenu(Entries& m) {
  Append(m, {
                Menu("&File"),
                Item(cmd::kNew, "&New").Key(cmd::kNewKey, "Ctrl+Alt+I"),
                Item(cmd::kOpen, "&Open...").Key(cmd::kOpenKey, "Ctrl+O"),
                Item(cmd::kImportMidi, "&Import MIDI..."),
                Sep(),
                Item(cmd::kSave, "&Save").Key(cmd::kSaveKey, "Ctrl+S").Help(kHelpFileName),
                Item(cmd::kSaveAs, "Save &As...")
                    .Key(cmd::kSaveAsKey, "Ctrl+Shift+S")
                    .Help(msg::kHelpSaveAs),
                Sep(),
                Header(cmd::kExportHeader, "Export"),
                Item(cmd::kExportMidi, "  MIDI File (*.mid) (&M)...")
                    .Key(cmd::kExportMidiKey, "Ctrl+Alt+M")
                    .Help(msg::kHelpExportMidi),
                Item(cmd::kExportAudio, "  Audio File (&U)..."),
                Sep(),
                Header(cmd::kRecentFilesHeader, "Recent Files"),
            });
  // Entry p gets command kFirstRecentCommand + p, so these numbers have to stay consecutive. The
  // End() that closes the File group comes after this loop.
  for (int p = 0; p < kRecentCount; ++p)
    m.push_back(
        Item(kFirstRecentCommand + p, kRecentTexts[p]).Help(kHelpRecentPath).InPlayback().Grayed());
  Append(m, {Sep(), Item(cmd::kQuit, "&Quit").Help(msg::kHelpQuit), End()});
}

void AddSongAndEditMenus(Entries& m) {
  Append(
      m,
      {
          Menu("&Song Configuration"),
          Item(cmd::kInstrumentsDialog, "&Instruments...")
              .Key(cmd::kInstrumentsKey, "F1")
              .Help(msg::kHelpInstruments),
          Item(cmd::kSongPropertiesDialog, "Song &Properties...")
              .Key(cmd::kSongPropertiesKey, "F2")
              .Help(msg::kHelpSongProperties),
          Item(cmd::kDefaultPanVolumeDialog, "&Default Pan/Volume...")
              .Key(cmd::kDefaultPanVolumeKey, "F3")
              .Help(msg::kHelpDefaultPanVolume),
          Sep(),
          Item(cmd::kMemoryUsageDialog, "&Memory Usage...").Help(msg::kHelpMemoryUsage),
          End(),

          Menu("&Edit"),
          Edit(cmd::kUndo, "&Undo").Key(cmd::kUndoKey, "Ctrl+Z").Grayed(),
          Edit(cmd::kRedo, "&Redo").Key(cmd::kRedoKey, "Ctrl+Y").Grayed(),
          Sep(),
          Edit(cmd::kSelectAll, "Select &All").Key(cmd::kSelectAllKey, "Ctrl+A"),
          Edit(cmd::kDeselect, "&Deselect").Key(cmd::kDeselectKey, "Ctrl+D"),
          Sep(),
          Edit(cmd::kCopyDialog, "&Copy...").Key(cmd::kCopyKey, "Ctrl+F2"),
          Edit(cmd::kBulkCopyDialog, "&Bulk Copy...").Key(cmd::kBulkCopyKey, "Ctrl+F3"),
          Sep(),
          Edit(cmd::kPanDialog, "&Pan...").Key(cmd::kPanKey, "Ctrl+F4"),
          Edit(cmd::kVolumeDialog, "&Volume...").Key(cmd::kVolumeKey, "F4"),
          Edit(cmd::kTransposeDialog, "&Transpose...").Key(cmd::kTransposeKey, "Shift+F4"),
          Sep(),
          Edit(cmd::kDeleteDialog, "&Delete...").Key(cmd::kDeleteRangeKey, "Ctrl+Del"),
          // Swapping tracks rebuilds voices: playback refuses it even while editing.
          Item(cmd::kSwapTracksDialog, "&Swap Tracks...").Key(cmd::kSwapTracksKey, "Ctrl+Shift+F4"),
          End(),
      });
}

// One Note Volume menu: `first` is its first curve item; only the second menu has keys and
// the Clear Volume Events item.
void AddVolumeMenu(Entries& m, std::string_view title, int header, std::string_view header_text,
                   int header_help, int first, bool with_keys) {
  Append(m, {Menu(title), Header(header, header_text).Help(header_help)});
  for (int i = 0; i < kFadeOutCount; ++i) {
    // Item and key advance together: i = 2 gives first + 2, "Fade Out (linear)", and in the second
    // menu key number 40241 + 2 = 40243 for Ctrl+3.
    const MenuEntry e = Edit(first + i, kFadeTexts[i]);
    m.push_back(with_keys ? e.Key(cmd::kFirstFadeOutKey + i, kCtrlDigits[i]) : e);
  }
  m.push_back(Sep());
  for (int i = 0; i < kFadeInCount; ++i) {
    // These curves follow the nine above, so i = 0 is first + 9 and i = 3 is first + 12. Their
    // keys have a block of their own, 40270 to 40273.
    const MenuEntry e = Edit(first + kFadeOutCount + i, kFadeInTexts[i]);
    m.push_back(with_keys ? e.Key(cmd::kFirstFadeInKey + i, kCtrlAltDigits[i]) : e);
  }
  // Gray placeholders fill first + 13 to first + 17. Lookup() does not look at `grayed`, so it
  // still finds these numbers as commands.
  for (int i = 0; i < kUnusedCurveCount; ++i)
    m.push_back(Edit(first + kFadeOutCount + kFadeInCount + i, kUnusedTexts[i]).Grayed());
  if (with_keys)
    Append(m, {Sep(), Edit(range_cmd::kClearVolumeEvents, "Clear Volume Events")
                          .Key(cmd::kClearVolumeEventsKey, "Ctrl+0")});
  m.push_back(End());
}

void AddOperationsMenu(Entries& m) {
  using namespace range_cmd;
  // Change Resolution is a popup nested in Operations, so the list finishes with two End()
  // entries: the first closes the popup, the second the menu.
  Append(
      m,
      {
          Menu("&Operations"),
          Header(cmd::kCurrentTrackHeader, "Current Track"),
          Edit(kCurrentPanRight, "  Pan &Right").Key(cmd::kCurrentPanRightKey, "Ctrl+Shift+R"),
          Edit(kCurrentPanLeft, "  Pan &Left").Key(cmd::kCurrentPanLeftKey, "Ctrl+Shift+L"),
          Edit(kCurrentPanInvert, "  Pan &Invert").Key(cmd::kCurrentPanInvertKey, "Ctrl+Alt+R"),
          Edit(kCurrentVolumeUp, "  Volume &Up").Key(cmd::kCurrentVolumeUpKey, "F11"),
          Edit(kCurrentVolumeDown, "  Volume &Down").Key(cmd::kCurrentVolumeDownKey, "F12"),
          Edit(kCurrentVolumeUpEighth, "  Volume &Up (12.5%)")
              .Key(cmd::kCurrentVolumeUpEighthKey, "Ctrl+Shift+F11"),
          Edit(kCurrentVolumeDownEighth, "  Volume &Down (12.5%)")
              .Key(cmd::kCurrentVolumeDownEighthKey, "Ctrl+Shift+F12"),
          Edit(kCurrentTransposeUp, "  Transpose &Up")
              .Key(cmd::kCurrentTransposeUpKey, "Ctrl+Shift+U"),
          Edit(kCurrentTransposeDown, "  Transpose &Down")
              .Key(cmd::kCurrentTransposeDownKey, "Ctrl+Shift+D"),
          Edit(kCurrentOctaveUp, "  Transpose &Up (Octave)")
              .Key(cmd::kCurrentOctaveUpKey, "Ctrl+Alt+U"),
          Edit(kCurrentOctaveDown, "  Transpose &Down (Octave)")
              .Key(cmd::kCurrentOctaveDownKey, "Ctrl+Alt+D"),
          Sep(),
          Header(cmd::kMelodyTracksHeader, "Melody Tracks"),
          Edit(kMelodyPanRight, "  Pan &Right"),
          Edit(kMelodyPanLeft, "  Pan &Left"),
          Edit(kMelodyVolumeUp, "  Volume &Up").Key(cmd::kMelodyVolumeUpKey, "Shift+F11"),
          Edit(kMelodyVolumeDown, "  Volume &Down").Key(cmd::kMelodyVolumeDownKey, "Shift+F12"),
          Edit(kMelodyTransposeUp, "  Transpose &Up")
              .Key(cmd::kMelodyTransposeUpKey, "Ctrl+Shift+H"),
          Edit(kMelodyTransposeDown, "  Transpose &Down")
              .Key(cmd::kMelodyTransposeDownKey, "Ctrl+Shift+N"),
          Sep(),
          Header(cmd::kDrumTracksHeader, "Drum Tracks"),
          Edit(kDrumsVolumeUp, "  Volume &Up").Key(cmd::kDrumsVolumeUpKey, "Ctrl+F11"),
          Edit(kDrumsVolumeDown, "  Volume &Down").Key(cmd::kDrumsVolumeDownKey, "Ctrl+F12"),
          Sep(),
          // Changing the resolution changes the tempo: playback refuses it.
          Menu("&Change Resolution"),
          Header(cmd::kResolutionNote, "Note: Will remove notes that won't fit into new resolution")
              .Help(msg::kHelpChangeResolution),
          Item(kStretchTwice, "  Increase to 2x"),
          Item(kStretchThrice, "  Increase to 3x"),
          Item(cmd::kEmptyResolutionItem, ""),
          Item(kShortenHalf, "  Reduce to 1/2x"),
          Item(kShortenThird, "  Reduce to 1/3x"),
          End(),
          End(),
      });
}

void AddPreferencesMenu(Entries& m) {
  // The headers can share a number because Lookup() ignores headers and HelpOf() returns the first
  // match, and none of them has help. A header with its own help line would need its own number.
  constexpr int kHeader = cmd::kPreferencesHeader;
  // A toggle without InPlayback() is refused while the song plays, even if it changes nothing but
  // a preference. The Memory popup closes in the middle of the list, and the items after its End()
  // belong to Preferences again.
  Append(
      m,
      {
          Menu("&Preferences"),
          Header(kHeader, "View"),
          Item(cmd::kZoomIn, "  Zoom &In")
              .Key(cmd::kZoomInKey, "F7")
              .Help(msg::kHelpZoomIn)
              .InPlayback(),
          Item(cmd::kZoomOut, "  Zoom &Out")
              .Key(cmd::kZoomOutKey, "F8")
              .Help(msg::kHelpZoomOut)
              .InPlayback(),
          Item(cmd::kExtendNoteHeads, "  Extend &Note Heads").Checks(Pref::NoteEnlarge),
          Item(cmd::kShowAllTracks, "  Show &All Tracks")
              .Key(cmd::kShowAllTracksKey, "Ctrl+F9")
              .Help(msg::kHelpShowAllTracks)
              .Checks(Pref::DrawDouble),
          Item(cmd::kSlideOverlappingNotes, "  Slide Overlapping Notes")
              .Key(cmd::kSlideOverlappingNotesKey, "Shift+F9")
              .Help(msg::kHelpSlideOverlappingNotes)
              .Checks(Pref::SlideOverlapNoteMode),
          Item(cmd::kSmoothScrolling, "  &Playback Smooth Scrolling").Checks(Pref::SmoothScroll),
          Sep(),
          Header(kHeader, "Window Dialog"),
          Item(cmd::kToggleEditToolbar, "  Toggle &Edit Toolbar")
              .Key(cmd::kToggleEditToolbarKey, "F9")
              .InPlayback(),
          Item(cmd::kConfirmUnsavedChanges, "  Confirm &Unsaved Changes").Checks(Pref::QuitMessage),
          Sep(),
          Header(kHeader, "Operations"),
          Item(cmd::kSnapToGrid, "  &Snap Selection to Beat Grid")
              .Key(cmd::kSnapToGridKey, "Ctrl+G")
              .Help(msg::kHelpSnapToGrid)
              .Checks(Pref::GridMode),
          Item(cmd::kAlwaysCurrentTrack, "  Always Select &Current Track")
              .Key(cmd::kAlwaysCurrentTrackKey, "Ctrl+T")
              .Help(msg::kHelpAlwaysCurrentTrack)
              .Checks(Pref::AlwaysCurrent),
          Item(cmd::kDragToExtend, "  &Drag Note to Extend")
              .Key(cmd::kDragToExtendKey, "Ctrl+Alt+F9")
              .Help(msg::kHelpDragToExtend)
              .Checks(Pref::DragMode),
          Item(cmd::kClickToExtend, "  &Click Note to Extend")
              .Key(cmd::kClickToExtendKey, "Ctrl+Alt+F10")
              .Help(msg::kHelpClickToExtend)
              .Checks(Pref::EnablePressNoteStretch),
          Item(cmd::kKeyboardDuringPlayback, "  Allow Keyboard During Playback(&P)")
              .Help(msg::kHelpKeyboardDuringPlayback)
              .Checks(Pref::EnablePlaying),
          // Turned off while playing, editing stops at once; turned on, it starts at the next Play.
          Item(cmd::kEditWhilePlaying, "  Edit &While Playing")
              .Checks(Pref::EditWhilePlaying)
              .InPlayback(),
          Sep(),
          Header(kHeader, "Environment"),
          Menu("  &Memory"),
          Item(cmd::kRebuildNoteMemory, "Rebuild Note &Memory").Help(msg::kHelpRebuildNoteMemory),
          Item(cmd::kStopAllNotes, "&Stop All Notes").Help(msg::kHelpStopAllNotes),
          Sep(),
          Item(cmd::kClearRecentFiles, "&Clear Recent Files").Help(msg::kHelpClearRecentFiles),
          End(),
          Item(cmd::kAutoPviFile, "  &Auto Load/Save .pvi File")
              .Help(msg::kHelpAutoPviFile)
              .Checks(Pref::Autosave),
          Item(cmd::kMetronome, "  &Metronome").Checks(Pref::Metronome),
          Item(cmd::kThemesDialog, "  &Themes..."),
          End(),
      });
}

void AddHelpMenu(Entries& m) {
  Append(m, {
                Menu("&Help"),
                Item(cmd::kHelpWindow, "&Help...")
                    .Key(cmd::kHelpWindowKey, "Ctrl+Alt+H")
                    .Help(msg::kHelpHelpWindow),
                Sep(),
                Item(cmd::kAboutDialog, "&About Zymbala").Help(msg::kHelpAbout),
                End(),
            });
}

// The order of the calls is the order of the menu bar. Each Add function must leave its groups
// closed, or the next menu would end up nested in the previous one.
Entries BuildMenuTable() {
  Entries m;
  AddFileMenu(m);
  AddSongAndEditMenus(m);
  AddVolumeMenu(m, "Note Volume (&1)", cmd::kExistingNotesHeader, "Existing Notes Only",
                msg::kHelpExistingNotes, range_cmd::kFirstCurve, false);
  AddVolumeMenu(m, "Note Volume (&2)", cmd::kAddVolumeEventsHeader, "Add Volume Events",
                msg::kHelpAddVolumeEvents, range_cmd::kFirstAddEventsCurve, true);
  // A top-level divider between the volume menus and Operations.
  m.push_back(Item(cmd::kMenuDivider, "|").Grayed());
  AddOperationsMenu(m);
  AddPreferencesMenu(m);
  AddHelpMenu(m);
  return m;
}

// The numbers in this table have to differ from those of the menu items and their keys, since
// Lookup() would otherwise return the menu item.
std::vector<KeyCommand> BuildKeyTable() {
  constexpr auto kAllowed = DuringPlayback::Allowed;
  constexpr auto kRefused = DuringPlayback::Refused;
  constexpr auto kEdits = DuringPlayback::WhenEditing;
  // Track t uses character t, so this text needs at least kTrackKeyCount characters.
  constexpr std::string_view kTrackKeys = "12345678QWERTYUI";
  std::vector<KeyCommand> k;
  for (int t = 0; t < kTrackKeyCount; ++t) {
    // Index 8 gives "Q" with 40028 + 8 = 40036 to select the track and "Shift+Q" with 40075 + 8 =
    // 40083 to mute it. The text is put together at run time, so KeyCommand has to own a string
    // where MenuEntry can view a literal.
    const std::string key(1, kTrackKeys[static_cast<size_t>(t)]);
    k.push_back({kFirstTrackCommand + t, key, kAllowed});
    k.push_back({kFirstMuteCommand + t, "Shift+" + key, kAllowed});
  }
  k.push_back({cmd::kPressLeft, "P", kEdits});
  k.push_back({cmd::kPressRight, "O", kEdits});
  k.push_back({cmd::kPlay, "Alt+Right", kRefused});
  k.push_back({cmd::kToHead, "Alt+Left", kRefused});
  k.push_back({cmd::kToHeadCtrl, "Ctrl+Left", kRefused});
  k.push_back({cmd::kEscape, "Esc", kEdits});
  k.push_back({cmd::kNumpadDecimal, "Num+.", kEdits});
  // Numpad 1 to 6 alone, with Ctrl, with Shift and with both: four commands apart. Shift is
  // taken so that it does nothing.
  for (int i = 0; i < 6; ++i) {
    const std::string digit = std::to_string(i + 1);
    // For i = 2 the base is 40148 + 4 * 2 = 40156 for Num+3, then 40157 with Shift, 40158 with
    // Ctrl and 40159 with both. The last digit ends at 40171, right before kNumpadDecimal at
    // 40172.
    const int base = cmd::kFirstKeypadMeasure + cmd::kKeypadMeasureStride * i;
    k.push_back({base, "Num+" + digit, kEdits});
    k.push_back({base + 1, "Shift+Num+" + digit, kRefused, true});
    k.push_back({base + 2, "Ctrl+Num+" + digit, kEdits});
    k.push_back({base + 3, "Ctrl+Shift+Num+" + digit, kRefused, true});
  }
  // Keypad 7, 8, 9 and plus take 40173 to 40176. kDeleteKey follows at 40177, so this run cannot
  // grow without renumbering.
  k.push_back({cmd::kFirstKeypadDuplicate, "Num+7", kEdits});
  k.push_back({cmd::kFirstKeypadDuplicate + 1, "Num+8", kEdits});
  k.push_back({cmd::kFirstKeypadDuplicate + 2, "Num+9", kEdits});
  k.push_back({cmd::kFirstKeypadDuplicate + 3, "Num++", kEdits});
  k.push_back({cmd::kDeleteKey, "Del", kEdits});
  k.push_back({cmd::kInsertKey, "Ins", kEdits});
  k.push_back({cmd::kBackspaceKey, "Backspace", kEdits});
  k.push_back({cmd::kOpenFirstRecent, "Ctrl+Shift+Home", kRefused});
  // The final true, does_nothing, stays in this table: Lookup() does not copy it into CommandInfo,
  // so a caller that needs it has to read KeyCommandTable().
  k.push_back({cmd::kSpace, "Space", kRefused, true});
  return k;
}

// The static is initialised once, even if several threads make the first call. The spans from
// MenuTable() and the item pointers from Lookup() stay valid because the vector never changes
// afterwards; adding an entry at run time could break both.
const std::vector<MenuEntry>& Menus() {
  static const std::vector<MenuEntry> table = BuildMenuTable();
  return table;
}

const std::vector<KeyCommand>& Keys() {
  static const std::vector<KeyCommand> table = BuildKeyTable();
  return table;
}

}  // namespace

std::span<const MenuEntry> MenuTable() {
  return Menus();
}
std::span<const KeyCommand> KeyCommandTable() {
  return Keys();
}

// Reports the same item for its own number and for its key's. For Save, 40016 yields command 40016
// with from_key false, and 40023 yields command 40016, number 40023 and from_key true.
std::optional<CommandInfo> Lookup(int number) {
  // An accelerator of 0 marks an item without a key, so without this check 0 would match the first
  // such item, Import MIDI.
  if (number == 0) return std::nullopt;
  for (const MenuEntry& e : Menus()) {
    if (e.kind != EntryKind::Item) continue;
    if (e.command == number || e.accelerator == number)
      return CommandInfo{e.command, number, e.accelerator == number, e.playback, &e};
  }
  // A key without an item has a single number, so command and number are equal and there is no
  // entry to point to.
  for (const KeyCommand& k : Keys())
    if (k.command == number) return CommandInfo{k.command, number, true, k.playback, nullptr};
  return std::nullopt;
}

// Turns 40023 into 40016 for Save. An unknown number comes back unchanged, so the result does not
// prove that the command exists.
int CanonicalCommand(int number) {
  const auto info = Lookup(number);
  return info ? info->command : number;
}

// False for an unknown number and also for a WhenEditing command, which the caller has to test
// with EditsDuringPlayback().
bool RunsDuringPlayback(int number) {
  const auto info = Lookup(number);
  return info && info->playback == DuringPlayback::Allowed;
}

// Tells what kind of command this is, not whether "Edit While Playing" is turned on; the caller
// has to combine the two.
bool EditsDuringPlayback(const CommandInfo& info) {
  return info.playback == DuringPlayback::WhenEditing;
}

// Accelerators are not compared, so a key's number gives kHelpNone unless it goes through
// CanonicalCommand() first. A negative result is a marker such as kHelpFileName, not a message
// number.
int HelpOf(int command) {
  if (command == 0) return kHelpNone;
  for (const MenuEntry& e : Menus())
    if ((e.kind == EntryKind::Item || e.kind == EntryKind::Header) && e.command == command)
      return e.help;
  return kHelpNone;
}

}  // namespace zym::app
