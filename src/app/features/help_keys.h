// The help text's list of the menus and their keys, written from the command table so that
// a menu item or key added there is listed without a second edit. Any thread.
#pragma once

#include <string>

namespace zym::app {

// Every menu, popup and item of the table with its key and, for some, a short note; the
// items added beside the table (MIDI Input, Step Input) are listed with Preferences.
std::string MenuKeysHelp();

}  // namespace zym::app
