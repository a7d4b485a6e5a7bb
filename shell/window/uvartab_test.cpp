/*
 * Tests the Variables tab rules on small tables: a cross-reference line read by columns and
 * written back unchanged, short and over-long fields, each outcome of checkShortName against a
 * three-row table, the double-use messages and the PreScan text.
 */
#include "shell/window/uvartab.h"

#include <gtest/gtest.h>

namespace {

using uvartab::VarRow;

std::vector<VarRow> table() {
  // Row 0 is the number COUNT with no short name, row 1 the string NAME$ with N$, row 2 the number
  // SCORE with S.
  return {{"1", "COUNT", "", "100, 110"}, {"2", "NAME$", "N$", "120"}, {"3", "SCORE", "S", "130"}};
}

TEST(VarTabFile, LineIsReadByColumnsAndWrittenBack) {
  // "COUNT" plus 27 blanks fills columns 1-32; "C" plus 8 blanks fills 33-41, so the lines start
  // at column 42.
  std::string line = std::string("COUNT") + std::string(27, ' ') + "C" + std::string(8, ' ') + "100, 110";
  VarRow row = uvartab::parseVxrLine(line, 7);
  EXPECT_EQ(row.number, "7");
  EXPECT_EQ(row.name, "COUNT");
  EXPECT_EQ(row.shortName, "C");
  EXPECT_EQ(row.lines, "100, 110");
  // The line comes back unchanged because vxrLine pads the name to 32 and the short name to 9.
  EXPECT_EQ(uvartab::vxrLine(row), line);

  // Column 41 is not part of the short name; a short line has empty fields.
  VarRow shortLine = uvartab::parseVxrLine("X", 1);
  EXPECT_EQ(shortLine.name, "X");
  EXPECT_EQ(shortLine.shortName, "");
  EXPECT_EQ(shortLine.lines, "");
  // The nine letters sit in columns 33-41; only eight fit the field, the "I" falls on the skipped
  // column 41, and " 10" from column 42 trims to "10".
  VarRow nineChars = uvartab::parseVxrLine(std::string(32, ' ') + "ABCDEFGHI 10", 1);
  EXPECT_EQ(nineChars.shortName, "ABCDEFGH");
  EXPECT_EQ(nineChars.lines, "10");

  // A name longer than its field is written whole.
  VarRow longName{"1", std::string(34, 'A'), " B ", "10"};
  // 34 letters overflow the 32 columns and get no padding; " B " is trimmed and padded to 9.
  EXPECT_EQ(uvartab::vxrLine(longName), std::string(34, 'A') + "B        10");
}

TEST(VarTabCheck, ShortNamesAreNormalisedOrRefused) {
  struct Case {
    size_t row;
    const char* proposed;
    const char* value;  // nullptr: refused
    const char* error;
  };
  // "M$" fails for the number COUNT and "X" for the string NAME$. "n$" hits row 1's short name and
  // "s" row 2's, while "count" is row 0's own variable and passes.
  const Case cases[] = {
      {0, "b", "B", ""},
      {0, "  c  ", "C", ""},
      {0, "M$", nullptr, "String / Number missmatch."},
      {1, "X", nullptr, "String / Number missmatch."},
      {0, "   ", "", ""},  // removing is always allowed
      {1, "", "", ""},
      {0, "score", nullptr, "Variable SCORE already in use."},
      {0, "n$", nullptr, "Variable N$ already in use."},
      {0, "s", nullptr, "Variable S already in use."},
      {0, "count", "COUNT", ""},  // its own variable
      {2, "s", "S", ""},          // its own short name
      {0, "ABCDEFGH", "ABCDEFGH", ""},
      {0, "abcdefghi", nullptr, "Short name ABCDEFGHI is longer than 8 characters."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.proposed);
    // Each case gets a fresh table.
    uvartab::ShortNameCheck check = uvartab::checkShortName(table(), c.row, c.proposed);
    if (c.value) {
      ASSERT_TRUE(check.value.has_value());
      EXPECT_EQ(*check.value, c.value);
    } else {
      EXPECT_FALSE(check.value.has_value());
    }
    EXPECT_EQ(check.error, c.error);
  }
}

TEST(VarTabCheck, EveryPairOfVariableAndShortNameIsReported) {
  std::vector<VarRow> rows = {
      {"1", "X", "", ""}, {"2", "ALPHA", "X", ""}, {"3", "BETA", "X", ""}, {"4", "GAMMA", "x", ""}};
  EXPECT_EQ(
      uvartab::doubleUseMessages(rows),
      (std::vector<std::string>{"X used as variable and short-name.", "X used as variable and short-name."}));
  // A short name equal to its own variable is no double use.
  EXPECT_TRUE(uvartab::doubleUseMessages({{"1", "X", "X", ""}}).empty());
}

TEST(VarTabPreScan, ShortNamesOrVariablesInRowOrder) {
  EXPECT_EQ(uvartab::preScanText({{"1", "A", "", ""}, {"2", "SCORE", "S", ""}, {"3", "NAME$", "N$", ""}}),
            "A,S,N$");
  EXPECT_EQ(uvartab::preScanText({}), "");
}

}  // namespace
