// The dispatch table: one handler per command number, a second refused.
#include "app/commands/command_dispatch.h"

#include <gtest/gtest.h>

namespace zym::app {
namespace {

TEST(CommandDispatch, ASecondHandlerForANumberIsRefusedAndTheFirstStays) {
  CommandDispatch dispatch;
  int first = 0, second = 0;
  // The handlers count into locals by reference, so the totals below tell which of the two ran.
  EXPECT_TRUE(dispatch.Register(40002, [&](const CommandInfo&) { ++first; }));
  EXPECT_FALSE(dispatch.Register(40002, [&](const CommandInfo&) { ++second; }));
  EXPECT_EQ(dispatch.Refused(), 1);
  CommandInfo info{};
  info.command = 40002;
  EXPECT_TRUE(dispatch.Run(info));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST(CommandDispatch, ARangeOverlappingARegisteredNumberIsRefusedThereOnly) {
  CommandDispatch dispatch;
  std::vector<int> ran;
  ASSERT_TRUE(dispatch.Register(101, [&](const CommandInfo&) { ran.push_back(-1); }));
  // The range covers 100, 101 and 102. One taken number makes the result false, yet the free
  // numbers on both sides are still registered.
  EXPECT_FALSE(dispatch.RegisterRange(100, 3, [&](int index) { ran.push_back(index); }));
  EXPECT_EQ(dispatch.Refused(), 1);
  EXPECT_EQ(dispatch.Commands(), (std::vector<int>{100, 101, 102}));
  for (int command : {100, 101, 102}) {
    CommandInfo info{};
    info.command = command;
    dispatch.Run(info);
  }
  // -1 comes from the earlier handler of 101. The range's handler gets offsets from 100, so 102
  // still arrives as 2: the refused number uses up its index.
  EXPECT_EQ(ran, (std::vector<int>{0, -1, 2}));
}

TEST(CommandDispatch, AnUnknownNumberRunsNothing) {
  CommandDispatch dispatch;
  CommandInfo info{};
  info.command = 1;
  EXPECT_FALSE(dispatch.Run(info));
  EXPECT_FALSE(dispatch.Has(1));
}

}  // namespace
}  // namespace zym::app
