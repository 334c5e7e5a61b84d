/*
 * Picks the help line for a menu command: two special help values, tested first, select live text,
 * and a positive one selects a numbered message.
 */
#include "app/menu_help.h"

#include "app/commands/command_table.h"
#include "core/message_table.h"

namespace zym::app {

std::string MenuHelpText(int command, const AppState& state, const RecentFileList& recent) {
  const int help = HelpOf(command);
  if (help == kHelpFileName) return state.current_file_name;
  if (help == kHelpRecentPath) return recent.Entry(command - kFirstRecentCommand);
  if (help > 0) return std::string(MessageText(help));
  return {};
}

}  // namespace zym::app
