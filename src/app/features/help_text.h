// The built-in help text that the help window shows: what the program is, how notes are
// entered with the mouse and the keyboard, every key and mouse gesture, the menus, the tool
// windows and the file types. Plain UTF-8 text with line-feed line ends. Any thread.
#pragma once

#include <string_view>

namespace zym::app {

std::string_view HelpText();

}  // namespace zym::app
