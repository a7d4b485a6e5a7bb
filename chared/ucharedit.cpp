// The pattern editor's matrix, cell layout, write-back and grouping rules.
#include "chared/ucharedit.h"

#include <algorithm>

#include "chared/uticharset.h"
#include "common/strutil.h"

namespace ucharedit {

using uTICharset::CSET;
using uTICharset::kCodeCount;

namespace {

constexpr int kMaxPixelSize = 25;
// The character grid panel and its margin beside the canvas.
constexpr int kGridPanelRoom = 300;
const std::string kBlankPattern(uTICharset::kPatternLength, '0');

bool validSet(int set) { return set >= 0 && set < uTICharset::kSetCount; }
bool validCode(int code) { return code >= 0 && code < kCodeCount; }

}  // namespace

// Largest size from 25 down at which BTX + 1 pixels fit beside the grid panel, else 1. A 520-wide
// window leaves 220: a character gets 25 (200 pixels), a sprite 13 (208 pixels, as 14 would need
// 224).
int pixelSizeFor(int windowWidth, int btx) {
  for (int n = kMaxPixelSize; n > 1; --n)
    if (n * (btx + 1) <= windowWidth - kGridPanelRoom) return n;
  return 1;
}

// A CIDX value of -1 marks a cell that holds no character code.
TCharEditor::TCharEditor() {
  for (auto& column : CIDX) column.fill(-1);
}

// Reads eight pixels of row y from column x on, the leftmost as the highest bit, as two hex
// digits; pixels outside the matrix count as clear. With only BT[x][y] set the result is "80".
std::string TCharEditor::GetHex(int x, int y) const {
  std::string bits;
  for (int i = 0; i < 8; ++i) {
    const int px = x + i;
    const bool set = px >= 0 && px < kMatrixWidth && y >= 0 && y < kMatrixHeight && BT[px][y];
    bits += set ? '1' : '0';
  }
  return {uTICharset::NIBBLE2HEX(bits.substr(0, 4)), uTICharset::NIBBLE2HEX(bits.substr(4, 4))};
}

// Inverse of GetHex for one row. Pixels past the bits the text supplies are cleared; columns
// outside the matrix are skipped.
void TCharEditor::SETHEX(int x, int y, std::string_view hex) {
  if (y < 0 || y >= kMatrixHeight) return;
  const std::string bits = uTICharset::hex2bin(hex);
  for (int i = 0; i < 8; ++i) {
    const int px = x + i;
    if (px < 0 || px >= kMatrixWidth) continue;
    BT[px][y] = static_cast<size_t>(i) < bits.size() && bits[i] == '1';
  }
}

// Lays the grouping's codes over the cells, then loads each placed code's pattern into the matrix.
// The cells in use come from BTX and BTY: BTX 31 gives (31 - 7) / 8 = 3, so columns 0 to 3.
void TCharEditor::CALCCHARINDEX() {
  for (auto& column : CIDX) column.fill(-1);
  const int lastCol = std::clamp((BTX - 7) / 8, 0, kCellCols - 1);
  const int lastRow = std::clamp((BTY - 7) / 8, 0, kCellRows - 1);
  // A group near the end of the set runs out of codes; those cells stay empty.
  auto place = [&](int c, int r, int code) { CIDX[c][r] = validCode(code) ? code : -1; };
  int k = CBASE;
  // Row-column groupings number codes down each column first, the other user grouping along each
  // row first: 2 x 2 from code 20 puts 21 below 20 in the first case, beside it in the second.
  switch (item) {
    case kItemCharacter:
      place(0, 0, CBASE);
      break;
    case kItemSprite:
      // Top-left, bottom-left, top-right, bottom-right: a magnified sprite.
      place(0, 0, CBASE);
      place(0, 1, CBASE + 1);
      place(1, 0, CBASE + 2);
      place(1, 1, CBASE + 3);
      break;
    case kItemRowColumn:
      for (int c = 0; c <= lastCol; ++c)
        for (int r = 0; r <= lastRow; ++r) place(c, r, k++);
      break;
    default:
      for (int r = 0; r <= lastRow; ++r)
        for (int c = 0; c <= lastCol; ++c) place(c, r, k++);
      break;
  }
  if (!validSet(CPAGE)) return;
  for (int c = 0; c < kCellCols; ++c)
    for (int r = 0; r < kCellRows; ++r) {
      const int code = CIDX[c][r];
      if (code < 0) continue;
      const std::string& pattern = CSET[CPAGE][code].Pattern;
      // strutil::copy counts from 1, so row j takes digits 2j+1 and 2j+2; "003844447C444444" gives
      // row 1 the byte 38.
      for (int j = 0; j < 8; ++j) SETHEX(8 * c, 8 * r + j, strutil::copy(pattern, 2 * j + 1, 2));
    }
}

// Packs the cell's eight rows into one pattern and stores it under the cell's code, returning that
// code, or -1 for a cell off the layout, an invalid set or a cell with no code.
int TCharEditor::SETGRIDHEX(int c, int r) {
  if (c < 0 || c >= kCellCols || r < 0 || r >= kCellRows || !validSet(CPAGE)) return -1;
  const int code = CIDX[c][r];
  if (!validCode(code)) return -1;
  std::string text;
  for (int j = 0; j < 8; ++j) text += GetHex(8 * c, 8 * r + j);
  // An undefined character stays undefined while it is blank.
  if (CSET[CPAGE][code].Pattern.empty() && text == kBlankPattern) text.clear();
  uTICharset::setPattern(CPAGE, code, text);
  return code;
}

int TCharEditor::groupSize() const {
  switch (item) {
    case kItemCharacter:
      return 1;
    case kItemSprite:
      return 4;
    default:
      return (colIndex + 1) * (rowIndex + 1);
  }
}

void TCharEditor::GROUPCHAR() {
  if (!validSet(CPAGE) || !validCode(CBASE)) return;
  auto& set = CSET[CPAGE];
  if (set[CBASE].GroupKind != uTICharset::kGroupNone) {
    // Dissolve the old group into one-character groups. The base of CBASE is
    // read anew for every member, as CBASE itself may be among them.
    const int base = set[CBASE].GroupBase;
    for (int code = validCode(base) ? base : CBASE; code < kCodeCount; ++code) {
      // Members are taken to be consecutive codes from the base; the walk stops at the first code
      // with another base.
      if (set[code].GroupBase != set[CBASE].GroupBase) break;
      set[code].GroupBase = code;
      set[code].GroupKind = uTICharset::kGroupChar8x8;
      set[code].GroupCols = 0;
      set[code].GroupRows = 0;
    }
  }
  const int count = groupSize();
  // Stamps the new grouping on CBASE and the codes after it, cut off at the end of the set: a
  // sprite at 64 marks 64 to 67 with base 64.
  for (int code = CBASE; code < CBASE + count && code < kCodeCount; ++code) {
    set[code].GroupKind = item;
    set[code].GroupBase = CBASE;
    set[code].GroupCols = colIndex + 1;
    set[code].GroupRows = rowIndex + 1;
  }
}

// A character gives 16 digits; anything larger gives 64, the left eight columns' 16 rows and then
// the right eight's, so only the top-left 16 x 16 pixels appear.
std::string TCharEditor::hexFieldText() const {
  std::string text;
  if (item == kItemCharacter) {
    for (int r = 0; r < 8; ++r) text += GetHex(0, r);
  } else {
    for (int r = 0; r < 16; ++r) text += GetHex(0, r);
    for (int r = 0; r < 16; ++r) text += GetHex(8, r);
  }
  return text;
}

// Reads text in hexFieldText's layout; with positions counted from 1, the right half's row r
// starts at digit 2r + 33.
void TCharEditor::applyHexDigits(std::string_view digits) {
  if (item == kItemCharacter) {
    for (int r = 0; r < 8; ++r) SETHEX(0, r, strutil::copy(digits, 2 * r + 1, 2));
  } else {
    for (int r = 0; r < 16; ++r) {
      SETHEX(0, r, strutil::copy(digits, 2 * r + 1, 2));
      SETHEX(8, r, strutil::copy(digits, 2 * r + 33, 2));
    }
  }
}

// Returns just the codes actually stored; cells with no code are skipped.
std::vector<int> TCharEditor::writeBack() {
  std::vector<int> written;
  auto put = [&](int c, int r) {
    const int code = SETGRIDHEX(c, r);
    if (code >= 0) written.push_back(code);
  };
  switch (item) {
    case kItemCharacter:
      put(0, 0);
      break;
    case kItemSprite:
      put(0, 0);
      put(1, 0);
      put(0, 1);
      put(1, 1);
      break;
    default:
      for (int c = 0; c <= colIndex; ++c)
        for (int r = 0; r <= rowIndex; ++r) put(c, r);
      break;
  }
  return written;
}

void TCharEditor::setBtFromLists() {
  BTX = 8 * colIndex + 7;
  BTY = 8 * rowIndex + 7;
}

void TCharEditor::chooseItem(int newItem) {
  item = std::clamp(newItem, kItemCharacter, kItemColumnRow);
  if (item == kItemCharacter) {
    BTX = BTY = 7;
  } else if (item == kItemSprite) {
    BTX = BTY = 15;
  } else {
    // A user grouping takes its size from the base character's stored columns and rows; a count of
    // 0 or none clamps to one cell.
    const uTICharset::CharEntry* base =
        validSet(CPAGE) && validCode(CBASE) ? &CSET[CPAGE][CBASE] : nullptr;
    colIndex = base ? std::clamp(base->GroupCols - 1, 0, kCellCols - 1) : 0;
    rowIndex = base ? std::clamp(base->GroupRows - 1, 0, kCellRows - 1) : 0;
    setBtFromLists();
  }
}

void TCharEditor::setColIndex(int index) {
  colIndex = std::clamp(index, 0, kCellCols - 1);
  BTX = 8 * colIndex + 7;
}

void TCharEditor::setRowIndex(int index) {
  rowIndex = std::clamp(index, 0, kCellRows - 1);
  BTY = 8 * rowIndex + 7;
}

// Jumps to the base of the code's group and restores its item and size, so picking a sprite member
// edits the whole sprite; a code with no group is grouped with the current item and size.
void TCharEditor::selectCode(int code) {
  if (!validSet(CPAGE) || !validCode(code)) return;
  CBASE = code;
  const uTICharset::CharEntry entry = CSET[CPAGE][code];
  if (entry.GroupKind == uTICharset::kGroupNone) {
    GROUPCHAR();
    return;
  }
  if (validCode(entry.GroupBase)) CBASE = entry.GroupBase;
  colIndex = std::clamp(entry.GroupCols - 1, 0, kCellCols - 1);
  rowIndex = std::clamp(entry.GroupRows - 1, 0, kCellRows - 1);
  item = std::clamp(entry.GroupKind, kItemCharacter, kItemColumnRow);
  setBtFromLists();
  // Characters and sprites have fixed sizes whatever the lists say.
  const int baseKind = CSET[CPAGE][CBASE].GroupKind;
  if (baseKind == kItemCharacter) BTX = BTY = 7;
  if (baseKind == kItemSprite) BTX = BTY = 15;
}

// Divides by the pixel size to find the matrix pixel: at 25, X = 212 is column 8. Points past the
// shown block change nothing; a button other than left or right leaves the mode at none, so the
// moves that follow do nothing.
std::optional<TPixelChange> TCharEditor::mouseDown(int X, int Y, int ps, TMouseButton button) {
  if (ps < 1 || X < 0 || Y < 0) return std::nullopt;
  const int x = X / ps;
  const int y = Y / ps;
  if (x > BTX || y > BTY || x >= kMatrixWidth || y >= kMatrixHeight) return std::nullopt;
  BTM = button == TMouseButton::Left ? kModeSet : button == TMouseButton::Right ? kModeClear : kModeNone;
  // The first click of a stroke toggles, whichever button it is.
  BT[x][y] = !BT[x][y];
  return TPixelChange{x, y, BT[x][y]};
}

std::optional<TPixelChange> TCharEditor::mouseMove(int X, int Y, int ps) {
  if (BTM == kModeNone || ps < 1) return std::nullopt;
  // A stroke that leaves the canvas keeps drawing on its edge; it never
  // reaches the hidden part of the matrix.
  const int x = std::clamp(X / ps, 0, std::min(BTX, kMatrixWidth - 1));
  const int y = std::clamp(Y / ps, 0, std::min(BTY, kMatrixHeight - 1));
  const bool want = BTM == kModeSet;
  // A change is returned only when the pixel flips, so a stroke crossing one pixel again reports
  // nothing new.
  if (BT[x][y] == want) return std::nullopt;
  BT[x][y] = want;
  return TPixelChange{x, y, want};
}

void TCharEditor::clearMatrix() {
  for (auto& column : BT) column.fill(false);
}

}  // namespace ucharedit
