/*
 * Tests for Find and Find Next over text and over the Variables grid. FINDPOS is a global that
 * carries over between calls and between tests, so each test first calls startFind or sets it
 * directly before relying on a start.
 */
#include "shell/editing/ufind.h"

#include <gtest/gtest.h>

namespace {

using ufind::FINDPOS;

// "10 GOTO 20\n" fills positions 1 to 11; the second line's goto is at 15.
constexpr const char* kText = "10 GOTO 20\n20 goto 10\n";

TEST(FindText, IgnoresCaseAndStartsOverAfterTheLastMatch) {
  ufind::startFind();
  // Trace: "GOTO" at 4 sets FINDPOS to 5, the search from 5 finds "goto" at 15 and sets 16, the
  // search from 16 finds nothing and resets to 1, and so the fourth search wraps back to 4.
  auto first = ufind::findInText(kText, "goto", false);
  EXPECT_TRUE(first.found);
  EXPECT_EQ(first.start, 4u);
  EXPECT_EQ(first.length, 4u);
  EXPECT_EQ(FINDPOS, 5);

  EXPECT_EQ(ufind::findInText(kText, "goto", false).start, 15u);
  EXPECT_EQ(FINDPOS, 16);

  EXPECT_FALSE(ufind::findInText(kText, "goto", false).found);
  EXPECT_EQ(FINDPOS, 1);
  EXPECT_EQ(ufind::findInText(kText, "goto", false).start, 4u);
}

TEST(FindText, MatchCaseAndDegenerateInput) {
  ufind::startFind();
  // With case matched, "GOTO" at 4 is skipped and "goto" at 15 is found.
  EXPECT_EQ(ufind::findInText(kText, "goto", true).start, 15u);

  struct Case {
    int32_t findPos;
    const char* search;
  };
  // Nothing to find: an empty search text, a start past the end.
  for (const Case& c : {Case{1, ""}, Case{99, "goto"}, Case{16, "10 GOTO"}}) {
    FINDPOS = c.findPos;
    EXPECT_FALSE(ufind::findInText(kText, c.search, false).found) << c.search;
    EXPECT_EQ(FINDPOS, 1);
  }
  FINDPOS = -3;  // counts as the beginning
  EXPECT_EQ(ufind::findInText(kText, "10", false).start, 1u);
}

TEST(FindGrid, SearchesCellsRowByRowFromFindPos) {
  // Three rows of four cells give cell numbers 0 to 11. TOTAL is cell 5 (row 1, column 1), so
  // FINDPOS becomes 6. SUBTOTAL is cell 9, giving 10. Cells 10 and 11 hold no "total", so the
  // third search resets.
  const std::vector<ufind::GridRow> rows = {
      {"", "Variable", "Shortname", "Cross-Reference Line Numbers"},
      {"1", "TOTAL", "", "10 20"},
      {"2", "SUBTOTAL", "ST", "30"},
  };
  ufind::startFind();
  auto hit = ufind::findInGrid(rows, "total");
  EXPECT_TRUE(hit.found);
  EXPECT_EQ(hit.row, 1u);
  EXPECT_EQ(hit.col, 1u);
  EXPECT_EQ(FINDPOS, 6);

  hit = ufind::findInGrid(rows, "total");
  EXPECT_EQ(hit.row, 2u);
  EXPECT_EQ(hit.col, 1u);
  EXPECT_EQ(FINDPOS, 10);

  EXPECT_FALSE(ufind::findInGrid(rows, "total").found);
  EXPECT_EQ(FINDPOS, 1);

  hit = ufind::findInGrid(rows, "SHORT");  // the title row is searched too
  EXPECT_EQ(hit.row, 0u);
  EXPECT_EQ(hit.col, 2u);

  FINDPOS = 1;
  hit = ufind::findInGrid(rows, "30");  // the last cell
  EXPECT_EQ(hit.row, 2u);
  EXPECT_EQ(hit.col, 3u);
  EXPECT_EQ(FINDPOS, 12);
  // After the last cell FINDPOS is 12, which equals the cell count, so the loop does not run and
  // the search fails and resets to 1.
  EXPECT_FALSE(ufind::findInGrid(rows, "30").found);
  EXPECT_EQ(FINDPOS, 1);
}

}  // namespace
