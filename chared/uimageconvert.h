// The pixel matrix of the pattern editor and the operations that move its
// pixels as a whole: the five transformations of the tool buttons (flips,
// rotations, inversion) and the four one-pixel shifts.
#pragma once

#include <array>

namespace uimageconvert {

// 16 x 8 characters of 8 x 8 pixels: the largest block the editor shows.
constexpr int kMatrixWidth = 128;
constexpr int kMatrixHeight = 64;

// BT[x][y]: first index the pixel column, second the pixel row; true = set.
using TPixelMatrix = std::array<std::array<bool, kMatrixHeight>, kMatrixWidth>;

// Operation numbers of IMAGECONVERT.
constexpr int kFlipVertical = 1;    // sbMirrorV
constexpr int kFlipHorizontal = 2;  // sbMirrorH
constexpr int kRotateLeft = 3;      // sbRotLeft, a quarter turn anticlockwise
constexpr int kRotateRight = 4;     // sbRotRight, a quarter turn clockwise
constexpr int kInvert = 5;          // sbInvert

// Last pixel column and row of the area a transformation works on.
struct TArea {
  int mx = 7;
  int my = 7;
};

// The area for a grouping item (0 character, 1 sprite, 2 and 3 user
// groupings sized by the column and row list indexes). The rotations of a
// user grouping turn only the top-left square, so both ends shrink to the
// smaller one.
TArea transformArea(int op, int item, int colIndex, int rowIndex);

// Transforms the pixels of columns 0..mx and rows 0..my; everything else
// stays. Unknown operations and areas outside the matrix do nothing.
void IMAGECONVERT(TPixelMatrix& bt, int op, TArea area);
// The same with the area of the grouping.
void IMAGECONVERT(TPixelMatrix& bt, int op, int item, int colIndex, int rowIndex);

// One-pixel shifts of the whole matrix, visible or not; the row or column
// that comes in is clear, the one pushed out is lost.
void shiftUp(TPixelMatrix& bt);
void shiftDown(TPixelMatrix& bt);
void shiftLeft(TPixelMatrix& bt);
void shiftRight(TPixelMatrix& bt);

}  // namespace uimageconvert
