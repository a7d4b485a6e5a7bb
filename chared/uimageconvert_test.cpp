/*
 * Checks the pixel-matrix operations against small drawn shapes. fromRows builds a matrix from
 * text rows, toRows reads an area back as text, and countSet catches pixels that appear or vanish.
 * The parameterized cases pin each of the five tool operations on one character. Further tests
 * cover sprite and user-block areas, rejected operations and areas, and the one-pixel shifts at
 * the matrix edges.
 */
#include "chared/uimageconvert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace uimageconvert;

namespace {

// Pixels from text rows, "#" set, anything else clear, starting at (0, 0).
TPixelMatrix fromRows(const std::vector<std::string>& rows) {
  // Value-initialised so every pixel the rows do not reach starts clear; the text row gives y and
  // the character gives x, matching BT[x][y].
  TPixelMatrix bt{};
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) bt[x][y] = rows[y][x] == '#';
  return bt;
}

std::vector<std::string> toRows(const TPixelMatrix& bt, int width, int height) {
  std::vector<std::string> rows;
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (int x = 0; x < width; ++x) row += bt[x][y] ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

int countSet(const TPixelMatrix& bt) {
  int n = 0;
  for (const auto& column : bt)
    for (bool b : column) n += b;
  return n;
}

// An "L" in the top-left 8 x 8 character: no two transforms give the same.
const std::vector<std::string> kShape = {
    "##......", "#.......", "#.......", "#.......", "#.......", "#.......", "#######.", "........",
};

struct TransformCase {
  const char* name;
  int op;
  std::vector<std::string> expected;
};

class CharacterTransform : public ::testing::TestWithParam<TransformCase> {};

TEST_P(CharacterTransform, ActsOnTheCharacter) {
  const TransformCase& tc = GetParam();
  TPixelMatrix bt = fromRows(kShape);
  bt[8][0] = true;  // outside the 8 x 8 area: never touched
  // Item 0 selects the character area {7, 7}; the column and row indexes play no part for it.
  IMAGECONVERT(bt, tc.op, 0, 0, 0);
  EXPECT_EQ(toRows(bt, 8, 8), tc.expected);
  EXPECT_TRUE(bt[8][0]);
}

INSTANTIATE_TEST_SUITE_P(
    Ops, CharacterTransform,
    ::testing::Values(
        TransformCase{"FlipVertical", kFlipVertical,
                      {"........", "#######.", "#.......", "#.......", "#.......", "#.......", "#.......",
                       "##......"}},
        TransformCase{"FlipHorizontal", kFlipHorizontal,
                      {"......##", ".......#", ".......#", ".......#", ".......#", ".......#", ".#######",
                       "........"}},
        // Anticlockwise: the top row becomes the left column, read upwards.
        TransformCase{"RotateLeft", kRotateLeft,
                      {"........", "......#.", "......#.", "......#.", "......#.", "......#.", "#.....#.",
                       "#######."}},
        TransformCase{"RotateRight", kRotateRight,
                      {".#######", ".#.....#", ".#......", ".#......", ".#......", ".#......", ".#......",
                       "........"}},
        TransformCase{"Invert", kInvert,
                      {"..######", ".#######", ".#######", ".#######", ".#######", ".#######", ".......#",
                       "########"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Item 1 is the 16 x 16 sprite; the L sits in its top-left corner, so each quarter turn moves it
// to another corner and only the full cycle restores it.
TEST(ImageConvert, RotationsUndoEachOtherAndFourTurnsAreIdentity) {
  TPixelMatrix bt = fromRows(kShape);
  const TPixelMatrix original = bt;
  IMAGECONVERT(bt, kRotateLeft, 1, 0, 0);
  IMAGECONVERT(bt, kRotateRight, 1, 0, 0);
  EXPECT_EQ(bt, original);
  for (int i = 0; i < 4; ++i) IMAGECONVERT(bt, kRotateRight, 1, 0, 0);
  EXPECT_EQ(bt, original);
}

TEST(ImageConvert, SpriteFlipUsesSixteenPixels) {
  TPixelMatrix bt{};
  bt[0][0] = true;
  // Flipping across 16 columns sends column 0 to 15, then flipping across 16 rows sends row 0 to
  // 15.
  IMAGECONVERT(bt, kFlipHorizontal, 1, 0, 0);
  EXPECT_TRUE(bt[15][0]);
  IMAGECONVERT(bt, kFlipVertical, 1, 0, 0);
  EXPECT_TRUE(bt[15][15]);
  EXPECT_EQ(countSet(bt), 1);
}

TEST(ImageConvert, UserBlockFlipsWholeBlockButRotatesOnlyItsFirstSquare) {
  // Three columns, one row: 24 x 8 pixels.
  TPixelMatrix bt{};
  bt[0][0] = true;
  bt[20][3] = true;  // in the third character
  // Item 2 with column index 2 gives mx 23, so column 0 goes to 23 and column 20 to 3.
  IMAGECONVERT(bt, kFlipHorizontal, 2, 2, 0);
  EXPECT_TRUE(bt[23][0]);
  EXPECT_TRUE(bt[3][3]);
  EXPECT_EQ(countSet(bt), 2);

  TPixelMatrix r{};
  r[0][0] = true;
  r[20][3] = true;
  // Rotations of a user block shrink the area to {7, 7}, so the pixel at column 20 lies outside
  // it.
  IMAGECONVERT(r, kRotateRight, 3, 2, 0);
  EXPECT_TRUE(r[7][0]);   // (0,0) turned clockwise inside the 8 x 8 square
  EXPECT_TRUE(r[20][3]);  // the rest of the block stays
  EXPECT_EQ(countSet(r), 2);

  const TArea area = transformArea(kRotateLeft, 2, 2, 0);
  EXPECT_EQ(area.mx, 7);
  EXPECT_EQ(area.my, 7);
  // Item 3 with row index 7 reaches row 63 while column index 0 keeps mx at 7; a flip keeps the
  // rectangle.
  const TArea tall = transformArea(kFlipVertical, 3, 0, 7);
  EXPECT_EQ(tall.mx, 7);
  EXPECT_EQ(tall.my, 63);
}

TEST(ImageConvert, InvertOfFullBlockAndUnknownOperation) {
  TPixelMatrix bt{};
  // Indexes 15 and 7 give the whole matrix {127, 63}, so every pixel turns on.
  IMAGECONVERT(bt, kInvert, 2, 15, 7);
  EXPECT_EQ(countSet(bt), kMatrixWidth * kMatrixHeight);
  // Operation numbers 0 and 6 lie outside 1..5 and return before touching anything.
  IMAGECONVERT(bt, 0, 2, 15, 7);
  IMAGECONVERT(bt, 6, 2, 15, 7);
  IMAGECONVERT(bt, kInvert, TArea{128, 7});  // outside the matrix: nothing
  IMAGECONVERT(bt, kRotateLeft, TArea{15, 7});  // a rotation needs a square
  EXPECT_EQ(countSet(bt), kMatrixWidth * kMatrixHeight);
}

TEST(Shift, DownThenUpRestoresTheBottomRowOfACharacter) {
  TPixelMatrix bt = fromRows(kShape);
  bt[3][7] = true;  // bottom row of the character
  const TPixelMatrix original = bt;
  shiftDown(bt);
  // Shifts move the whole matrix, so the row leaves the visible character but is kept at row 8 and
  // comes back with shiftUp.
  EXPECT_TRUE(bt[3][8]);  // now in the hidden part below the character
  EXPECT_EQ(toRows(bt, 8, 1), std::vector<std::string>{"........"});
  shiftUp(bt);
  EXPECT_EQ(bt, original);
}

TEST(Shift, LeftThenRightRestoresAndEdgesComeInClear) {
  TPixelMatrix bt = fromRows(kShape);
  const TPixelMatrix original = bt;
  shiftRight(bt);
  EXPECT_FALSE(bt[0][0]);
  EXPECT_TRUE(bt[1][0]);
  shiftLeft(bt);
  EXPECT_EQ(bt, original);

  // What leaves the matrix itself is gone.
  TPixelMatrix edge{};
  edge[0][0] = true;
  edge[127][63] = true;
  // Column 0 falls off the left edge and is lost, leaving only the pixel that moved from column
  // 127 to 126.
  shiftLeft(edge);
  EXPECT_TRUE(edge[126][63]);
  EXPECT_EQ(countSet(edge), 1);
  shiftUp(edge);
  shiftUp(edge);
  EXPECT_TRUE(edge[126][61]);
  EXPECT_EQ(countSet(edge), 1);
  edge = {};
  edge[5][63] = true;
  shiftDown(edge);
  EXPECT_EQ(countSet(edge), 0);
}

}  // namespace
