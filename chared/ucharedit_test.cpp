#include "chared/ucharedit.h"

#include <gtest/gtest.h>

#include "chared/uticharset.h"

using namespace ucharedit;
using uTICharset::CSET;

namespace {

const std::string kSquare = "FF818181818181FF";
const std::string kBlank = "0000000000000000";

class CharEditorTest : public ::testing::Test {
 protected:
  void SetUp() override { uTICharset::INITCSET(); }
  TCharEditor ed;  // starts on character 0 of the auxiliary set
};

TEST_F(CharEditorTest, GetHexAndSetHexRoundTrip) {
  ed.SETHEX(8, 3, "a5");
  EXPECT_EQ(ed.GetHex(8, 3), "A5");
  EXPECT_TRUE(ed.BT[8][3]);
  EXPECT_FALSE(ed.BT[9][3]);
  EXPECT_TRUE(ed.BT[15][3]);
  // Missing bits clear the pixels they would describe.
  ed.SETHEX(8, 3, "F");
  EXPECT_EQ(ed.GetHex(8, 3), "F0");
  ed.SETHEX(8, 3, "");
  EXPECT_EQ(ed.GetHex(8, 3), "00");
  // Parts outside the matrix are ignored or read as clear.
  ed.SETHEX(124, 0, "FF");
  EXPECT_EQ(ed.GetHex(120, 0), "0F");
  EXPECT_EQ(ed.GetHex(124, 0), "F0");
  ed.SETHEX(0, 64, "FF");
  ed.SETHEX(0, -1, "FF");
  EXPECT_EQ(ed.GetHex(0, 64), "00");
}

struct LayoutCase {
  const char* name;
  int item;
  int colIndex;
  int rowIndex;
  int base;
  int total;  // cells with a character
  // Expected codes of cells (c, r) listed as {c, r, code}.
  std::vector<std::array<int, 3>> cells;
};

class CellLayout : public CharEditorTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(CellLayout, PlacesCodesInGroupingOrder) {
  const LayoutCase& tc = GetParam();
  ed.CBASE = tc.base;
  ed.item = tc.item;
  ed.colIndex = tc.colIndex;
  ed.rowIndex = tc.rowIndex;
  if (tc.item == kItemSprite) {
    ed.BTX = ed.BTY = 15;
  } else {
    ed.BTX = 8 * tc.colIndex + 7;
    ed.BTY = 8 * tc.rowIndex + 7;
  }
  ed.CALCCHARINDEX();
  for (const auto& cell : tc.cells) EXPECT_EQ(ed.CIDX[cell[0]][cell[1]], cell[2]) << cell[0] << "," << cell[1];
  int count = 0;
  for (const auto& column : ed.CIDX)
    for (int code : column) count += code >= 0;
  EXPECT_EQ(count, tc.total);
}

INSTANTIATE_TEST_SUITE_P(
    Groupings, CellLayout,
    ::testing::Values(
        LayoutCase{"Character", kItemCharacter, 0, 0, 65, 1, {{0, 0, 65}}},
        // The order of a magnified sprite: top-left, bottom-left, top-right, bottom-right.
        LayoutCase{"Sprite", kItemSprite, 0, 0, 100, 4, {{0, 0, 100}, {0, 1, 101}, {1, 0, 102}, {1, 1, 103}}},
        LayoutCase{"RowColumnRunsDownColumns",
                   kItemRowColumn,
                   2,
                   1,
                   10,
                   6,
                   {{0, 0, 10}, {0, 1, 11}, {1, 0, 12}, {1, 1, 13}, {2, 0, 14}, {2, 1, 15}}},
        LayoutCase{"ColumnRowRunsAlongRows",
                   kItemColumnRow,
                   2,
                   1,
                   10,
                   6,
                   {{0, 0, 10}, {1, 0, 11}, {2, 0, 12}, {0, 1, 13}, {1, 1, 14}, {2, 1, 15}}},
        // A sprite on the last codes of the set: the missing codes stay empty.
        LayoutCase{"SpritePastTheEnd", kItemSprite, 0, 0, 254, 2, {{0, 0, 254}, {0, 1, 255}, {1, 0, -1}, {1, 1, -1}}},
        LayoutCase{"LargestBlock", kItemColumnRow, 15, 7, 0, 128, {{0, 0, 0}, {15, 0, 15}, {0, 1, 16}, {15, 7, 127}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharEditorTest, LoadingFillsCellsAndKeepsTheRest) {
  uTICharset::setPattern(2, 1, kSquare);
  ed.BT[20][20] = true;  // outside every cell of a sprite
  ed.BT[0][8] = true;    // in the cell of code 1, which is loaded
  ed.CBASE = 0;
  ed.item = kItemSprite;
  ed.BTX = ed.BTY = 15;
  ed.CALCCHARINDEX();
  EXPECT_TRUE(ed.BT[20][20]);
  // Code 0 is undefined: its cell is clear. Code 1 is the bottom-left cell.
  EXPECT_EQ(ed.GetHex(0, 0), "00");
  EXPECT_EQ(ed.GetHex(0, 8), "FF");
  EXPECT_EQ(ed.GetHex(0, 9), "81");
  EXPECT_EQ(ed.GetHex(0, 15), "FF");
}

TEST_F(CharEditorTest, WriteBackKeepsBlankUndefinedCharactersUndefined) {
  ed.CBASE = 200;
  ed.CALCCHARINDEX();
  EXPECT_EQ(ed.SETGRIDHEX(0, 0), 200);
  EXPECT_EQ(CSET[2][200].Pattern, "");
  // Defined and then cleared: it stays defined, as a blank pattern.
  uTICharset::setPattern(2, 200, kSquare);
  ed.CALCCHARINDEX();
  ed.clearMatrix();
  ed.SETGRIDHEX(0, 0);
  EXPECT_EQ(CSET[2][200].Pattern, kBlank);
  // A drawn pixel defines the character and reaches the preview bitmap.
  uTICharset::setPattern(2, 201, "");
  ed.CBASE = 201;
  ed.CALCCHARINDEX();
  ed.BT[7][7] = true;
  ed.SETGRIDHEX(0, 0);
  EXPECT_EQ(CSET[2][201].Pattern, "0000000000000001");
  EXPECT_EQ(uTICharset::CSPREV.at(8 * 2 + 7, 8 * 201 + 7), uTICharset::PreviewBitmap::kBlack);
  // A cell without a character writes nothing.
  EXPECT_EQ(ed.SETGRIDHEX(1, 0), -1);
  EXPECT_EQ(ed.SETGRIDHEX(16, 0), -1);
  EXPECT_EQ(ed.SETGRIDHEX(0, -1), -1);
}

TEST_F(CharEditorTest, WriteBackCoversTheWholeGrouping) {
  ed.CPAGE = 0;
  ed.CBASE = 65;
  ed.chooseItem(kItemColumnRow);
  ed.setColIndex(2);
  ed.setRowIndex(1);
  ed.CALCCHARINDEX();
  ed.clearMatrix();
  ed.BT[23][15] = true;  // last pixel of the block: code 65 + 5
  const std::vector<int> written = ed.writeBack();
  EXPECT_EQ(written.size(), 6u);
  EXPECT_EQ(CSET[0][70].Pattern, "0000000000000001");
  EXPECT_EQ(CSET[0][65].Pattern, kBlank);
}

TEST_F(CharEditorTest, SpriteHexTextIsLeftHalfThenRightHalf) {
  ed.chooseItem(kItemSprite);
  ed.BT[0][0] = true;    // left half, row 0
  ed.BT[15][15] = true;  // right half, row 15
  const std::string text = ed.hexFieldText();
  ASSERT_EQ(text.size(), 64u);
  EXPECT_EQ(text.substr(0, 2), "80");
  EXPECT_EQ(text.substr(2, 30), std::string(30, '0'));
  EXPECT_EQ(text.substr(32, 30), std::string(30, '0'));
  EXPECT_EQ(text.substr(62, 2), "01");

  ed.clearMatrix();
  ed.applyHexDigits(text);
  EXPECT_TRUE(ed.BT[0][0]);
  EXPECT_TRUE(ed.BT[15][15]);
  EXPECT_EQ(ed.hexFieldText(), text);

  ed.chooseItem(kItemCharacter);
  ed.applyHexDigits("FF00000000000000");
  EXPECT_EQ(ed.hexFieldText(), "FF00000000000000");
  EXPECT_TRUE(ed.BT[15][15]);  // outside the character: untouched
}

TEST_F(CharEditorTest, GroupCharRecordsTheGroupingFromTheBase) {
  ed.CPAGE = 1;
  ed.CBASE = 65;
  ed.chooseItem(kItemSprite);
  ed.GROUPCHAR();
  for (int code = 65; code <= 68; ++code) {
    EXPECT_EQ(CSET[1][code].GroupKind, kItemSprite);
    EXPECT_EQ(CSET[1][code].GroupBase, 65);
    EXPECT_EQ(CSET[1][code].GroupCols, 1);
    EXPECT_EQ(CSET[1][code].GroupRows, 1);
  }
  EXPECT_EQ(CSET[1][69].GroupKind, -1);

  // Back to one character: the sprite dissolves into one-character groups.
  ed.chooseItem(kItemCharacter);
  ed.GROUPCHAR();
  EXPECT_EQ(CSET[1][65].GroupKind, kItemCharacter);
  EXPECT_EQ(CSET[1][65].GroupCols, 1);
  for (int code = 66; code <= 68; ++code) {
    EXPECT_EQ(CSET[1][code].GroupKind, 0) << code;
    EXPECT_EQ(CSET[1][code].GroupBase, code) << code;
    EXPECT_EQ(CSET[1][code].GroupCols, 0) << code;
  }
}

TEST_F(CharEditorTest, GroupCharNeverWritesPastCode255) {
  ed.CBASE = 250;
  ed.item = kItemColumnRow;
  ed.colIndex = 15;
  ed.rowIndex = 7;
  ed.GROUPCHAR();
  EXPECT_EQ(CSET[2][255].GroupBase, 250);
  EXPECT_EQ(CSET[2][255].GroupCols, 16);
  EXPECT_EQ(CSET[2][255].GroupRows, 8);
  EXPECT_EQ(CSET[2][249].GroupKind, -1);
  // Dissolving walks up to code 255 and stops there.
  ed.item = kItemCharacter;
  ed.GROUPCHAR();
  EXPECT_EQ(CSET[2][255].GroupBase, 255);
}

TEST_F(CharEditorTest, SelectingAnUngroupedCharacterGivesItTheCurrentGrouping) {
  ed.CPAGE = 0;
  ed.chooseItem(kItemCharacter);
  ed.selectCode(97);
  EXPECT_EQ(ed.CBASE, 97);
  EXPECT_EQ(CSET[0][97].GroupKind, 0);
  EXPECT_EQ(CSET[0][97].GroupBase, 97);
}

TEST_F(CharEditorTest, SelectingASpriteMemberSelectsTheWholeSprite) {
  for (int set = 0; set < 3; ++set) {
    ed = TCharEditor{};
    ed.CPAGE = set;
    ed.CBASE = 64;
    ed.chooseItem(kItemSprite);
    ed.GROUPCHAR();
    // Elsewhere with a user grouping of two columns...
    ed.CBASE = 120;
    ed.chooseItem(kItemRowColumn);
    ed.setColIndex(1);
    ed.GROUPCHAR();
    // ...then a click on the third character of the sprite.
    ed.selectCode(66);
    EXPECT_EQ(ed.CBASE, 64) << set;
    EXPECT_EQ(ed.item, kItemSprite) << set;
    EXPECT_EQ(ed.BTX, 15) << set;
    EXPECT_EQ(ed.BTY, 15) << set;
    // And back on the user group its size returns.
    ed.selectCode(121);
    EXPECT_EQ(ed.CBASE, 120);
    EXPECT_EQ(ed.item, kItemRowColumn);
    EXPECT_EQ(ed.colIndex, 1);
    EXPECT_EQ(ed.BTX, 15);
    EXPECT_EQ(ed.BTY, 7);
  }
}

TEST_F(CharEditorTest, ChoosingAUserItemTakesTheListsFromTheBase) {
  CSET[2][40].GroupKind = kItemColumnRow;
  CSET[2][40].GroupBase = 40;
  CSET[2][40].GroupCols = 4;
  CSET[2][40].GroupRows = 2;
  ed.CBASE = 40;
  ed.chooseItem(kItemColumnRow);
  EXPECT_EQ(ed.colIndex, 3);
  EXPECT_EQ(ed.rowIndex, 1);
  EXPECT_EQ(ed.BTX, 31);
  EXPECT_EQ(ed.BTY, 15);
  // A base without sizes gives one column and one row.
  ed.CBASE = 41;
  ed.chooseItem(kItemRowColumn);
  EXPECT_EQ(ed.BTX, 7);
  EXPECT_EQ(ed.BTY, 7);
  EXPECT_EQ(ed.groupSize(), 1);
  ed.setColIndex(99);  // out of the list: the largest entry
  EXPECT_EQ(ed.BTX, 127);
}

TEST_F(CharEditorTest, MouseStrokes) {
  const int ps = 10;
  // The first click toggles whatever the button: a set pixel is cleared by the left button.
  ed.BT[1][1] = true;
  auto change = ed.mouseDown(15, 15, ps, TMouseButton::Left);
  ASSERT_TRUE(change);
  EXPECT_FALSE(ed.BT[1][1]);
  EXPECT_EQ(ed.BTM, kModeSet);
  // Moving on sets pixels and leaves set ones set.
  ed.BT[2][1] = true;
  EXPECT_FALSE(ed.mouseMove(25, 15, ps));
  EXPECT_TRUE(ed.BT[2][1]);
  change = ed.mouseMove(35, 15, ps);
  ASSERT_TRUE(change);
  EXPECT_EQ(change->x, 3);
  EXPECT_TRUE(change->set);
  // Beyond the canvas the stroke stays on its edge.
  change = ed.mouseMove(500, -40, ps);
  ASSERT_TRUE(change);
  EXPECT_EQ(change->x, 7);
  EXPECT_EQ(change->y, 0);
  ed.mouseUp();
  EXPECT_FALSE(ed.mouseMove(45, 45, ps));
  EXPECT_FALSE(ed.BT[4][4]);

  // The right button clears.
  ed.mouseDown(55, 55, ps, TMouseButton::Right);
  EXPECT_TRUE(ed.BT[5][5]);  // toggled on by the first click
  EXPECT_EQ(ed.BTM, kModeClear);
  ed.mouseMove(35, 15, ps);
  EXPECT_FALSE(ed.BT[3][1]);
  ed.mouseUp();

  // Another button toggles once and draws no further.
  ed.mouseDown(5, 75, ps, TMouseButton::Other);
  EXPECT_TRUE(ed.BT[0][7]);
  EXPECT_FALSE(ed.mouseMove(15, 75, ps));

  // Outside the visible matrix nothing happens.
  const auto before = ed.BT;
  EXPECT_FALSE(ed.mouseDown(80, 5, ps, TMouseButton::Left));
  EXPECT_FALSE(ed.mouseDown(-1, 5, ps, TMouseButton::Left));
  EXPECT_FALSE(ed.mouseDown(5, 5, 0, TMouseButton::Left));
  EXPECT_EQ(ed.BT, before);
}

TEST(PixelSize, LargestFittingSizeNeverBelowOne) {
  struct Case {
    int width, btx, expected;
  };
  for (const Case& c : {Case{1000, 7, 25}, Case{1000, 15, 25}, Case{1000, 127, 5}, Case{500, 15, 12},
                        Case{300, 7, 1}, Case{0, 127, 1}, Case{428, 127, 1}}) {
    const int n = pixelSizeFor(c.width, c.btx);
    EXPECT_EQ(n, c.expected) << c.width << "/" << c.btx;
    if (n > 1) {
      EXPECT_LE(n * (c.btx + 1), c.width - 300);
    }
  }
}

}  // namespace
