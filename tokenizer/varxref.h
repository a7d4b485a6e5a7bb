// The variable table of a tokenizer run and its cross-reference file: every
// name the conversion meets with the lines it occurs in, and the short names
// a user may pair with long ones so the TI program gets names XB accepts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/lazytable.h"
#include "common/logproc.h"

namespace utokenize {

// More names than a program the TI can load holds (every name takes at
// least one of the fewer than 32768 bytes of a PROGRAM image or MERGE file).
constexpr int kMaxVars = 32767;
constexpr size_t kMaxVarName = 32;
constexpr size_t kMaxShortName = 8;

struct TVarRef {
  std::string Name;   // as in the converted text, upper case, at most 32 characters
  std::string Short;  // replacement name, at most 8 characters, empty for none
  std::string Lines;  // "10, 20, 30": the lines where the name occurs, in the order met
  std::vector<int32_t> LineNrs{};  // the numbers in Lines, ascending, so a line is listed once
};

// Used from index 1 without gaps; the first record with an empty name ends
// the table. Index 0 is never used.
extern LazyTable<TVarRef, kMaxVars + 1> VLIST;  // built on first use

// Number of records in use (index of the last one).
int varCount();

// Empties all records.
void clearVars();

// Records that `name` occurs in line `lineNr` and, when the table pairs the
// name with a short name, replaces `name` by it. Throws std::runtime_error
// when a new name finds the table full.
void INSERTVAR(std::string& name, int32_t lineNr);
// The same for the conversion, which keeps `name` as it is: returns the
// short name the table pairs with it, empty for none.
const std::string& noteVar(std::string_view name, int32_t lineNr);

// One line of the cross-reference file (without the line end): the name
// padded to 32 columns, the short name padded to 9, then the line list.
std::string varRefLine(const TVarRef& r);

// Empties the table and reads the name/short-name pairs of `fileName` when it
// is given and exists. Returns 0, 13 (cannot open) or 14 (reading failed,
// also more pairs than the table holds).
int32_t readShortNames(const std::string& fileName, const TLOGPROC& log);

// Writes the table to `fileName`. Returns 0 or 50.
int32_t writeVarXRef(const std::string& fileName, const TLOGPROC& log);

// Lists the table in the log at level 3.
void logVarList(const TLOGPROC& log);
// Whether logVarList makes the list. A caller whose log shows less than
// level 3 turns it off (see setLogVerbosity): none of its lines is an error.
extern bool LISTVARS;

}  // namespace utokenize
