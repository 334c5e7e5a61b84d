// The numbered table of every text the program shows or writes on its own.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace zym {

inline constexpr int kMessageCount = 118;

// The text of message `number`, or an empty text for a number that has none.
std::string_view MessageText(int number);
// A message whose last three characters hold "!!" is a list of "!"-separated items.
bool IsMessageList(int number);
// The items of a list message (without its closing empty item); a plain message is one item.
std::vector<std::string_view> MessageItems(int number);
// What a look-up by number gives: the text, or a list's first item.
std::string_view MessageFirstItem(int number);

}  // namespace zym
