#include "app/commands/command_table.h"

#include <array>
#include <string>
#include <vector>

#include "app/commands/command_ids.h"
#include "core/range_commands.h"

namespace zym::app {

namespace {

using F = Feature;

constexpr MenuEntry Entry(EntryKind kind, int command, std::string_view text,
                          Feature feature = F::Shell) {
  MenuEntry e;
  e.kind = kind;
  e.command = command;
  e.text = text;
  e.feature = feature;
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
constexpr MenuEntry Header(int command, std::string_view text) {
  return Entry(EntryKind::Header, command, text);
}
constexpr MenuEntry Item(int command, std::string_view text, Feature feature = F::Shell) {
  return Entry(EntryKind::Item, command, text, feature);
}

constexpr std::string_view kFadeTexts[] = {
    "  (&1) Fade Out (very slow)", "  (&2) Fade Out (slow)",          "  (&3) Fade Out (linear)",
    "  (&4) Fade Out (fast)",      "  (&5) Fade Out (very fast)",     "  (&6) Default Value",
    "  (&7) Fade Out (s-curve)",   "  (&8) Fade Out (small, at end)", "  (&9) Tremolo Decay",
};
constexpr std::string_view kFadeInTexts[] = {"  (&1) Random", "  (&2) Fade From Start to End",
                                             "  (&3) Fade In (slow)", "  (&4) Fade In (linear)"};
constexpr std::string_view kUnusedTexts[] = {"  (&5) (none)", "  (&6) (none)", "  (&7) (none)",
                                             "  (&8) (none)", "  (&9) (none)"};
constexpr std::string_view kCtrlDigits[] = {"Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4", "Ctrl+5",
                                            "Ctrl+6", "Ctrl+7", "Ctrl+8", "Ctrl+9"};
constexpr std::string_view kCtrlAltDigits[] = {"Ctrl+Alt+0", "Ctrl+Alt+1", "Ctrl+Alt+2",
                                               "Ctrl+Alt+3"};
constexpr std::string_view kRecentTexts[] = {"  1", "  2", "  3", "  4", "  5",
                                             "  6", "  7", "  8", "  9", "  0"};

// One Note Volume menu: `first` is its first curve item; only the second menu has keys and
// the Clear Volume Events item.
std::vector<MenuEntry> VolumeMenu(std::string_view title, int header, std::string_view header_text,
                                  int header_help, int first, bool with_keys) {
  std::vector<MenuEntry> m{Menu(title), Header(header, header_text).Help(header_help)};
  for (int i = 0; i < 9; ++i) {
    MenuEntry e = Item(first + i, kFadeTexts[i], F::VolumeCurves);
    m.push_back(with_keys ? e.Key(40241 + i, kCtrlDigits[i]) : e);
  }
  m.push_back(Sep());
  for (int i = 0; i < 4; ++i) {
    MenuEntry e = Item(first + 9 + i, kFadeInTexts[i], F::VolumeCurves);
    m.push_back(with_keys ? e.Key(40270 + i, kCtrlAltDigits[i]) : e);
  }
  for (int i = 0; i < 5; ++i)
    m.push_back(Item(first + 13 + i, kUnusedTexts[i], F::VolumeCurves).Grayed());
  if (with_keys) {
    m.push_back(Sep());
    m.push_back(Item(range_cmd::kClearVolumeEvents, "Clear Volume Events", F::VolumeCurves)
                    .Key(40240, "Ctrl+0"));
  }
  m.push_back(End());
  return m;
}

std::vector<MenuEntry> BuildMenuTable() {
  std::vector<MenuEntry> m = {
      Menu("&File"),
      Item(cmd::kNew, "&New", F::SongFiles).Key(40266, "Ctrl+Alt+I"),
      Item(cmd::kOpen, "&Open...", F::SongFiles).Key(40022, "Ctrl+O"),
      Item(cmd::kImportMidi, "&Import MIDI...", F::MidiImport),
      Sep(),
      Item(cmd::kSave, "&Save", F::SongFiles).Key(40023, "Ctrl+S").Help(kHelpFileName),
      Item(cmd::kSaveAs, "Save &As...", F::SongFiles).Key(40024, "Ctrl+Shift+S").Help(81),
      Sep(),
      Header(40262, "Export"),
      Item(cmd::kExportMidi, "  MIDI File (*.mid) (&M)...", F::MidiExport)
          .Key(40264, "Ctrl+Alt+M")
          .Help(79),
      Item(cmd::kExportAudio, "  Audio File (&U)...", F::AudioExport),
      Sep(),
      Header(40135, "Recent Files"),
  };
  for (int p = 0; p < 10; ++p)
    m.push_back(
        Item(40124 + p, kRecentTexts[p], F::SongFiles).Help(kHelpRecentPath).InPlayback().Grayed());
  const MenuEntry rest_of_file[] = {Sep(), Item(cmd::kQuit, "&Quit").Help(82), End()};
  m.insert(m.end(), std::begin(rest_of_file), std::end(rest_of_file));

  const MenuEntry song_and_edit[] = {
      Menu("&Song Configuration"),
      Item(cmd::kInstrumentsDialog, "&Instruments...", F::Instruments)
          .Key(cmd::kInstrumentsKey, "F1")
          .Help(83),
      Item(cmd::kSongPropertiesDialog, "Song &Properties...", F::SongProperties)
          .Key(cmd::kSongPropertiesKey, "F2")
          .Help(84),
      Item(cmd::kDefaultPanVolumeDialog, "&Default Pan/Volume...", F::DefaultPanVolume)
          .Key(cmd::kDefaultPanVolumeKey, "F3")
          .Help(85),
      Sep(),
      Item(cmd::kMemoryUsageDialog, "&Memory Usage...", F::MemoryUsage).Help(88),
      End(),

      Menu("&Edit"),
      Item(cmd::kUndo, "&Undo", F::History).Key(40107, "Ctrl+Z").Grayed(),
      Item(cmd::kRedo, "&Redo", F::History).Key(40109, "Ctrl+Y").Grayed(),
      Sep(),
      Item(cmd::kSelectAll, "Select &All", F::Selection).Key(40112, "Ctrl+A"),
      Item(cmd::kDeselect, "&Deselect", F::Selection).Key(40113, "Ctrl+D"),
      Sep(),
      Item(cmd::kCopyDialog, "&Copy...", F::RangeDialogs).Key(40047, "Ctrl+F2"),
      Item(cmd::kBulkCopyDialog, "&Bulk Copy...", F::RangeDialogs).Key(40048, "Ctrl+F3"),
      Sep(),
      Item(cmd::kPanDialog, "&Pan...", F::RangeDialogs).Key(40073, "Ctrl+F4"),
      Item(cmd::kVolumeDialog, "&Volume...", F::RangeDialogs).Key(40072, "F4"),
      Item(cmd::kTransposeDialog, "&Transpose...", F::RangeDialogs).Key(40074, "Shift+F4"),
      Sep(),
      Item(cmd::kDeleteDialog, "&Delete...", F::RangeDialogs).Key(40046, "Ctrl+Del"),
      Item(cmd::kSwapTracksDialog, "&Swap Tracks...", F::RangeDialogs).Key(40260, "Ctrl+Shift+F4"),
      End(),
  };
  m.insert(m.end(), std::begin(song_and_edit), std::end(song_and_edit));

  for (const MenuEntry& e : VolumeMenu("Note Volume (&1)", 40190, "Existing Notes Only", 86,
                                       range_cmd::kFirstCurve, false))
    m.push_back(e);
  for (const MenuEntry& e : VolumeMenu("Note Volume (&2)", 40210, "Add Volume Events", 87,
                                       range_cmd::kFirstAddEventsCurve, true))
    m.push_back(e);
  // A top-level divider between the volume menus and Operations.
  m.push_back(Item(40254, "|").Grayed());

  constexpr F ops = F::RangeOperations;
  const MenuEntry operations[] = {
      Menu("&Operations"),
      Header(40145, "Current Track"),
      Item(range_cmd::kCurrentPanRight, "  Pan &Right", ops).Key(40096, "Ctrl+Shift+R"),
      Item(range_cmd::kCurrentPanLeft, "  Pan &Left", ops).Key(40095, "Ctrl+Shift+L"),
      Item(range_cmd::kCurrentPanInvert, "  Pan &Invert", ops).Key(40267, "Ctrl+Alt+R"),
      Item(range_cmd::kCurrentVolumeUp, "  Volume &Up", ops).Key(40066, "F11"),
      Item(range_cmd::kCurrentVolumeDown, "  Volume &Down", ops).Key(40067, "F12"),
      Item(range_cmd::kCurrentVolumeUpEighth, "  Volume &Up (12.5%)", ops)
          .Key(40183, "Ctrl+Shift+F11"),
      Item(range_cmd::kCurrentVolumeDownEighth, "  Volume &Down (12.5%)", ops)
          .Key(40184, "Ctrl+Shift+F12"),
      Item(range_cmd::kCurrentTransposeUp, "  Transpose &Up", ops).Key(40097, "Ctrl+Shift+U"),
      Item(range_cmd::kCurrentTransposeDown, "  Transpose &Down", ops).Key(40098, "Ctrl+Shift+D"),
      Item(range_cmd::kCurrentOctaveUp, "  Transpose &Up (Octave)", ops).Key(40186, "Ctrl+Alt+U"),
      Item(range_cmd::kCurrentOctaveDown, "  Transpose &Down (Octave)", ops)
          .Key(40185, "Ctrl+Alt+D"),
      Sep(),
      Header(40146, "Melody Tracks"),
      Item(range_cmd::kMelodyPanRight, "  Pan &Right", ops),
      Item(range_cmd::kMelodyPanLeft, "  Pan &Left", ops),
      Item(range_cmd::kMelodyVolumeUp, "  Volume &Up", ops).Key(40068, "Shift+F11"),
      Item(range_cmd::kMelodyVolumeDown, "  Volume &Down", ops).Key(40069, "Shift+F12"),
      Item(range_cmd::kMelodyTransposeUp, "  Transpose &Up", ops).Key(40141, "Ctrl+Shift+H"),
      Item(range_cmd::kMelodyTransposeDown, "  Transpose &Down", ops).Key(40142, "Ctrl+Shift+N"),
      Sep(),
      Header(40147, "Drum Tracks"),
      Item(range_cmd::kDrumsVolumeUp, "  Volume &Up", ops).Key(40070, "Ctrl+F11"),
      Item(range_cmd::kDrumsVolumeDown, "  Volume &Down", ops).Key(40071, "Ctrl+F12"),
      Sep(),
      Menu("&Change Resolution"),
      Header(40265, "Note: Will remove notes that won't fit into new resolution").Help(78),
      Item(range_cmd::kStretchTwice, "  Increase to 2x", ops),
      Item(range_cmd::kStretchThrice, "  Increase to 3x", ops),
      Item(1, ""),  // an empty item that does nothing
      Item(range_cmd::kShortenHalf, "  Reduce to 1/2x", ops),
      Item(range_cmd::kShortenThird, "  Reduce to 1/3x", ops),
      End(),
      End(),

      Menu("&Preferences"),
      Header(40256, "View"),
      Item(cmd::kZoomIn, "  Zoom &In", F::ScoreView).Key(40284, "F7").Help(91).InPlayback(),
      Item(cmd::kZoomOut, "  Zoom &Out", F::ScoreView).Key(40285, "F8").Help(92).InPlayback(),
      Item(40286, "  Extend &Note Heads").Checks(Pref::NoteEnlarge),
      Item(40121, "  Show &All Tracks").Key(40122, "Ctrl+F9").Help(89).Checks(Pref::DrawDouble),
      Item(40251, "  Slide Overlapping Notes")
          .Key(40280, "Shift+F9")
          .Help(90)
          .Checks(Pref::SlideOverlapNoteMode),
      Item(40291, "  &Playback Smooth Scrolling").Checks(Pref::SmoothScroll),
      Sep(),
      Header(40256, "Window Dialog"),
      Item(cmd::kToggleEditToolbar, "  Toggle &Edit Toolbar", F::EditToolbar)
          .Key(40105, "F9")
          .InPlayback(),
      Item(40144, "  Confirm &Unsaved Changes").Checks(Pref::QuitMessage),
      Sep(),
      Header(40256, "Operations"),
      Item(40114, "  &Snap Selection to Beat Grid")
          .Key(40115, "Ctrl+G")
          .Help(94)
          .Checks(Pref::GridMode),
      Item(40118, "  Always Select &Current Track")
          .Key(40119, "Ctrl+T")
          .Help(95)
          .Checks(Pref::AlwaysCurrent),
      Item(40139, "  &Drag Note to Extend")
          .Key(40140, "Ctrl+Alt+F9")
          .Help(96)
          .Checks(Pref::DragMode),
      Item(40287, "  &Click Note to Extend")
          .Key(40288, "Ctrl+Alt+F10")
          .Help(93)
          .Checks(Pref::EnablePressNoteStretch),
      Item(40143, "  Allow Keyboard During Playback(&P)").Help(97).Checks(Pref::EnablePlaying),
      // Turned off while playing, editing stops at once; turned on, it starts at the next Play.
      Item(cmd::kEditWhilePlaying, "  Edit &While Playing")
          .Checks(Pref::EditWhilePlaying)
          .InPlayback(),
      Sep(),
      Header(40256, "Environment"),
      Menu("  &Memory"),
      Item(cmd::kRebuildNoteMemory, "Rebuild Note &Memory", F::NoteMemory).Help(98),
      Item(cmd::kStopAllNotes, "&Stop All Notes", F::SoundEngine).Help(99),
      Sep(),
      Item(cmd::kClearRecentFiles, "&Clear Recent Files").Help(100),
      End(),
      Item(40255, "  &Auto Load/Save .pvi File").Help(101).Checks(Pref::Autosave),
      Item(40289, "  &Metronome").Checks(Pref::Metronome),
      Item(cmd::kThemesDialog, "  &Themes...", F::Themes),
      End(),

      Menu("&Help"),
      Item(cmd::kHelpWindow, "&Help...", F::Help).Key(cmd::kHelpWindowKey, "Ctrl+Alt+H").Help(102),
      Sep(),
      Item(cmd::kAboutDialog, "&About Zymbala", F::About).Help(103),
      End(),
  };
  m.insert(m.end(), std::begin(operations), std::end(operations));
  return m;
}

std::vector<KeyCommand> BuildKeyTable() {
  constexpr auto kAllowed = DuringPlayback::Allowed;
  constexpr auto kRefused = DuringPlayback::Refused;
  constexpr std::string_view kTrackKeys = "12345678QWERTYUI";
  std::vector<KeyCommand> k;
  for (int t = 0; t < kTrackKeyCount; ++t) {
    const std::string key(1, kTrackKeys[static_cast<size_t>(t)]);
    k.push_back({kFirstTrackCommand + t, key, F::TrackBar, kAllowed});
    k.push_back({kFirstMuteCommand + t, "Shift+" + key, F::TrackBar, kAllowed});
  }
  k.push_back({cmd::kPressLeft, "P", F::MouseEditing, kRefused});
  k.push_back({cmd::kPressRight, "O", F::MouseEditing, kRefused});
  k.push_back({cmd::kPlay, "Alt+Right", F::PlayerBar, kRefused});
  k.push_back({cmd::kToHead, "Alt+Left", F::PlayerBar, kRefused});
  k.push_back({cmd::kToHeadCtrl, "Ctrl+Left", F::PlayerBar, kRefused});
  k.push_back({cmd::kEscape, "Esc", F::Selection, kRefused});
  k.push_back({cmd::kNumpadDecimal, "Num+.", F::Selection, kRefused});
  // Numpad 1 to 6 alone, with Ctrl, with Shift and with both: four commands apart.
  for (int i = 0; i < 6; ++i) {
    const std::string digit = std::to_string(i + 1);
    const int base = cmd::kFirstKeypadMeasure + cmd::kKeypadMeasureStride * i;
    k.push_back({base, "Num+" + digit, F::EditToolbar, kRefused});
    k.push_back({base + 1, "Shift+Num+" + digit, F::Shell, kRefused});
    k.push_back({base + 2, "Ctrl+Num+" + digit, F::EditToolbar, kRefused});
    k.push_back({base + 3, "Ctrl+Shift+Num+" + digit, F::Shell, kRefused});
  }
  k.push_back({cmd::kFirstKeypadDuplicate, "Num+7", F::EditToolbar, kRefused});
  k.push_back({cmd::kFirstKeypadDuplicate + 1, "Num+8", F::EditToolbar, kRefused});
  k.push_back({cmd::kFirstKeypadDuplicate + 2, "Num+9", F::EditToolbar, kRefused});
  k.push_back({cmd::kFirstKeypadDuplicate + 3, "Num++", F::EditToolbar, kRefused});
  k.push_back({cmd::kDeleteKey, "Del", F::EditToolbar, kRefused});
  k.push_back({cmd::kInsertKey, "Ins", F::EditToolbar, kRefused});
  k.push_back({cmd::kBackspaceKey, "Backspace", F::EditToolbar, kRefused});
  k.push_back({cmd::kOpenFirstRecent, "Ctrl+Shift+Home", F::SongFiles, kRefused});
  k.push_back({cmd::kSpace, "Space", F::Shell, kRefused});  // taken so that it does nothing
  return k;
}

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

std::optional<CommandInfo> Lookup(int number) {
  if (number == 0) return std::nullopt;
  for (const MenuEntry& e : Menus()) {
    if (e.kind != EntryKind::Item) continue;
    if (e.command == number || e.accelerator == number)
      return CommandInfo{e.command, number, e.accelerator == number, e.feature, e.playback, &e};
  }
  for (const KeyCommand& k : Keys())
    if (k.command == number)
      return CommandInfo{k.command, number, true, k.feature, k.playback, nullptr};
  return std::nullopt;
}

int CanonicalCommand(int number) {
  const auto info = Lookup(number);
  return info ? info->command : number;
}

bool RunsDuringPlayback(int number) {
  const auto info = Lookup(number);
  return info && info->playback == DuringPlayback::Allowed;
}

bool EditsDuringPlayback(const CommandInfo& info) {
  if (info.command == cmd::kSwapTracksDialog) return false;
  if (info.command >= range_cmd::kStretchTwice && info.command <= range_cmd::kShortenThird)
    return false;
  switch (info.feature) {
    case Feature::History:
    case Feature::Selection:
    case Feature::RangeDialogs:
    case Feature::VolumeCurves:
    case Feature::RangeOperations:
    case Feature::EditToolbar:
    case Feature::MouseEditing:
      return true;
    default:
      return false;
  }
}

int HelpOf(int command) {
  if (command == 0) return kHelpNone;
  for (const MenuEntry& e : Menus())
    if ((e.kind == EntryKind::Item || e.kind == EntryKind::Header) && e.command == command)
      return e.help;
  return kHelpNone;
}

}  // namespace zym::app
