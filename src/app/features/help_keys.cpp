/*
 * Writes the menus as plain text by walking the command table once, from first entry to last. The
 * walk keeps a depth that Menu entries raise and End entries lower, and the depth of the header
 * whose group is open; together they give each line its indent. Titles are cleaned of their menu
 * markup, then put on a line with the key and a note at fixed columns. Notes are looked up by
 * command, and the suffixes of top-level menus by their cleaned title.
 */
#include "app/features/help_keys.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "app/commands/command_ids.h"
#include "app/commands/command_table.h"
#include "core/range_commands.h"

namespace zym::app {

namespace {

// Columns count characters from 0, so the layout needs a font of fixed width.
constexpr size_t kKeyColumn = 38;   // where a key starts
// Five past the key column: a key of two characters, such as F7, and a gap of three end exactly
// here.
constexpr size_t kNoteColumn = 43;  // where a note starts when the key is short or absent

// Notes that say what an item does where its name does not; "\n" continues at the note
// column.
struct Note {
  // Compared with the command of a table entry; an entry without a match is listed without a note.
  int command;
  std::string_view text;
};
// The "see 14" in these notes points to a section number of the help text and has to follow when
// the sections are renumbered. A line break inside a note is placed by hand, as nothing here wraps
// long text.
constexpr Note kNotes[] = {
    {cmd::kImportMidi, "a Standard MIDI File as a new, untitled song"},
    {cmd::kExportAudio, "WAV, FLAC, Ogg, Opus or MP3, or one file a track"},
    {cmd::kInstrumentsDialog,
     "the waveform or drum of each track, with its\nfrequency offset; try them before you "
     "choose"},
    {cmd::kSongPropertiesDialog,
     "wait and BPM, loop range, beat grid, and each\nmelody track's frequency and pipi mode "
     "(short\nnotes that do not loop)"},
    {cmd::kDefaultPanVolumeDialog, "the pan and volume new notes take, per track"},
    {cmd::kMemoryUsageDialog, "the used and free records of every track"},
    {cmd::kCopyDialog, "copy a range to another track or place"},
    {cmd::kBulkCopyDialog, "copy a range of several tracks at once"},
    {cmd::kPanDialog, "move the pan of a range up or down"},
    {cmd::kVolumeDialog, "change the volume of a range"},
    {cmd::kTransposeDialog, "move the keys of a range"},
    {cmd::kDeleteDialog, "delete a range of measures"},
    {range_cmd::kFirstCurve + 5, "back to the track's default volume"},
    {range_cmd::kFirstAddEventsCurve + 5, "back to the track's default volume"},
    {cmd::kResolutionNote, "(reducing removes the notes that do not fit the new grid)"},
    {cmd::kExtendNoteHeads, "notes drawn with wider heads"},
    {cmd::kShowAllTracks, "the other group shown dimmed"},
    {cmd::kSlideOverlappingNotes, "overlapping notes drawn a dot apart"},
    {cmd::kConfirmUnsavedChanges, "ask before an unsaved song is replaced"},
    {cmd::kEditWhilePlaying, "the loop plays on while you edit it"},
    {cmd::kAutoPviFile, "keep each song's default pan and volume in a\n.pvi file beside it"},
    {cmd::kMetronome, "clicks on every beat while the song plays"},
    {cmd::kThemesDialog, "choose the pictures of the score (see 14)"},
    {cmd::kHelpWindow, "this window"},
};
// What a top-level menu works on, after its title.
struct MenuNote {
  // Compared with the whole title after Plain, so it is spelled without "&". A renamed menu loses
  // its suffix without any error.
  std::string_view title;
  // Appended directly to the title, so it brings its own colon or space.
  std::string_view suffix;
};
constexpr MenuNote kMenuNotes[] = {
    {"Note Volume (1)", ": shapes the volume of the notes already in the selection"},
    {"Note Volume (2)", ": the same, and adds volume events along each note"},
    {"Operations", " (on the selection; without one, from the start to the loop end)"},
};
// The Preferences items that are built beside the table.
constexpr std::string_view kPreferencesExtra =
    "  MIDI Input                               None, Automatic or a named port (see 16)\n"
    "  Step Input                               the piano keys write notes (see 16)\n";

// The first match wins; an empty view means no note, which MenuKeysHelp also uses to tell a group
// header from a warning.
std::string_view NoteOf(int command) {
  for (const Note& n : kNotes)
    if (n.command == command) return n.text;
  return {};
}

// The menu text as a reader sees it: no "&", no "(&X)" mnemonic, no leading "(&1) " digit.
std::string Plain(std::string_view text) {
  std::string s;
  for (size_t i = 0; i < text.size(); ++i) {
    // The length test comes first so that the three characters after i can be read. The cast is
    // needed because std::isalpha is undefined for negative char values.
    const bool mnemonic = i + 3 < text.size() && text[i] == '(' && text[i + 1] == '&' &&
                          std::isalpha(static_cast<unsigned char>(text[i + 2])) &&
                          text[i + 3] == ')';
    // The blanks before the mnemonic go with it: "Open (&O)..." becomes "Open...", not "Open ...".
    if (mnemonic) {
      while (!s.empty() && s.back() == ' ') s.pop_back();
      // Three here and one from the loop pass all four characters of "(&X)".
      i += 3;
    } else if (text[i] != '&') {
      s += text[i];
    }
  }
  // For a text of blanks alone the search gives npos, which min turns into the full length, so the
  // result is empty.
  s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
  // The "&" is already gone here: "(&1) Soft" has become "(1) Soft" and now loses its first four
  // characters. The length test keeps a text that would have nothing left after the digit.
  if (s.size() > 4 && s[0] == '(' && std::isdigit(static_cast<unsigned char>(s[1])) &&
      s[2] == ')' && s[3] == ' ')
    s.erase(0, 4);
  return s;
}

// Only adds blanks; a line already at or past the column is left unchanged, never cut.
void PadTo(std::string& line, size_t column) {
  if (line.size() < column) line.append(column - line.size(), ' ');
}

// Writes one entry as one or more finished lines. An empty key or note leaves out its column, and
// with both empty the head stands alone without trailing blanks.
void AddLine(std::string& out, const std::string& head, std::string_view key,
             std::string_view note) {
  std::string line = head;
  if (!key.empty()) {
    PadTo(line, kKeyColumn);
    line += key;
  }
  if (!note.empty()) {
    // A long key pushes its note to the right to keep a gap of three. A key of 12 characters ends
    // at 38 + 12 = 50, so the note starts at 53, while its continuation lines still start at 43.
    PadTo(line, key.empty() ? kNoteColumn : std::max(kNoteColumn, line.size() + 3));
    // Each turn finishes one line and cuts it off the note together with its line break. The last
    // piece has no break and is added after the loop.
    for (size_t nl = note.find('\n'); nl != std::string_view::npos; nl = note.find('\n')) {
      line += note.substr(0, nl);
      out += line + '\n';
      line.assign(kNoteColumn, ' ');
      note.remove_prefix(nl + 1);
    }
    line += note;
  }
  out += line + '\n';
}

}  // namespace

std::string MenuKeysHelp() {
  std::string out;
  // Still needed at the End entry, which is where the Preferences menu gets its extra lines.
  std::string top;  // the open top-level menu
  // The number of menus open around the entry: 0 for a top-level title, 1 for its items. Each Menu
  // entry in the table needs its End, or all later indents are off.
  int depth = 0;
  // -1 means that no header's group is open.
  int header_depth = -1;  // a header's items, popups included, are indented below it
  for (const MenuEntry& e : MenuTable()) {
    // A separator closes the group only at the header's own level; one inside a popup of the group
    // leaves it open.
    if (e.kind == EntryKind::Separator && depth == header_depth) header_depth = -1;
    // The depth has not been lowered yet, so this compares the level of the items in the menu that
    // is ending.
    if (e.kind == EntryKind::End && depth == header_depth) header_depth = -1;
    // A new header ends the group before it, whatever its level, so groups do not nest.
    if (e.kind == EntryKind::Header) header_depth = -1;
    // Worked out before this entry can open a group itself, so a header is not indented under
    // itself. With a header at depth 1, the header gets 2 blanks, its items 2 * (1 + 1) = 4, and
    // the items of a popup in the group 2 * (2 + 1) = 6.
    const int extra = header_depth >= 0 && depth >= header_depth ? 1 : 0;
    const std::string indent(static_cast<size_t>(2 * (depth + extra)), ' ');
    const std::string text = Plain(e.text);
    // A header that has a note is a warning, not the title of a group, so the items after it keep
    // their indent.
    if (e.kind == EntryKind::Header && NoteOf(e.command).empty()) header_depth = depth;
    switch (e.kind) {
      case EntryKind::Menu:
        // The old depth decides between popup and top-level menu, and the level is entered in both
        // cases. The popup's title keeps the outer indent, which was made above.
        if (depth++ > 0) {
          AddLine(out, indent + text, {}, {});
          break;
        }
        top = text;
        // A blank line between menus, but none before the first.
        if (!out.empty()) out += '\n';
        out += text;
        for (const MenuNote& n : kMenuNotes)
          if (n.title == text) out += n.suffix;
        out += '\n';
        break;
      case EntryKind::End:
        // The decrement stands first in the condition so that it runs for every End. The extra
        // lines follow when the outermost menu closes, which puts them after the last item of
        // Preferences.
        if (--depth == 0 && top == "Preferences") out += kPreferencesExtra;
        break;
      case EntryKind::Header:
        // One line stands for the whole list of recent files, whose own entries are skipped under
        // Item.
        if (e.command == cmd::kRecentFilesHeader)
          AddLine(out, indent + text + " 1 ... 0", {}, "the first one: Ctrl+Shift+Home");
        else if (NoteOf(e.command).empty())
          AddLine(out, indent + text, {}, {});
        else  // a warning written as a header: its note says it in fewer words
          AddLine(out, indent + std::string(NoteOf(e.command)), {}, {});
        break;
      case EntryKind::Item:
        // The recent files have their one line; dividers and unused items none.
        if (e.help == kHelpRecentPath || text.empty() || text == "|" || text == "(none)") break;
        // The key is taken from the table as it stands, and an empty one leaves the key column
        // out.
        AddLine(out, indent + text, e.key, NoteOf(e.command));
        break;
      case EntryKind::Separator:
        break;
    }
  }
  return out;
}

}  // namespace zym::app
