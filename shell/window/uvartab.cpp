/*
 * Implements the Variables tab's rules on plain rows: reading a cross-reference line by fixed
 * columns, writing one through utokenize::varRefLine, the search for names used both ways, the
 * short-name check and the PreScan text. Each function takes the rows as a const reference and
 * leaves them unchanged.
 */
#include "shell/window/uvartab.h"

#include "common/strutil.h"
#include "tokenizer/varxref.h"

namespace uvartab {

VarRow parseVxrLine(const std::string& line, size_t number) {
  VarRow row;
  row.number = std::to_string(number);
  // Columns are counted from 1: the name takes 32, the short name the 8 after it, and column 41 is
  // skipped.
  row.name = strutil::trim(strutil::copy(line, 1, 32));
  row.shortName = strutil::trim(strutil::copy(line, 33, 8));
  row.lines = strutil::trim(strutil::copyFrom(line, 42));
  return row;
}

std::string vxrLine(const VarRow& row) {
  utokenize::TVarRef ref;
  ref.Name = row.name;
  // Only the short name is trimmed before writing; the name and the lines go out as they are.
  ref.Short = strutil::trim(row.shortName);
  ref.Lines = row.lines;
  return utokenize::varRefLine(ref);
}

std::vector<std::string> doubleUseMessages(const std::vector<VarRow>& rows) {
  std::vector<std::string> messages;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Each ordered pair of rows is checked, so every row whose short name equals another row's
    // variable adds one message.
    const std::string variable = strutil::trim(rows[i].name);
    for (size_t j = 0; j < rows.size(); ++j) {
      if (i == j) continue;
      const std::string shortName = strutil::trim(rows[j].shortName);
      if (variable == shortName) messages.push_back(shortName + " used as variable and short-name.");
    }
  }
  return messages;
}

ShortNameCheck checkShortName(const std::vector<VarRow>& rows, size_t row, const std::string& proposed) {
  // Trimmed and upper-cased before all checks, so "  c  " becomes "C".
  const std::string n = strutil::upper(strutil::trim(proposed));
  if (n.size() > kMaxShortName) return {std::nullopt, "Short name " + n + " is longer than 8 characters."};
  if (!n.empty()) {
    for (size_t i = 0; i < rows.size(); ++i) {
      // The row itself is skipped, so a row may take its own variable's name or keep its own short
      // name.
      if (i == row) continue;
      if (strutil::upper(rows[i].shortName) == n || strutil::upper(rows[i].name) == n) {
        return {std::nullopt, "Variable " + n + " already in use."};
      }
    }
  }
  // A row number past the end gives an empty variable, which counts as a number.
  const std::string v = row < rows.size() ? strutil::trim(rows[row].name) : std::string();
  const bool nString = strutil::endsWith(n, "$");
  const bool vString = strutil::endsWith(v, "$");
  // A trailing "$" marks a string; a mismatch is refused unless the proposal is empty.
  if (nString != vString) {
    // Removing a short name is always allowed.
    if (!n.empty()) return {std::nullopt, "String / Number missmatch."};
    return {std::string(), {}};
  }
  return {n, {}};
}

std::string preScanText(const std::vector<VarRow>& rows) {
  std::string text;
  // A row with no short name contributes its variable; the leading comma is cut, and no rows give
  // an empty text.
  for (const VarRow& row : rows) text += "," + (row.shortName.empty() ? row.name : row.shortName);
  return text.empty() ? text : text.substr(1);
}

}  // namespace uvartab
