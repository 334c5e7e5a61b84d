// The table from command number to handler. Each feature registers the commands it carries
// out; the menu and the keys reach them through Run with the entry they share, so a command
// is added by one row of the menu table and one registration. UI thread.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "app/commands/command_table.h"

namespace zym::app {

class CommandDispatch {
 public:
  using Handler = std::function<void(const CommandInfo&)>;

  // `command` is the menu item's number (or a key's own where it has no item); the handler
  // also gets the key's number when that arrived. A second registration for a number is
  // refused (false) and the first handler stays: a feature that changes another's command
  // composes it explicitly instead.
  bool Register(int command, const Handler& handler);
  // Commands first .. first + count - 1, each handed its index from 0; false when any was
  // refused.
  bool RegisterRange(int first, int count, const std::function<void(int index)>& handler);

  // False when no feature carries out the command (it then does nothing).
  bool Run(const CommandInfo& info) const;
  bool Has(int command) const { return handlers_.count(command) != 0; }
  // How many registrations were refused; the editor's wiring has none.
  int Refused() const { return refused_; }
  // The numbers that have a handler, in order.
  std::vector<int> Commands() const;

 private:
  std::map<int, Handler> handlers_;
  int refused_ = 0;
};

}  // namespace zym::app
