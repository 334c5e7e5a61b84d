/*
 * Checks that the command table agrees with itself and with the range operations that rely on it.
 * Most tests walk MenuTable in order, and those that care about nesting keep a depth that a Menu
 * entry raises and an End entry lowers. What they gather is compared with lists written out here,
 * so a new top-level menu, or a command that may run during playback, has to be entered in both
 * places.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/commands/command_table.h"
#include "core/range_commands.h"

namespace zym::app {
namespace {

TEST(CommandTable, EveryNumberNamesOneCommand) {
  std::map<int, int> seen;
  for (const MenuEntry& e : MenuTable()) {
    // Item numbers, nonzero accelerators and key commands share one count, so a number used in two
    // different roles shows up as 2.
    if (e.kind == EntryKind::Item) ++seen[e.command];
    if (e.accelerator) ++seen[e.accelerator];
  }
  for (const KeyCommand& k : KeyCommandTable()) ++seen[k.command];
  for (auto [number, count] : seen) EXPECT_EQ(count, 1) << number;
}

TEST(CommandTable, MenusAreBalancedAndInOrder) {
  std::vector<std::string_view> top;
  int depth = 0;
  for (const MenuEntry& e : MenuTable()) {
    // The kind is tested first, so depth rises for Menu entries alone. The comparison uses the
    // depth before the rise, which keeps nested menus out of the list.
    if (e.kind == EntryKind::Menu && depth++ == 0) top.push_back(e.text);
    if (e.kind == EntryKind::Item && depth == 0) top.push_back(e.text);
    if (e.kind == EntryKind::End) --depth;
    // Checked after each entry, because an End that comes before its Menu could still balance to 0
    // by the last one.
    ASSERT_GE(depth, 0);
  }
  EXPECT_EQ(depth, 0);
  EXPECT_EQ(top, (std::vector<std::string_view>{"&File", "&Song Configuration", "&Edit",
                                                "Note Volume (&1)", "Note Volume (&2)", "|",
                                                "&Operations", "&Preferences", "&Help"}));
}

TEST(CommandTable, BothNumbersOfACommandLookUpTheSameEntry) {
  struct Case {
    int number;
    int command;
    bool from_key;
  };
  // The first five rows after 40007 reach a command by a second number. 40028 and 40151 are their
  // own commands and still report from_key, so the flag does not merely mean that the number was
  // translated.
  for (const Case& c : {Case{40007, 40007, false},
                        {40022, 40007, true},
                        {40107, 40106, true},
                        {40241, 40211, true},
                        {40273, 40223, true},
                        {40285, 40283, true},
                        {40028, 40028, true},
                        {40151, 40151, true},
                        {1, 1, false}}) {
    const auto info = Lookup(c.number);
    // Stops the test here on a missing entry, since the next lines dereference the result.
    ASSERT_TRUE(info) << c.number;
    EXPECT_EQ(info->command, c.command) << c.number;
    EXPECT_EQ(info->from_key, c.from_key) << c.number;
    EXPECT_EQ(CanonicalCommand(c.number), c.command);
  }
  EXPECT_FALSE(Lookup(40256));  // the Preferences headers are never chosen
  EXPECT_FALSE(Lookup(12345));
}

TEST(CommandTable, OnlyTracksMutesToolbarRecentAndZoomRunDuringPlayback) {
  std::set<int> allowed;
  // Each track has two allowed numbers, t above 40028 and t above 40075.
  for (int t = 0; t < kTrackKeyCount; ++t) allowed.insert({40028 + t, 40075 + t});
  for (int p = 0; p < 10; ++p) allowed.insert(40124 + p);
  allowed.insert({40104, 40105, 40282, 40283, 40284, 40285});
  allowed.insert(40294);  // Edit While Playing can be turned off while playing
  for (const MenuEntry& e : MenuTable()) {
    if (e.kind != EntryKind::Item) continue;
    EXPECT_EQ(RunsDuringPlayback(e.command), allowed.count(e.command) == 1) << e.command;
    if (e.accelerator) {
      // An accelerator is looked up in the set by its item's command, so both numbers of an item
      // must get the same answer.
      EXPECT_EQ(RunsDuringPlayback(e.accelerator), allowed.count(e.command) == 1);
    }
  }
  for (const KeyCommand& k : KeyCommandTable())
    EXPECT_EQ(RunsDuringPlayback(k.command), allowed.count(k.command) == 1) << k.command;
  // The ten recent numbers run from 40124 to 40133, so 40137 lies outside them.
  EXPECT_FALSE(RunsDuringPlayback(40137));  // Ctrl+Shift+Home is not a recent item
  EXPECT_FALSE(RunsDuringPlayback(40008));
}

TEST(CommandTable, KeysAndHelpOfSomeItems) {
  // Dereferences the lookup without a check, so each number passed in must be in the table.
  const auto item = [](int command) { return *Lookup(command)->item; };
  EXPECT_EQ(item(40006).key, "Ctrl+Shift+S");
  EXPECT_EQ(item(40006).help, 81);
  EXPECT_EQ(item(40016).help, kHelpFileName);
  EXPECT_EQ(item(40130).help, kHelpRecentPath);
  EXPECT_EQ(item(40213).text, "  (&3) Fade Out (linear)");
  EXPECT_EQ(item(40213).key, "Ctrl+3");
  EXPECT_TRUE(item(40106).grayed);
  EXPECT_TRUE(item(40228).grayed);
  EXPECT_EQ(item(40121).checks, Pref::DrawDouble);
  EXPECT_EQ(item(40257).playback, DuringPlayback::Refused);
  EXPECT_EQ(item(40014).playback, DuringPlayback::WhenEditing);
  EXPECT_EQ(HelpOf(40265), 78);
  EXPECT_EQ(HelpOf(40011), kHelpNone);
}

// The range operations keep only their calls; text, key and menu place come from the table.
TEST(CommandTable, RangeOperationsAreTheTablesOperationsAndVolumeItems) {
  std::set<int> rows;
  for (const RangeCommand& row : RangeCommands()) rows.insert(row.command);
  for (const ResolutionCommand& row : ResolutionCommands()) rows.insert(row.command);
  // The active items of the two Note Volume menus and of Operations, with its popup.
  std::set<int> items;
  int depth = 0;
  bool range_menu = false;
  for (const MenuEntry& e : MenuTable()) {
    // Decided only when a top-level menu opens. A popup inside it finds depth at 1 or more and
    // leaves range_menu alone, so the popup's items count with the menu around it.
    if (e.kind == EntryKind::Menu && depth++ == 0)
      range_menu = e.text.starts_with("Note Volume") || e.text == "&Operations";
    if (e.kind == EntryKind::End) --depth;
    if (e.kind == EntryKind::Item && range_menu && !e.grayed && !e.text.empty())
      items.insert(e.command);
  }
  // Equal sets fail both ways: for a menu item without an operation row and for a row without an
  // active item.
  EXPECT_EQ(items, rows);

  const auto invert = Lookup(40267);  // Ctrl+Alt+R reaches the row of its item
  ASSERT_TRUE(invert);
  EXPECT_EQ(invert->command, range_cmd::kCurrentPanInvert);
  EXPECT_EQ(invert->item->text, "  Pan &Invert");
  EXPECT_EQ(invert->item->key, "Ctrl+Alt+R");
  EXPECT_EQ(FindRangeCommand(invert->command)->amount, 254);
  // An alternative number must first go through CanonicalCommand, as the rows are searched by the
  // item's own command number.
  EXPECT_EQ(FindRangeCommand(CanonicalCommand(40069)),
            FindRangeCommand(range_cmd::kMelodyVolumeDown));
  EXPECT_EQ(FindRangeCommand(CanonicalCommand(40243))->kind, 84 + 3);
  EXPECT_EQ(FindRangeCommand(CanonicalCommand(40272))->kind, 84 + 12);
  EXPECT_EQ(FindRangeCommand(CanonicalCommand(40240))->kind, 104);
}

}  // namespace
}  // namespace zym::app
