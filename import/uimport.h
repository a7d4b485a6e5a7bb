// XB import: turns a line-numbered XB program into SXB. Every line number a
// statement jumps to becomes a generated label ("LABEL" and at least five
// digits), the user may rename the labels, and the transfer removes the line
// numbers and indents the statements.
//
// The dialog drives it in three steps:
//   1. loadXbFile(path)          -> converted lines (xbtext) + labelList()
//   2. applyNewLabels(lines)     -> renames rows whose NewLabel is filled in
//   3. transferToSxb(lines)      -> the lines for the SXB editor
// importXbFile(path) does steps 1 and 3 in one call for the command line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/logproc.h"

namespace uimport {

// One row of the label list: the label's name in the text and the name the
// user wants instead (empty: keep it).
struct TLabelRow {
  std::string Current;
  std::string NewLabel;
};

// Keywords whose following line numbers become labels, in the order applied.
inline constexpr std::string_view kJumpKeywords[] = {"THEN",  "ELSE",   "GOTO",  "GO TO",    "RESTORE",
                                                     "GOSUB", "GO SUB", "USING", "ON ERROR", "RETURN"};

// Stores the log callback of the conversion.
void REGISTERDBG(TLOGPROC proc);

// Path of the XB file the last loadXbFile read.
extern std::string XBFILE;

// The label list of the last conversion, sorted by Current after loading.
// The dialog shows it and writes the NewLabel cells.
std::vector<TLabelRow>& labelList();

// Replaces the line numbers that follow the keyword stmt in the XB line s.
std::string ReplaceLineNumbers(std::string_view s, std::string_view stmt);
// Turns a comma-separated list of line numbers into a list of labels.
std::string SubstLabel(std::string_view l);
// Turns one line number into its label and records the label in the list.
std::string FormatLabel(std::string_view s);

// Converts every line of an XB text (empties the label list first), sorts the
// label list and places the label definitions: the converted program as it
// appears in the dialog.
std::vector<std::string> convertXb(std::string_view xbText);
// The XB text of a file's bytes: a TI program file (PROGRAM image, long or
// MERGE program) is listed first, its faults logged at level 0 and its
// warnings at level 1; anything else is taken as XB text already.
// `faults`, when given, receives what the listing found wrong (nothing for
// XB text).
struct ListingFaults {
  std::vector<std::string> errors, warnings;
};
std::string xbTextOf(const std::string& bytes, const std::string& path, ListingFaults* faults = nullptr);
// Reads the XB file (or TI program file, see xbTextOf) into convertXb and
// remembers its path. Throws std::runtime_error when the file cannot be read.
std::vector<std::string> loadXbFile(const std::string& path, ListingFaults* faults = nullptr);

// Inserts an empty line and "LABELnnnnn:" before every line whose number has
// a label in the list.
void placeLabelDefinitions(std::vector<std::string>& lines);

// Renames, in list order, every label whose NewLabel (trimmed) is not empty:
// each whole-word occurrence of the current name outside strings and
// comments becomes the new name, Current takes the new name and NewLabel is
// emptied. A new name that another row already carries is refused (level-1
// message, the row keeps both cells). Returns the number of renamed rows.
int32_t applyNewLabels(std::vector<std::string>& lines);

// The lines for the SXB editor: line numbers replaced by a blank, RETURN,
// END and SUBEND unindented, an empty line before every SUB.
std::vector<std::string> transferToSxb(const std::vector<std::string>& lines);

// The SXB text (each line followed by "\n") the import puts into the editor
// for the XB file, without renames. Throws std::runtime_error when the file
// cannot be read.
std::string importXbFile(const std::string& xbFile, TLOGPROC log);

// Lines joined with "\n" after each one.
std::string joinLines(const std::vector<std::string>& lines);

// Position (1-based) of `what` in `text` at or after character `start`
// (1-based), or 0: where the dialog selects a label's definition.
int32_t findInText(std::string_view text, std::string_view what, int32_t start);

}  // namespace uimport
