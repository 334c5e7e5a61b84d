// The help text's list of the menus, written from the command table.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/command_table.h"
#include "app/features/help_keys.h"
#include "app/features/help_text.h"

namespace zym::app {
namespace {

// A newline at the very end of the text adds no empty last line, since getline stops there.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The first word of an item's text as the list writes it: no "&", no leading "(&1) ".
std::string FirstWord(std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != '&') s += c;
  // A text of nothing but spaces gives npos here, and the erase then empties the string.
  s.erase(0, s.find_first_not_of(' '));
  // "(&1) Name" is "(1) Name" by now; its first space is at 3, so four characters go and "Name"
  // stays.
  if (s.starts_with("(")) s.erase(0, s.find(' ') + 1);
  return s.substr(0, s.find(' '));
}

TEST(HelpKeys, EveryKeyOfTheTableStandsInItsColumnBesideItsItem) {
  const std::vector<std::string> lines = Lines(MenuKeysHelp());
  for (const MenuEntry& e : MenuTable()) {
    if (e.kind != EntryKind::Item || e.key.empty()) continue;
    const std::string word = FirstWord(e.text);
    const bool listed = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      // The size check comes first because compare throws when its start lies past the end of the
      // line. The key must begin exactly at column 38, while the item's word must begin left of
      // it; a word not found gives npos, which fails the same test.
      return line.size() > 38 && line.compare(38, e.key.size(), e.key) == 0 && line.find(word) < 38;
    });
    EXPECT_TRUE(listed) << e.text << " " << e.key;
  }
}

TEST(HelpKeys, ListsTheMenusInTheTablesOrderInsideTheHelpText) {
  const std::string list = MenuKeysHelp();
  EXPECT_NE(HelpText().find(list), std::string_view::npos);
  size_t at = 0;
  for (const char* title : {"\nFile\n", "\nSong Configuration\n", "\nEdit\n",
                            "\nNote Volume (1):", "\nNote Volume (2):", "\nOperations (",
                            "\nPreferences\n", "\nHelp\n"}) {
    // The added newline lets a title on the list's first line match as well. Each search starts at
    // the title found before, so titles in another order than these fail.
    const size_t found = ("\n" + list).find(title, at);
    ASSERT_NE(found, std::string::npos) << title;
    at = found;
  }
  EXPECT_EQ(list.find("(none)"), std::string::npos);
  EXPECT_EQ(list.find('&'), std::string::npos);
  EXPECT_NE(list.find("  Recent Files 1 ... 0"), std::string::npos);
}

}  // namespace
}  // namespace zym::app
