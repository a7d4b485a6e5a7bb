// The rules of the Variables tab without the grid: reading and writing the
// lines of the cross-reference file, the check of a short name typed by the
// user, the check for names used both as variable and as short name, and the
// text of "PreScan List".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace uvartab {

// One data row of the grid: the running number, the variable, the short name
// and the cross-reference line numbers.
struct VarRow {
  std::string number;
  std::string name;
  std::string shortName;
  std::string lines;
};

// Reads one line of the file: name = columns 1-32, short name = columns
// 33-40, cross-reference = columns 42 to the end, each trimmed. `number` is
// the running number given to the row.
VarRow parseVxrLine(const std::string& line, size_t number);

// The line written back for a row: the variable padded to 32 columns, the
// trimmed short name padded to 9 and the cross-reference text. Longer names
// are written whole.
std::string vxrLine(const VarRow& row);

// "<short> used as variable and short-name." for every pair of different rows
// where one row's variable equals the other's short name (both trimmed,
// letter case counts).
std::vector<std::string> doubleUseMessages(const std::vector<VarRow>& rows);

// The outcome of checking a short name typed into row `row`.
struct ShortNameCheck {
  std::optional<std::string> value;  // the new cell value; unset: the old value stays
  std::string error;                 // the text of the "Error" box, empty when none
};

// Short names longer than this are refused: the file keeps 8 columns for them.
constexpr size_t kMaxShortName = 8;

ShortNameCheck checkShortName(const std::vector<VarRow>& rows, size_t row, const std::string& proposed);

// "PreScan List": the short names (or the variables where none is assigned),
// in row order, separated by commas.
std::string preScanText(const std::vector<VarRow>& rows);

}  // namespace uvartab
