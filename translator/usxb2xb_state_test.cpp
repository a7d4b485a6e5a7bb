#include "translator/usxb2xb_state.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace usxb2xb;

// A walk over a range of the line table visits exactly the records of the
// range, in order, whichever chunks it starts, crosses and ends in, and the
// records it hands over are the ones the index operator gives.
TEST(LineTableForEach, VisitsTheRangeInOrder) {
  LineTable table;
  for (int32_t i = 1; i <= 200; ++i) table[i].LineNr = i;
  const std::pair<int32_t, int32_t> ranges[] = {{1, 200}, {1, 63}, {1, 64}, {63, 65}, {64, 64},
                                                {60, 130}, {128, 128}, {5, 4}, {1, 0}};
  for (const auto& [first, last] : ranges) {
    std::vector<int32_t> visited;
    table.forEach(first, last, [&](int32_t i, TLine& record) {
      EXPECT_EQ(&record, &table[i]) << i;
      EXPECT_EQ(record.LineNr, i);
      visited.push_back(i);
    });
    std::vector<int32_t> expected;
    for (int32_t i = first; i <= last; ++i) expected.push_back(i);
    EXPECT_EQ(visited, expected) << first << ".." << last;
  }
}
