// Hex to BIN$: cleans pasted text down to hexadecimal digits and turns them
// into quoted hex strings or DATA lines for BIN$ calls.
//
// Every tool is a function of the input text. The tools treat the text the
// way the input memo holds it, with CR LF line ends: carriage return (13) and
// vertical tab (11) are line breaks, a line feed on its own is not. The window
// converts its text with `toToolText` before a step and back with
// `fromToolText` afterwards.
//
// The window drives one undo level: before every tool step it calls
// `rememberForUndo` with the input, and the Undo button shows `undo(current)`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace uHex2Bin {

// Input before the last tool step; empty when there is none.
extern std::string BAK;
// Column range selected in the input's first line (offsets from 0).
extern int32_t RC1;
extern int32_t RC2;

// Every line end of the window's text ("\n", "\r" or "\r\n") becomes "\r\n".
std::string toToolText(std::string_view memoText);
// Every "\r\n" and lone "\r" becomes "\n" again; vertical tabs stay.
std::string fromToolText(std::string_view toolText);

// The window was shown: no step to undo yet.
void resetUndo();
void rememberForUndo(std::string_view input);
// BAK when there is one, else `current` unchanged (one level only).
std::string undo(std::string_view current);

// Caret in the first line with this selection: RC1 = start, RC2 = start + length.
void setColumnSelection(int32_t selStart, int32_t selLength);
// "Remove Cols: " alone, or followed by "RC1 to RC2".
std::string removeColsCaption();
bool hasColumnSelection();

// Every character stays or becomes a blank, so the columns stay in place.
// With `sibling` a hex digit stays only next to another hex digit. Tab, VT, CR
// and the LF of a CR LF pair stay; every other character becomes a blank.
std::string removeNonHex(std::string_view text, bool sibling);
// Removes every pair of blanks, then trims every line and drops empty lines;
// the lines are joined with CR LF.
std::string condense(std::string_view text);
// Removes columns rc1+1 .. rc2 (counted from 1) from every line; nothing when
// rc1 == rc2. Line ends become CR LF.
std::string removeCols(std::string_view text, int32_t rc1, int32_t rc2);
// Replaces every occurrence of `from` (case-sensitive); an empty `from` changes nothing.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);
// Strips assembler byte-list syntax: "byte", eight blanks, ">0" and ",".
std::string byteListToHex(std::string_view text);

struct BinOptions {
  bool dataStatements = true;  // prefix "DATA "
  int32_t maxBytes = 96;       // bytes (two hex digits each) per line
  bool ignoreCRLF = false;
  bool ignoreTab = false;
  bool uppercase = true;
};
// The result lines of Create BIN$, each a quoted run of hex digits; none when
// maxBytes is 0 or less.
std::vector<std::string> createBin(std::string_view text, const BinOptions& options);

}  // namespace uHex2Bin
