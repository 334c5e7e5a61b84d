// The numbered table of every text the program shows or writes on its own.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace zym {

inline constexpr int kMessageCount = 118;

// The text of message `number`, or an empty text for a number that has none.
std::string_view MessageText(int number);
// Fills a message's %c with `letter` and its %d fields with `numbers` in order (the only fields
// the messages use); anything else is copied as it stands.
std::string FormatMessage(std::string_view text, char letter,
                          std::initializer_list<int64_t> numbers);
// A message whose last three characters hold "!!" is a list of "!"-separated items.
bool IsMessageList(int number);
// The items of a list message (without its closing empty item); a plain message is one item.
std::vector<std::string_view> MessageItems(int number);
// What a look-up by number gives: the text, or a list's first item.
std::string_view MessageFirstItem(int number);

}  // namespace zym
