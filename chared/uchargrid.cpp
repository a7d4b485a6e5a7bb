// Character grid rows, typed patterns, row colours and the palette.
#include "chared/uchargrid.h"

#include "chared/uticharset.h"
#include "common/ctype.h"
#include "common/strutil.h"

namespace uchargrid {

using uTICharset::CSET;

namespace {

// Set 0 ("XB") starts at code 32 and has 128 rows, so it shows codes 32..159.
constexpr int kXBFirstCode = 32;
constexpr int kXBRowCount = 128;

// These guards keep `cellPaint` from indexing `CSET` out of range when given a bad set, code or
// base.
bool validSet(int set) { return set >= 0 && set < uTICharset::kSetCount; }
bool validCode(int code) { return code >= 0 && code < uTICharset::kCodeCount; }

}  // namespace

const std::array<TPaletteEntry, 16> kPalette = {{
    {"  1 Transparent", 0xFFFFFF},
    {"  2 Black", 0x000000},
    {"  3 Medium Green", 0x21C842},
    {"  4 Light Green", 0x5EDC78},
    {"  5 Blue", 0x5455ED},
    {"  6 Light Blue", 0x7D76FC},
    {"  7 Dark Red", 0xD4524D},
    {"  8 Cyan", 0x42EBF5},
    {"  9 Red", 0xFC5554},
    {"10 Light Red", 0xFF7978},
    {"11 Dark Yellow", 0xD4C154},
    {"12 Light Yellow", 0xE6CE80},
    {"13 Dark Green", 0x21B03B},
    {"14 Magenta", 0xC95BBA},
    {"15 Gray", 0xCCCCCC},
    {"16 White", 0xFFFFFF},
}};

int gridRowCount(int set) { return set == 0 ? kXBRowCount : uTICharset::kCodeCount; }

// Example for set 0: code 97 is row 65. For set 2, row and code are equal.
int codeForGridRow(int set, int gridRow) { return gridRow + (set == 0 ? kXBFirstCode : 0); }

int gridRowForCode(int set, int code) {
  const int row = code - (set == 0 ? kXBFirstCode : 0);
  return row >= 0 && row < gridRowCount(set) ? row : -1;
}

std::string codeCaption(int code) {
  std::string text = strutil::str(code);
  // Only 33..127 get the character appended, so space (32) and codes of 128 and above show just
  // the number.
  if (code >= 33 && code <= 127) text += ": " + std::string(1, static_cast<char>(code));
  return text;
}

std::string validatePattern(int code, std::string_view text) {
  std::string source(text);
  // Empty text means the standard pattern of the code. When that is missing or all zeros, the
  // result is empty, which stores the code as undefined.
  if (source.empty()) {
    source = uTICharset::GetTIChar(code);
    if (source.empty() || source == std::string(uTICharset::kPatternLength, '0')) return {};
  }
  std::string digits;
  for (char c : source)
    if (ctype::ISXDIGIT(static_cast<unsigned char>(c))) digits += c;
  if (digits.empty()) return {};
  // Padding to 16 and then cutting turns "ff" into "FF00000000000000" and cuts 18 digits down to
  // the first 16.
  digits = strutil::padRight(digits, uTICharset::kPatternLength, '0').substr(0, uTICharset::kPatternLength);
  return strutil::upper(digits);
}

TCellPaint cellPaint(int set, int cbase, int code, int column) {
  TCellPaint paint;
  if (!validSet(set) || !validCode(code)) return paint;
  const uTICharset::CharEntry& entry = CSET[set][code];
  if (code == cbase) {
    paint.background = TRowBackground::Current;
  } else if (validCode(cbase) && CSET[set][cbase].GroupBase >= 0 &&
             entry.GroupBase == CSET[set][cbase].GroupBase) {
    paint.background = TRowBackground::Group;
  }
  // This test covers every kind from sprite upward, including the user groups. Because it runs
  // after the current check, a group head in column 0 shows `GroupHead` even when it is the
  // current base.
  if (column == 0 && entry.GroupKind >= uTICharset::kGroupSprite16x16) {
    paint.bold = true;
    if (entry.GroupBase == code) paint.background = TRowBackground::GroupHead;
  }
  return paint;
}

std::vector<TPaletteEntry> colourList(bool withTransparent) {
  // Starting at 1 drops "Transparent", leaving 15 entries whose indexes are one lower than in
  // `kPalette`.
  return {kPalette.begin() + (withTransparent ? 0 : 1), kPalette.end()};
}

}  // namespace uchargrid
