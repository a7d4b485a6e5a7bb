// The cells the Screen tab's drawing tools reach, worked out on the model so
// that the tools stay thin: a line, a rectangle, a flood fill, typed text and
// the copy and paste of a region.
#pragma once

#include <string_view>
#include <vector>

#include "screens/screen.h"

namespace screens {

struct Cell {
  int row = 0;  // from 0
  int col = 0;
  bool operator==(const Cell&) const = default;
};

// The cells of a straight line from a to b, both included (Bresenham).
std::vector<Cell> lineCells(Cell a, Cell b);
// The rectangle with corners a and b: its border, or every cell inside.
std::vector<Cell> rectCells(Cell a, Cell b, bool filled);
// The cells holding the start cell's code that are joined to it across or down.
std::vector<Cell> floodCells(const Screen& screen, Cell start);
// Sets every cell inside the screen to the code; true when anything changed.
bool paintCells(Screen& screen, const std::vector<Cell>& cells, uint8_t code);

// A rectangular block of codes, as the clipboard of the tab holds it.
struct Block {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> cells;  // row by row
  bool empty() const { return width == 0 || height == 0; }
};
Block copyBlock(const Screen& screen, Cell a, Cell b);
// Writes the block with its top left cell at `at`; what falls outside stays out.
bool pasteBlock(Screen& screen, const Block& block, Cell at);
// Sets the rectangle to blanks.
bool clearBlock(Screen& screen, Cell a, Cell b);
// Text as the character codes it types (bytes 32..126 as they are, anything
// else as a blank), from `at` to the right; the cell after the last one typed.
Cell typeText(Screen& screen, Cell at, std::string_view text);

}  // namespace screens
