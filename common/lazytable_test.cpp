#include "common/lazytable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Record {
  int number = 7;
  std::string text = "fresh";
};

// Constant-initialised: nothing of it runs before main.
constinit LazyTable<Record, 100> gTable;

TEST(LazyTable, BuiltOnFirstUseWithDefaultRecordsAndKeepsWrites) {
  EXPECT_FALSE(gTable.built());
  EXPECT_EQ(gTable.size(), 100u);
  EXPECT_EQ(gTable[99].number, 7);
  EXPECT_EQ(gTable[0].text, "fresh");
  EXPECT_TRUE(gTable.built());
  gTable[42].text = "kept";
  const auto& readOnly = gTable;
  EXPECT_EQ(readOnly[42].text, "kept");
}

TEST(LazyTable, RecordsStayInPlaceWhileOthersAreMade) {
  LazyTable<Record, 1000> table;
  Record& first = table[1];
  first.text = "first";
  for (int i = 999; i > 1; i -= 7) table[static_cast<size_t>(i)].number = i;
  EXPECT_EQ(&first, &table[1]);
  EXPECT_EQ(table[1].text, "first");
  EXPECT_EQ(table[999].number, 999);
  EXPECT_EQ(table[998].number, 7);  // made with its chunk, never written

  // Given back, the records start fresh when used again.
  table.clear();
  EXPECT_FALSE(table.built());
  EXPECT_EQ(table[1].text, "fresh");
  EXPECT_EQ(table[999].number, 7);
}

}  // namespace
