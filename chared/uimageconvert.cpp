// Flips, rotations, inversion and shifts of the pattern editor's matrix.
#include "chared/uimageconvert.h"

#include <algorithm>

namespace uimageconvert {

// Item 0 gives the 8 x 8 character and item 1 the 16 x 16 sprite. Other items take the last pixel
// of column block colIndex and row block rowIndex, clamped to 0..15 and 0..7. So colIndex 2 with
// rowIndex 0 gives {23, 7}, and colIndex 20 gives mx 127.
TArea transformArea(int op, int item, int colIndex, int rowIndex) {
  switch (item) {
    case 0:
      return {7, 7};
    case 1:
      return {15, 15};
    default: {
      TArea a{8 * std::clamp(colIndex, 0, kMatrixWidth / 8 - 1) + 7,
              8 * std::clamp(rowIndex, 0, kMatrixHeight / 8 - 1) + 7};
      // Example: {23, 7} becomes {7, 7} for a rotation.
      if (op == kRotateLeft || op == kRotateRight) a.mx = a.my = std::min(a.mx, a.my);
      return a;
    }
  }
}

void IMAGECONVERT(TPixelMatrix& bt, int op, TArea area) {
  const int mx = area.mx;
  const int my = area.my;
  if (op < kFlipVertical || op > kInvert) return;
  if (mx < 0 || my < 0 || mx >= kMatrixWidth || my >= kMatrixHeight) return;
  // A rotation reads (mx - y, x) or (y, my - x): only a square stays inside.
  if ((op == kRotateLeft || op == kRotateRight) && mx != my) return;
  // Writes go to a copy so every read sees the pixels as they were before the operation;
  // transforming in place would read mirrored pixels that are already overwritten.
  TPixelMatrix tmp = bt;
  for (int x = 0; x <= mx; ++x)
    for (int y = 0; y <= my; ++y) {
      switch (op) {
        case kFlipVertical:
          tmp[x][y] = bt[x][my - y];
          break;
        case kFlipHorizontal:
          tmp[x][y] = bt[mx - x][y];
          break;
        case kRotateLeft:
          tmp[x][y] = bt[mx - y][x];
          break;
        case kRotateRight:
          tmp[x][y] = bt[y][my - x];
          break;
        default:
          tmp[x][y] = !bt[x][y];
          break;
      }
    }
  for (int x = 0; x <= mx; ++x)
    for (int y = 0; y <= my; ++y) bt[x][y] = tmp[x][y];
}

void IMAGECONVERT(TPixelMatrix& bt, int op, int item, int colIndex, int rowIndex) {
  IMAGECONVERT(bt, op, transformArea(op, item, colIndex, rowIndex));
}

void shiftUp(TPixelMatrix& bt) {
  for (auto& column : bt) {
    std::copy(column.begin() + 1, column.end(), column.begin());
    column[kMatrixHeight - 1] = false;
  }
}

void shiftDown(TPixelMatrix& bt) {
  for (auto& column : bt) {
    // copy_backward moves rows 0..62 to 1..63 starting from the end, so no row is overwritten
    // before it is read; row 63 falls out.
    std::copy_backward(column.begin(), column.end() - 1, column.end());
    column[0] = false;
  }
}

void shiftLeft(TPixelMatrix& bt) {
  std::copy(bt.begin() + 1, bt.end(), bt.begin());
  bt[kMatrixWidth - 1].fill(false);
}

void shiftRight(TPixelMatrix& bt) {
  std::copy_backward(bt.begin(), bt.end() - 1, bt.end());
  bt[0].fill(false);
}

}  // namespace uimageconvert
