// The help line the InfoLine shows while a menu item is highlighted. UI thread.
#pragma once

#include <string>

#include "app/app_state.h"
#include "app/recent_files.h"

namespace zym::app {

// Empty for items without help, popups (command 0) and the closing of the menu.
std::string MenuHelpText(int command, const AppState& state, const RecentFileList& recent);

}  // namespace zym::app
