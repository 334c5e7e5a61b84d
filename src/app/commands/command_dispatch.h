// The table from command number to handler. Each feature registers the commands it carries
// out; the menu and the keys reach them through Run with the entry they share, so a command
// is added by one row of the menu table and one registration. UI thread.
#pragma once

#include <functional>
#include <map>

#include "app/commands/command_table.h"

namespace zym::app {

class CommandDispatch {
 public:
  using Handler = std::function<void(const CommandInfo&)>;

  // `command` is the menu item's number (or a key's own where it has no item); the handler
  // also gets the key's number when that arrived. A second registration replaces the first.
  void Register(int command, Handler handler);
  // Commands first .. first + count - 1, each handed its index from 0.
  void RegisterRange(int first, int count, const std::function<void(int index)>& handler);

  // False when no feature carries out the command (it then does nothing).
  bool Run(const CommandInfo& info) const;
  bool Has(int command) const { return handlers_.count(command) != 0; }

 private:
  std::map<int, Handler> handlers_;
};

}  // namespace zym::app
