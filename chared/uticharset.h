// The character-set model: three sets of 256 TI-99/4A character patterns
// with their grouping, the preview bitmap the character grid copies from,
// and the ".cset" file that stores the sets beside a project.
//
// There is one model for the whole program. The Char tab edits `CSET`
// directly (then calls `CALLCHARUPDATE` so the preview follows), the project
// loader reads and writes the file, and the SXB translator asks two questions
// during a build:
//   - `GetChar("#CHAR1065:2")` gives the concatenated patterns a #CHAR
//     placeholder names (empty when the placeholder names nothing valid);
//   - `GetCharIfDefined(set, code)` gives a pattern only when it differs from
//     the standard one, which is what the AUTOCHAR routine is built from.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace uTICharset {

constexpr int kSetCount = 3;
constexpr int kCodeCount = 256;
constexpr size_t kPatternLength = 16;  // 8 rows of two hex digits

// Captions of the tabs that show sets 0, 1 and 2.
inline constexpr std::array<const char*, kSetCount> kSetCaptions = {"XB", "XB256", "Auxiliary"};

// Grouping kinds, the item indexes of the Size & Grouping choice.
constexpr int32_t kGroupNone = -1;
constexpr int32_t kGroupChar8x8 = 0;
constexpr int32_t kGroupSprite16x16 = 1;
constexpr int32_t kGroupRowColumn = 2;
constexpr int32_t kGroupColumnRow = 3;

struct CharEntry {
  std::string Pattern;          // upper-case hex, at most 16 digits; empty = not defined
  int32_t GroupKind = kGroupNone;
  int32_t GroupBase = -1;       // code of the group's first character
  int32_t GroupCols = 0;        // 1..16 when grouped
  int32_t GroupRows = 0;        // 1..8 when grouped
};

using CharSet = std::array<CharEntry, kCodeCount>;

// CSET[set][code]. Writers keep Pattern at most 16 characters (see setPattern).
extern std::array<CharSet, kSetCount> CSET;

// Standard TI-99/4A patterns of the printable codes 32..126; TICHAR[code - 32].
constexpr int kTICharFirst = 32;
constexpr int kTICharLast = 126;
extern const std::array<const char*, kTICharLast - kTICharFirst + 1> TICHAR;

// Black-on-white 8 x 8 rendering of every character of every set: set s in
// pixel columns 8s..8s+7, code c in pixel rows 8c..8c+7.
//
// An entry is drawn from its pattern when a pixel of it is first asked for
// after the pattern changed: a build from the command line loads a character
// set but never shows it, and drawing all of them would touch 48 KB.
class PreviewBitmap {
 public:
  static constexpr int kWidth = 8 * kSetCount;    // 24
  static constexpr int kHeight = 8 * kCodeCount;  // 2048
  static constexpr uint8_t kBlack = 0;
  static constexpr uint8_t kWhite = 255;

  // The grey value of a pixel; (x, y) must lie in the bitmap.
  uint8_t at(int x, int y) const {
    const size_t entry = static_cast<size_t>(x / 8) * kCodeCount + static_cast<size_t>(y / 8);
    if (stale_[entry]) draw(x / 8, y / 8);
    return pixels_[static_cast<size_t>(y) * kWidth + x];
  }
  // The entry is drawn again from its pattern before it is next read.
  void invalidate(int set, int code) { stale_[static_cast<size_t>(set) * kCodeCount + code] = true; }
  void invalidateAll() { stale_.set(); }

 private:
  void draw(int set, int code) const;

  mutable std::array<uint8_t, kWidth * kHeight> pixels_{};  // grey values, row by row
  mutable std::bitset<kSetCount * kCodeCount> stale_;
};
extern PreviewBitmap CSPREV;

// Outcome of reading or writing a ".cset" file. `ok` false with an empty
// `error` means the file does not exist (LOADCSET only); a non-empty `error`
// names the file (and for reading the line) and says what went wrong.
struct CsetResult {
  bool ok = false;
  std::string error;
  explicit operator bool() const { return ok; }
};

// Resets all 768 entries to the start-up state and renders them.
void INITCSET();
// Reads a ".cset" file over the current contents. Lines before a malformed
// line stay loaded; the malformed line ends the load with an error.
CsetResult LOADCSET(const std::string& fileName);
// The text SAVECSET writes: every defined, non-standard pattern, a line
// each, then one empty line. Two equal texts mean an equal file.
std::string renderCset();
// Writes renderCset() to the file (a file that holds it already is left alone).
CsetResult SAVECSET(const std::string& fileName);
// Counts the times the whole model was replaced (INITCSET, and LOADCSET
// when it read the file), so that an editor holding a working copy of some
// patterns notices and reloads instead of writing stale pixels back.
uint32_t modelGeneration();
// Counts every entry rendered into CSPREV (each pattern stored, each model
// replaced), so a view drawn from the patterns knows when to draw again.
uint32_t patternGeneration();

// Renders one entry into CSPREV (when it is next read); out-of-range
// arguments do nothing.
void CALLCHARUPDATE(int set, int code);

// Stores a pattern (cut to 16 characters) and renders the entry.
void setPattern(int set, int code, std::string_view pattern);

// TICHAR[code] for 32..126, else empty.
std::string GetTIChar(int code);
// Expands "#CHAR" + set (1..3) + three-digit code [+ ":" + count 1..9] into the
// patterns of code, code+1, ... of that set. Codes past 255 are not read. A
// placeholder that names no valid set or code gives the empty text.
std::string GetChar(std::string_view placeholder);
// The entry's pattern when it differs from the standard one, else empty.
std::string GetCharIfDefined(int set, int code);

// "A5" -> "10100101"; any non-hex character becomes "0000".
std::string hex2bin(std::string_view text);
// "1010" -> 'A'; any other text -> 'X'.
char NIBBLE2HEX(std::string_view bits);
// Decimal right-aligned in `width` with the padding blanks turned into "0".
std::string inttostrfix(int32_t value, int width);

}  // namespace uTICharset
