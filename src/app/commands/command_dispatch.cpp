/*
 * Keeps one handler per command number and calls it with the caller's CommandInfo. Run looks up
 * `info.command`, not the number that arrived, so a menu item and its shortcut share a handler.
 */
#include "app/commands/command_dispatch.h"

namespace zym::app {

void CommandDispatch::Register(int command, Handler handler) {
  handlers_[command] = std::move(handler);
}

void CommandDispatch::RegisterRange(int first, int count,
                                    const std::function<void(int index)>& handler) {
  // Each command gets its own copy of `handler`; a count of 0 registers nothing.
  for (int i = 0; i < count; ++i)
    Register(first + i, [handler, i](const CommandInfo&) { handler(i); });
}

bool CommandDispatch::Run(const CommandInfo& info) const {
  const auto it = handlers_.find(info.command);
  if (it == handlers_.end()) return false;
  it->second(info);
  return true;
}

}  // namespace zym::app
