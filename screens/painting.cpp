/*
 * Works out which cells of a Screen the drawing tools touch and applies codes to them. Line,
 * rectangle and flood fill only return lists of Cell, while paintCells, pasteBlock, clearBlock and
 * typeText write codes. paintCells and pasteBlock skip cells outside the screen or already holding
 * the code, and report whether anything changed.
 */
#include "screens/painting.h"

#include <algorithm>
#include <cstdlib>

namespace screens {

std::vector<Cell> lineCells(Cell a, Cell b) {
  std::vector<Cell> cells;
  const int dc = std::abs(b.col - a.col), dr = -std::abs(b.row - a.row);
  const int sc = a.col < b.col ? 1 : -1, sr = a.row < b.row ? 1 : -1;
  // error combines the distances on both axes, and each step moves across, down or both. From
  // (0,0) to (2,2): dc=2, dr=-2 and error 0, so twice=0 passes both tests and every step is
  // diagonal.
  int error = dc + dr;
  Cell at = a;
  while (true) {
    cells.push_back(at);
    if (at == b) break;
    const int twice = 2 * error;
    if (twice >= dr) {
      error += dr;
      at.col += sc;
    }
    if (twice <= dc) {
      error += dc;
      at.row += sr;
    }
  }
  return cells;
}

std::vector<Cell> rectCells(Cell a, Cell b, bool filled) {
  const int top = std::min(a.row, b.row), bottom = std::max(a.row, b.row);
  const int left = std::min(a.col, b.col), right = std::max(a.col, b.col);
  std::vector<Cell> cells;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c)
      if (filled || r == top || r == bottom || c == left || c == right) cells.push_back({r, c});
  return cells;
}

std::vector<Cell> floodCells(const Screen& screen, Cell start) {
  std::vector<Cell> cells;
  if (!screen.contains(start.row, start.col)) return cells;
  const uint8_t code = screen.at(start.row, start.col);
  std::vector<bool> seen(static_cast<size_t>(screen.width) * screen.height, false);
  std::vector<Cell> stack{start};
  // Cells are marked when pushed, not when popped, so none enters the stack twice; the result
  // comes out depth-first, not row by row.
  seen[static_cast<size_t>(start.row) * screen.width + start.col] = true;
  while (!stack.empty()) {
    const Cell at = stack.back();
    stack.pop_back();
    cells.push_back(at);
    for (const Cell next : {Cell{at.row - 1, at.col}, Cell{at.row + 1, at.col}, Cell{at.row, at.col - 1},
                            Cell{at.row, at.col + 1}}) {
      if (!screen.contains(next.row, next.col) || screen.at(next.row, next.col) != code) continue;
      const size_t index = static_cast<size_t>(next.row) * screen.width + next.col;
      if (seen[index]) continue;
      seen[index] = true;
      stack.push_back(next);
    }
  }
  return cells;
}

bool paintCells(Screen& screen, const std::vector<Cell>& cells, uint8_t code) {
  bool changed = false;
  for (const Cell& c : cells) {
    if (!screen.contains(c.row, c.col) || screen.at(c.row, c.col) == code) continue;
    screen.set(c.row, c.col, code);
    changed = true;
  }
  return changed;
}

Block copyBlock(const Screen& screen, Cell a, Cell b) {
  Block block;
  const int top = std::max(0, std::min(a.row, b.row)), bottom = std::min(screen.height - 1, std::max(a.row, b.row));
  const int left = std::max(0, std::min(a.col, b.col)), right = std::min(screen.width - 1, std::max(a.col, b.col));
  // The corners are clipped to the screen, and a rectangle wholly off it leaves top past bottom or
  // left past right, which gives an empty Block; (7,7)-(9,9) does this on a 5 x 5 screen.
  if (top > bottom || left > right) return block;
  block.width = right - left + 1;
  block.height = bottom - top + 1;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) block.cells.push_back(screen.at(r, c));
  return block;
}

bool pasteBlock(Screen& screen, const Block& block, Cell at) {
  bool changed = false;
  for (int r = 0; r < block.height; ++r)
    for (int c = 0; c < block.width; ++c) {
      const uint8_t code = block.cells[static_cast<size_t>(r) * block.width + c];
      // Cells off the screen or already equal are skipped, so pasting the same block twice reports
      // false the second time.
      if (!screen.contains(at.row + r, at.col + c) || screen.at(at.row + r, at.col + c) == code) continue;
      screen.set(at.row + r, at.col + c, code);
      changed = true;
    }
  return changed;
}

bool clearBlock(Screen& screen, Cell a, Cell b) { return paintCells(screen, rectCells(a, b, true), kBlank); }

Cell typeText(Screen& screen, Cell at, std::string_view text) {
  for (char ch : text) {
    const auto u = static_cast<unsigned char>(ch);
    // Bytes are read unsigned, so high bytes become blanks instead of negative codes.
    screen.set(at.row, at.col, u >= 32 && u <= 126 ? u : uint8_t{kBlank});
    ++at.col;
  }
  return at;
}

}  // namespace screens
