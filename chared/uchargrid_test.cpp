/*
 * Tests the mapping from codes to grid rows, the cell captions, the cleanup of typed patterns, the
 * row colouring and the two colour lists. Row mapping, captions and the palette are pure
 * functions, but `validatePattern` with empty text and `cellPaint` read the shared `CSET` model.
 * So `RowColouring` reinitialises it before each test and then writes the group fields directly.
 */
#include "chared/uchargrid.h"

#include <gtest/gtest.h>

#include "chared/uticharset.h"

using namespace uchargrid;
using uTICharset::CSET;

namespace {

TEST(GridRows, XBShowsCodes32To159AndTheOthersAll256) {
  EXPECT_EQ(gridRowCount(0), 128);
  EXPECT_EQ(gridRowCount(1), 256);
  EXPECT_EQ(gridRowCount(2), 256);
  // Row 66 of the XB tab counting the title row is grid row 65: code 97.
  EXPECT_EQ(codeForGridRow(0, 65), 97);
  EXPECT_EQ(codeCaption(97), "97: a");
  EXPECT_EQ(codeForGridRow(2, 65), 65);
  struct Case {
    int set, code, row;
  };
  // The XB cases trace both ends of 32..159 and the codes just outside them; the other sets cover
  // 0..255, so 256 and -1 give -1.
  for (const Case& c : {Case{0, 32, 0}, Case{0, 159, 127}, Case{0, 31, -1}, Case{0, 160, -1}, Case{0, 0, -1},
                        Case{1, 0, 0}, Case{2, 255, 255}, Case{2, 256, -1}, Case{1, -1, -1}})
    EXPECT_EQ(gridRowForCode(c.set, c.code), c.row) << c.set << "/" << c.code;
}

TEST(GridRows, CaptionsShowTheCharacterFor33To127Only) {
  EXPECT_EQ(codeCaption(32), "32");
  EXPECT_EQ(codeCaption(33), "33: !");
  EXPECT_EQ(codeCaption(65), "65: A");
  // 127 is still inside 33..127, so the raw byte 0x7F follows the colon even though it does not
  // print.
  EXPECT_EQ(codeCaption(127), std::string("127: \x7F"));
  EXPECT_EQ(codeCaption(128), "128");
  EXPECT_EQ(codeCaption(0), "0");
}

struct PatternCase {
  const char* name;
  int code;
  const char* typed;
  const char* stored;
};

class PatternValidation : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternValidation, StoresSixteenDigitsOrNothing) {
  const PatternCase& tc = GetParam();
  EXPECT_EQ(validatePattern(tc.code, tc.typed), tc.stored);
}

// Empty input is looked up through `GetTIChar`: 65 has a standard pattern, 32's is all zeros and
// 200 has none. A typed "0" is a real digit, so it pads to sixteen zeros and stays defined.
INSTANTIATE_TEST_SUITE_P(
    Typed, PatternValidation,
    ::testing::Values(PatternCase{"ShortIsPadded", 200, "ff", "FF00000000000000"},
                      PatternCase{"LongIsCut", 200, "0123456789abcdef99", "0123456789ABCDEF"},
                      PatternCase{"NonHexDropped", 200, "F-F x 8 1 ", "FF81000000000000"},
                      PatternCase{"NoDigitsIsUndefined", 200, "xyz", ""},
                      // Clearing brings the standard pattern back...
                      PatternCase{"EmptyRestoresStandard", 65, "", "003844447C444444"},
                      // ...unless it is blank or there is none.
                      PatternCase{"EmptyBlankStandard", 32, "", ""},
                      PatternCase{"EmptyNoStandard", 200, "", ""},
                      PatternCase{"ZerosStayDefined", 200, "0", "0000000000000000"}),
    [](const auto& info) { return std::string(info.param.name); });

class RowColouring : public ::testing::Test {
 protected:
  void SetUp() override { uTICharset::INITCSET(); }
  // Writes one group straight into the model, with `count` codes from `first`, all sharing `first`
  // as `GroupBase`. Sizes are 1 x 1 because `cellPaint` only compares bases and kinds.
  static void group(int set, int first, int count, int kind) {
    for (int c = first; c < first + count; ++c) {
      CSET[set][c].GroupKind = kind;
      CSET[set][c].GroupBase = first;
      CSET[set][c].GroupCols = 1;
      CSET[set][c].GroupRows = 1;
    }
  }
};

TEST_F(RowColouring, BaseRedGroupYellowHeadInMenuColour) {
  for (int set = 0; set < 3; ++set) {
    // The sprite covers codes 64..67, so 68 below stays default while 65 and 67 match the base's
    // `GroupBase`.
    group(set, 64, 4, uTICharset::kGroupSprite16x16);
    EXPECT_EQ(cellPaint(set, 64, 64, 2).background, TRowBackground::Current);
    EXPECT_EQ(cellPaint(set, 64, 65, 1).background, TRowBackground::Group);
    EXPECT_EQ(cellPaint(set, 64, 67, 2).background, TRowBackground::Group);
    EXPECT_EQ(cellPaint(set, 64, 68, 2).background, TRowBackground::Default);
    // Column 0 of a sprite is bold; its first character wears the menu colour.
    const TCellPaint head = cellPaint(set, 64, 64, 0);
    EXPECT_EQ(head.background, TRowBackground::GroupHead) << set;
    EXPECT_TRUE(head.bold);
    // A non-head member in column 0 keeps the yellow group background and only gains bold.
    const TCellPaint member = cellPaint(set, 64, 66, 0);
    EXPECT_EQ(member.background, TRowBackground::Group);
    EXPECT_TRUE(member.bold);
    // The head keeps its menu colour while another character is current.
    EXPECT_EQ(cellPaint(set, 100, 64, 0).background, TRowBackground::GroupHead);
    EXPECT_EQ(cellPaint(set, 100, 65, 0).background, TRowBackground::Default);
  }
}

TEST_F(RowColouring, SingleCharactersAreNeitherBoldNorYellow) {
  // `kGroupChar8x8` is below the sprite kind, so column 0 is not bold. Code 11 has its own base
  // 11, so it is not yellow beside current 10.
  group(2, 10, 1, uTICharset::kGroupChar8x8);
  group(2, 11, 1, uTICharset::kGroupChar8x8);
  EXPECT_FALSE(cellPaint(2, 10, 10, 0).bold);
  EXPECT_EQ(cellPaint(2, 10, 11, 0).background, TRowBackground::Default);
  // Ungrouped current character: nothing else is coloured.
  EXPECT_EQ(cellPaint(2, 50, 51, 2).background, TRowBackground::Default);
  EXPECT_EQ(cellPaint(2, 50, 50, 2).background, TRowBackground::Current);
  // Out-of-range arguments paint the default.
  EXPECT_EQ(cellPaint(3, 50, 50, 0).background, TRowBackground::Default);
  EXPECT_EQ(cellPaint(2, 300, 50, 0).background, TRowBackground::Default);
}

TEST(Palette, BothBoxesShareTheEntriesAndOnlyTheBackgroundIsTransparent) {
  const auto bg = colourList(true);
  const auto fg = colourList(false);
  // Dropping entry 0 shifts every foreground index by one: `fg[0]` is `bg[1]` and `fg[14]` is
  // `bg[15]`.
  ASSERT_EQ(bg.size(), 16u);
  ASSERT_EQ(fg.size(), 15u);
  EXPECT_STREQ(bg[0].text, "  1 Transparent");
  EXPECT_STREQ(fg[0].text, "  2 Black");
  EXPECT_EQ(fg[0].rgb, 0x000000u);
  EXPECT_STREQ(fg[14].text, "16 White");
  EXPECT_STREQ(bg[9].text, "10 Light Red");
  EXPECT_EQ(bg[9].rgb, 0xFF7978u);
  EXPECT_EQ(bg[2].rgb, 0x21C842u);
}

}  // namespace
