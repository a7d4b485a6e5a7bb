// The character grid beside the canvas and the TI palette of the two colour
// boxes: which code a grid row shows, the texts of its cells, how a typed
// pattern is cleaned up, and how rows are coloured to show the current group.
//
// Grid rows here count from 0 for the first character; the title row of the
// grid is its header and has no number.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace uchargrid {

// Set 0 ("XB") shows codes 32..159, the other sets all 256 codes.
int gridRowCount(int set);
int codeForGridRow(int set, int gridRow);
// -1 when the set's grid has no row for the code.
int gridRowForCode(int set, int code);

// Column 0: the code, for 33..127 followed by ": " and the character itself.
std::string codeCaption(int code);

// A typed pattern as it is stored: empty stands for the standard pattern of
// the code (undefined when that is blank or missing); otherwise only the hex
// digits count, filled with "0" or cut to 16, in upper case.
std::string validatePattern(int code, std::string_view text);

enum class TRowBackground { Default, Current, Group, GroupHead };

struct TCellPaint {
  TRowBackground background = TRowBackground::Default;
  bool bold = false;
};

// How the cell of `column` in the row of `code` is painted, for the set
// `set` while `cbase` is the current base character: the base row red, the
// rest of its group yellow, and in column 0 sprite and user groups bold with
// their first character in the menu colour.
TCellPaint cellPaint(int set, int cbase, int code, int column);

// The sixteen TI colours. Entry 0 is "  1 Transparent", only in the
// background box.
struct TPaletteEntry {
  const char* text;
  uint32_t rgb;
};
extern const std::array<TPaletteEntry, 16> kPalette;

// Entries of a colour box: with the transparent entry for the box whose tag
// is 1 (the background box).
std::vector<TPaletteEntry> colourList(bool withTransparent);

// Fixed colours of the editor (RGB).
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kYellow = 0xFFFF00;
constexpr uint32_t kGridGrey = 0x808080;
constexpr uint32_t kPreviewBlue = 0x0000FF;

}  // namespace uchargrid
