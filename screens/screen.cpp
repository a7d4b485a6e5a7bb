/*
 * Implements the screen model: mapping codes to colour pairs, creating and resizing screens with
 * each side clamped to 1..256, copying a 32 x 24 window out of a map, and checking names and codes
 * against what XB can do. Cells are stored row by row with the width as stride, so resize builds a
 * new vector instead of changing the old one in place.
 */
#include "screens/screen.h"

#include <algorithm>

#include "common/strutil.h"

namespace screens {

int pairOfCode(int code) {
  if (code < kFirstPairCode || code > kLastPairCode) return -1;
  // Each pair covers eight codes: code 65 gives (65-32)/8 = 4, the fifth pair.
  return (code - kFirstPairCode) / 8;
}

Screen Screen::blank(std::string name, int width, int height) {
  Screen s;
  s.name = std::move(name);
  s.width = std::clamp(width, 1, kMaxSide);
  s.height = std::clamp(height, 1, kMaxSide);
  s.cells.assign(static_cast<size_t>(s.width) * s.height, kBlank);
  return s;
}

ColorPair Screen::colorsOf(int code) const {
  const int pair = pairOfCode(code);
  return pair < 0 ? ColorPair{} : colors[static_cast<size_t>(pair)];
}

void Screen::resize(int newWidth, int newHeight) {
  newWidth = std::clamp(newWidth, 1, kMaxSide);
  newHeight = std::clamp(newHeight, 1, kMaxSide);
  std::vector<uint8_t> next(static_cast<size_t>(newWidth) * newHeight, kBlank);
  for (int r = 0; r < std::min(height, newHeight); ++r)
    for (int c = 0; c < std::min(width, newWidth); ++c) next[static_cast<size_t>(r) * newWidth + c] = at(r, c);
  width = newWidth;
  height = newHeight;
  cells = std::move(next);
}

TiGrid windowCells(const Screen& screen, int row, int col) {
  TiGrid grid;
  for (int r = 0; r < kTiRows; ++r)
    for (int c = 0; c < kTiCols; ++c) grid[static_cast<size_t>(r) * kTiCols + c] = screen.at(row - 1 + r, col - 1 + c);
  return grid;
}

bool validName(std::string_view name) {
  if (name.empty() || name.size() > 32) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    // Rejects space (32), the control codes below it and 127. Bytes above 127 pass.
    return u > 32 && u != 127;
  });
}

std::vector<std::string> screenNotes(const Screen& screen) {
  std::vector<std::string> notes;
  const bool uncolourable = std::any_of(screen.cells.begin(), screen.cells.end(),
                                        [](uint8_t code) { return code > kLastXbCode && code <= kLastPairCode; });
  if (uncolourable)
    notes.push_back("Screen " + screen.name +
                    " uses codes 144-159, which XB cannot colour (CALL COLOR reaches sets 1-14, codes 32-143).");
  return notes;
}

}  // namespace screens
