// The screen model: named grids of TI character codes (a 32 x 24 screen or a
// larger map of up to 256 x 256), each with the colours it is drawn in, and
// the 32 x 24 window of a map that XB shows at one time.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace screens {

constexpr int kTiRows = 24;
constexpr int kTiCols = 32;
constexpr int kTiCells = kTiRows * kTiCols;
constexpr int kMaxSide = 256;
constexpr int kPairCount = 16;      // colour pairs of codes 32..159, eight codes each
constexpr int kFirstPairCode = 32;  // pair k covers 32+8k .. 39+8k (XB's colour set k+1)
constexpr int kLastPairCode = 159;
constexpr int kBlank = 32;          // what CALL CLEAR leaves in every cell
// XB's colours after start-up: black on transparent, cyan screen.
constexpr int kStartupForeground = 2;
constexpr int kStartupBackground = 1;
constexpr int kStartupScreenColor = 8;
// XB's CALL CHAR and CALL COLOR reach only codes 32..143 (colour sets 1..14).
constexpr int kLastXbCode = 143;

struct ColorPair {
  int fg = kStartupForeground;  // TI colours 1..16
  int bg = kStartupBackground;
  bool operator==(const ColorPair&) const = default;
};
using ColorPairs = std::array<ColorPair, kPairCount>;

// The pair that colours `code`, or -1 for codes outside 32..159.
int pairOfCode(int code);

struct Screen {
  std::string name;
  int width = kTiCols;
  int height = kTiRows;
  std::vector<uint8_t> cells = std::vector<uint8_t>(kTiCells, kBlank);  // row by row
  ColorPairs colors{};
  int screenColor = kStartupScreenColor;

  // A screen of blanks in XB's start-up colours; the size is kept within 1..256.
  static Screen blank(std::string name, int width = kTiCols, int height = kTiRows);

  // Rows and columns count from 0 here; outside the grid at() gives a blank
  // and set() does nothing.
  bool contains(int row, int col) const { return row >= 0 && col >= 0 && row < height && col < width; }
  uint8_t at(int row, int col) const {
    return contains(row, col) ? cells[static_cast<size_t>(row) * width + col] : uint8_t{kBlank};
  }
  void set(int row, int col, uint8_t code) {
    if (contains(row, col)) cells[static_cast<size_t>(row) * width + col] = code;
  }
  // The colours a code is drawn in: its pair, or start-up colours outside 32..159.
  ColorPair colorsOf(int code) const;
  // Changes the size, keeping the cells that stay inside and filling new ones with blanks.
  void resize(int newWidth, int newHeight);

  bool operator==(const Screen&) const = default;
};

// What XB shows of a map: the 32 x 24 cells from the window's top left cell
// (row and column from 1, as CALL HCHAR counts). Cells past the map's edge are blanks.
using TiGrid = std::array<uint8_t, kTiCells>;
TiGrid windowCells(const Screen& screen, int row, int col);

// A screen name is 1..32 characters with no blanks or control characters.
bool validName(std::string_view name);

// Things worth saying about a screen that XB cannot show as drawn: codes
// 144..159, which XB cannot colour.
std::vector<std::string> screenNotes(const Screen& screen);

}  // namespace screens
