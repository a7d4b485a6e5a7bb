// The pattern editor's working state and its rules, free of any window code:
// the pixel matrix, which character sits in which 8 x 8 cell, loading the
// matrix from the character-set model and writing it back, recording and
// restoring groupings, and what a mouse stroke does to the pixels.
//
// The Char tab owns one TCharEditor, routes its events here and repaints
// what changed. Everything reads and writes the one model uTICharset::CSET.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chared/uimageconvert.h"

namespace ucharedit {

using uimageconvert::kMatrixHeight;
using uimageconvert::kMatrixWidth;
constexpr int kCellCols = kMatrixWidth / 8;   // 16 character columns
constexpr int kCellRows = kMatrixHeight / 8;  // 8 character rows

// Items of the Size & Grouping choice (they are also the GroupKind values).
constexpr int kItemCharacter = 0;  // "8 x 8 - Character"
constexpr int kItemSprite = 1;     // "16 x 16 - Sprite"
constexpr int kItemRowColumn = 2;  // "User - Row > Column": codes run down each column
constexpr int kItemColumnRow = 3;  // "User - Column > Row ": codes run along each row

// Drawing modes while a button is held (BTM).
constexpr int32_t kModeNone = -1;
constexpr int32_t kModeSet = 1;
constexpr int32_t kModeClear = 2;

enum class TMouseButton { Left, Right, Other };

// A pixel that a mouse action changed, for the caller to redraw.
struct TPixelChange {
  int x = 0;
  int y = 0;
  bool set = false;
};

// Largest pixel size from 25 down to 1 for which the canvas fits into the
// window width less the 300 pixels of the grid panel; never below 1.
int pixelSizeFor(int windowWidth, int btx);

class TCharEditor {
 public:
  uimageconvert::TPixelMatrix BT{};
  int32_t BTX = 7;              // last visible pixel column: 7, 15, ..., 127
  int32_t BTY = 7;              // last visible pixel row: 7, 15, ..., 63
  int32_t BTM = kModeNone;
  // CIDX[c][r]: code shown in character cell (c, r); -1 = none.
  std::array<std::array<int32_t, kCellRows>, kCellCols> CIDX{};
  int32_t CPAGE = 2;            // set index: 0 "XB", 1 "XB256", 2 "Auxiliary"
  int32_t CBASE = 0;            // first character of the current group
  bool HEXMANMODE = false;      // the hex field's text is the master while typing

  // Mirrors of the Size & Grouping choice and the column and row lists.
  int32_t item = kItemCharacter;
  int32_t colIndex = 0;  // cbCol: 0 = "1 Column" .. 15 = "16 Columns"
  int32_t rowIndex = 0;  // cbRow: 0 = "1 Row" .. 7 = "8 Rows"

  TCharEditor();

  // Two hex digits of pixels x..x+7 of row y, leftmost pixel most significant.
  // Pixels outside the matrix count as clear.
  std::string GetHex(int x, int y) const;
  // Sets pixels x..x+7 of row y from the bits of `hex`; missing bits clear.
  void SETHEX(int x, int y, std::string_view hex);

  // Fills CIDX for the current grouping and loads those cells from the
  // patterns of set CPAGE. Codes past 255 leave their cell empty.
  void CALCCHARINDEX();
  // Writes cell (c, r) back into its character; returns the code written,
  // or -1 when the cell shows no character.
  int SETGRIDHEX(int c, int r);
  // Records the current grouping in the characters from CBASE on, after
  // dissolving the group CBASE belonged to.
  void GROUPCHAR();

  // Number of characters the current grouping covers.
  int groupSize() const;
  // The hex definition box exists for the character and sprite items only.
  bool hexBoxShown() const { return item == kItemCharacter || item == kItemSprite; }
  // Digits the hex field holds: 16 for a character, 64 otherwise.
  int hexDigitCount() const { return item == kItemCharacter ? 16 : 64; }
  // The hex field's text rebuilt from the matrix: rows 0..7 of a character,
  // or the left half of a sprite top to bottom followed by the right half.
  std::string hexFieldText() const;
  // Sets the matrix from hex digits in the same order as hexFieldText.
  void applyHexDigits(std::string_view digits);
  // Writes every cell of the grouping back; returns the codes written.
  std::vector<int> writeBack();

  // The grouping item chosen: sets the lists (from CBASE's group for the user
  // items) and BTX, BTY. The caller then records and reloads.
  void chooseItem(int newItem);
  // A column or row list change: BTX or BTY follows.
  void setColIndex(int index);
  void setRowIndex(int index);
  // A grid row was selected: CBASE becomes its code; an ungrouped character
  // takes the current grouping, a grouped one brings back its group (CBASE,
  // item, lists, BTX, BTY). The caller then resizes and reloads.
  void selectCode(int code);

  // Mouse on the canvas at widget position (X, Y) with pixel size ps.
  std::optional<TPixelChange> mouseDown(int X, int Y, int ps, TMouseButton button);
  std::optional<TPixelChange> mouseMove(int X, int Y, int ps);
  void mouseUp() { BTM = kModeNone; }

  // Clears the whole matrix, visible or not.
  void clearMatrix();

 private:
  void setBtFromLists();
};

}  // namespace ucharedit
