// The command table and the features' registrations agree: every row a handler, every
// handler a row.
#include <set>

#include "app/commands/command_table.h"
#include "editor_fixture.h"

namespace zym::app::test {
namespace {

// The rows that are taken only so that their key or item does nothing.
bool DoesNothing(int command) {
  const auto info = Lookup(command);
  if (!info || info->item) return false;
  for (const KeyCommand& k : KeyCommandTable())
    if (k.command == command) return k.does_nothing;
  return false;
}

TEST_F(EditorTest, EveryTableRowHasAHandlerAndEveryHandlerARow) {
  StartWithSilentSink();
  const CommandDispatch& commands = editor->Commands();
  std::set<int> rows;
  for (const MenuEntry& e : MenuTable())
    if (e.kind == EntryKind::Item && !e.text.empty() && e.text != "|") rows.insert(e.command);
  for (const KeyCommand& k : KeyCommandTable())
    if (!DoesNothing(k.command)) rows.insert(k.command);
  for (int command : rows) {
    const auto info = Lookup(command);
    if (info && info->item && info->item->grayed && info->item->text.ends_with("(none)")) continue;
    EXPECT_TRUE(commands.Has(command)) << command;
  }
  // Every number a handler answers is a row of the table under its own number.
  for (int number = 1; number < 65536; ++number) {
    if (!commands.Has(number)) continue;
    const auto info = Lookup(number);
    ASSERT_TRUE(info) << number << " has a handler but no row";
    EXPECT_EQ(info->command, number) << "registered under a key's number";
  }
}

}  // namespace
}  // namespace zym::app::test
