/*
 * Checks the cell sets of the drawing tools on small screens, including corner order, clipping at
 * the edge and change reporting.
 */
#include "screens/painting.h"

#include <gtest/gtest.h>

namespace screens {
namespace {

TEST(Painting, LinesAndRectangles) {
  const std::vector<Cell> diagonal{{0, 0}, {1, 1}, {2, 2}};
  EXPECT_EQ(lineCells({0, 0}, {2, 2}), diagonal);
  const std::vector<Cell> backwards{{3, 4}, {3, 3}, {3, 2}};
  EXPECT_EQ(lineCells({3, 4}, {3, 2}), backwards);
  EXPECT_EQ(lineCells({5, 5}, {5, 5}), (std::vector<Cell>{Cell{5, 5}}));
  // A shallow line touches every column once.
  const std::vector<Cell> shallow = lineCells({0, 0}, {2, 9});
  EXPECT_EQ(shallow.size(), 10u);
  EXPECT_EQ(shallow.back(), (Cell{2, 9}));
  EXPECT_EQ(rectCells({1, 1}, {3, 4}, true).size(), 12u);
  EXPECT_EQ(rectCells({3, 4}, {1, 1}, false).size(), 10u);  // corners either way round
}

TEST(Painting, FloodFillStaysInsideItsCode) {
  Screen s = Screen::blank("F", 6, 4);
  // A wall down column 2 of a 6 x 4 screen leaves columns 0 and 1 on the left, 2 x 4 = 8 cells,
  // for the fill.
  paintCells(s, rectCells({0, 2}, {3, 2}, true), 42);  // a wall down column 2
  const std::vector<Cell> left = floodCells(s, {1, 0});
  EXPECT_EQ(left.size(), 8u);
  paintCells(s, left, 65);
  EXPECT_EQ(s.at(3, 1), 65);
  EXPECT_EQ(s.at(0, 3), kBlank);
  // Started on a wall cell, the fill follows the wall's own code and finds its 4 cells.
  EXPECT_EQ(floodCells(s, {0, 2}).size(), 4u);
  EXPECT_TRUE(floodCells(s, {9, 9}).empty());
}

TEST(Painting, CopyPasteClearAndTyping) {
  Screen s = Screen::blank("C", 5, 5);
  typeText(s, {0, 0}, "AB\tC");
  EXPECT_EQ(s.at(0, 2), kBlank);  // a tab types a blank
  EXPECT_EQ(s.at(0, 3), 'C');
  const Block block = copyBlock(s, {0, 0}, {1, 3});
  EXPECT_EQ(block.width, 4);
  EXPECT_EQ(block.height, 2);
  // Pasting the 4 x 2 block at row 4, column 3 of a 5 x 5 screen lands only A and B, in row 4.
  EXPECT_TRUE(pasteBlock(s, block, {4, 3}));  // only the part inside lands
  EXPECT_EQ(s.at(4, 3), 'A');
  EXPECT_EQ(s.at(4, 4), 'B');
  EXPECT_FALSE(pasteBlock(s, block, {4, 3}));
  EXPECT_TRUE(clearBlock(s, {0, 0}, {0, 4}));
  EXPECT_EQ(s.at(0, 0), kBlank);
  EXPECT_TRUE(copyBlock(s, {7, 7}, {9, 9}).empty());
}

}  // namespace
}  // namespace screens
