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

}  // namespace
