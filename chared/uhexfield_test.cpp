/*
 * Table-driven checks of two uhexfield text helpers: extractHexDigits, which reduces a line to
 * exactly the requested count of upper-case hex digits, and posUnquoted, which finds a keyword
 * only outside strings, comments and DATA statements.
 */
#include "chared/uhexfield.h"

#include <gtest/gtest.h>

using namespace uhexfield;

namespace {

struct ExtractCase {
  const char* name;
  const char* text;
  size_t digits;
  const char* expected;
};

class ExtractHexDigits : public ::testing::TestWithParam<ExtractCase> {};

TEST_P(ExtractHexDigits, KeepsOnlyThePatternDigits) {
  const ExtractCase& tc = GetParam();
  EXPECT_EQ(extractHexDigits(tc.text, tc.digits), tc.expected);
}

// Short input is filled with 0 and long input is cut. CALL CHAR keeps only the digits after its
// comma, but quoted or after "!" the C and A of its words count as digits. The word DATA gives
// none, while a line number before it does.
INSTANTIATE_TEST_SUITE_P(
    Texts, ExtractHexDigits,
    ::testing::Values(
        ExtractCase{"BareDigitsUpperCased", "ff81", 16, "FF81000000000000"},
        ExtractCase{"LongTextIsCut", "0123456789abcdef0123", 16, "0123456789ABCDEF"},
        // The code 65 before the comma is not taken.
        ExtractCase{"CallCharStatement", "CALL CHAR(65,\"FF\")", 16, "FF00000000000000"},
        ExtractCase{"CallCharLowerCase", "call char(100,\"3C42\")::", 16, "3C42000000000000"},
        ExtractCase{"CallCharWithoutComma", "CALL CHAR(65)", 16, "0000000000000000"},
        // Inside quotes the words do not count as a statement.
        ExtractCase{"QuotedCallChar", "\"CALL CHAR\"", 16, "CACA000000000000"},
        ExtractCase{"CallCharInComment", "12 ! CALL CHAR(65,\"FF\")", 16, "12CACA65FF000000"},
        ExtractCase{"DataLine", "DATA 3C,42,81", 16, "3C42810000000000"},
        ExtractCase{"DataLineWithNumber", "100 DATA 0F0F,F0F0", 16, "1000F0FF0F000000"},
        ExtractCase{"SpriteDigits", "FF", 64,
                    "FF00000000000000000000000000000000000000000000000000000000000000"},
        ExtractCase{"Empty", "", 16, "0000000000000000"}),
    [](const auto& info) { return std::string(info.param.name); });

// Positions are 1-based and ignore case: "call" starts at 4 in "x::call char(1)". The result 0
// means not found.
TEST(PosUnquoted, SkipsStringsCommentsAndDataStatements) {
  EXPECT_EQ(posUnquoted("CALL CHAR", "x::call char(1)"), 4u);
  EXPECT_EQ(posUnquoted("CALL CHAR", "PRINT \"CALL CHAR\""), 0u);
  EXPECT_EQ(posUnquoted("CALL CHAR", "A=1 // CALL CHAR"), 0u);
  EXPECT_EQ(posUnquoted("CALL CHAR", "DATA CALL CHAR"), 0u);
  EXPECT_EQ(posUnquoted("!", "A!B"), 2u);
  EXPECT_EQ(posUnquoted("", "ABC"), 0u);
}

}  // namespace
