/*
 * Looks up messages by number and checks their wording, the splitting of list messages into items,
 * and the empty text for numbers that have none.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/message_table.h"

namespace zym {
namespace {

TEST(MessageTable, TextsByNumber) {
  EXPECT_EQ(MessageText(2), " - Zymbala 3");
  EXPECT_EQ(MessageText(12), "The file is corrupt or in an invalid format.");
  EXPECT_EQ(MessageText(60),
            "Untitled Zymbala Symphony No. 1 1st Movement &#34;Yasagure Sanitizer&#34;");
  EXPECT_EQ(MessageText(118), "Wave-%02d");
  EXPECT_EQ(MessageText(0), "");
  EXPECT_EQ(MessageText(119), "");
}

TEST(MessageTable, ListsSplitAtTheirMarks) {
  // Items alternate between a label and its file pattern, in the order the list holds them.
  EXPECT_EQ(MessageItems(108),
            (std::vector<std::string_view>{"Default Pan/Volume Data [*.pvi]", "*.pvi",
                                           "All Formats [*.*]", "*.*"}));
  EXPECT_EQ(MessageItems(112).size(), 16u);
  EXPECT_EQ(MessageItems(113)[15], "[I]");
  EXPECT_EQ(MessageItems(107).size(), 11u);
  EXPECT_EQ(MessageFirstItem(109), "Zymbala Data [*.zym]");
  // One "!" at the end is just punctuation.
  for (int n : {82, 103}) {
    EXPECT_FALSE(IsMessageList(n));
    EXPECT_EQ(MessageItems(n).size(), 1u);
  }
  // A text that is not a list comes back whole as its one item, with the "!" kept.
  EXPECT_EQ(MessageFirstItem(82), "Goodbye!");
}

TEST(MessageTable, SentencesThatFollowEachOther) {
  // Nothing is put between the two, so the space at the seam has to be in the texts.
  const std::string joined = std::string(MessageText(69)) + std::string(MessageText(70));
  EXPECT_EQ(joined,
            "Since no range has been specified, one dot from the left edge of the screen is "
            "Deleted and filled.");
}

}  // namespace
}  // namespace zym
