/*
 * Keeps handlers in one ordered map keyed by command number; both ways of registering insert
 * through the same check, and running a command is a lookup in that map.
 */
#include "app/commands/command_dispatch.h"

#include <cstdio>

namespace zym::app {

bool CommandDispatch::Register(int command, const Handler& handler) {
  if (!handlers_.try_emplace(command, handler).second) {
    // Two features claiming one command is a wiring fault: the first keeps it.
    std::fprintf(stderr, "zymbala: command %d has a handler already\n", command);
    ++refused_;
    return false;
  }
  return true;
}

bool CommandDispatch::RegisterRange(int first, int count,
                                    const std::function<void(int index)>& handler) {
  bool all = true;
  // Register stands before && so a refusal doesn't skip the rest: for 10 to 12 with 11 taken, 10
  // and 12 still get handlers.
  for (int i = 0; i < count; ++i)
    all = Register(first + i, [handler, i](const CommandInfo&) { handler(i); }) && all;
  return all;
}

bool CommandDispatch::Run(const CommandInfo& info) const {
  const auto it = handlers_.find(info.command);
  if (it == handlers_.end()) return false;
  it->second(info);
  return true;
}

std::vector<int> CommandDispatch::Commands() const {
  std::vector<int> numbers;
  numbers.reserve(handlers_.size());
  // The map iterates by ascending key, so no sort is needed.
  for (const auto& [command, handler] : handlers_) numbers.push_back(command);
  return numbers;
}

}  // namespace zym::app
