// The program line table and the conversion of XB text lines into the bytes
// the TI keeps in memory: keywords as token bytes, names as ASCII, numbers
// and strings length-prefixed, line references as two-byte values.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/lazytable.h"
#include "common/logproc.h"

namespace utokenize {

// The TI's own limits: line numbers 1 to 32767, each above the one before,
// so a program has at most 32767 lines. A line's text is read up to 255
// characters; its atoms can never outnumber twice its characters.
constexpr int32_t kMaxLineNumber = 32767;
constexpr int kMaxLines = kMaxLineNumber;
constexpr size_t kMaxLineText = 255;
constexpr int kMaxAtoms = 2 * static_cast<int>(kMaxLineText) + 2;

struct TLine {
  int32_t LineNr = 0;  // as written in the text
  std::string Text;    // statement text after the number, at most 255 characters
  std::string Tokens;  // token bytes without length byte and terminating zero
};

// Build statistics shared with the shell: the shell's log procedure raises
// the two counts, the conversion sets the program size.
struct TStatRec {
  int32_t Warnings = 0;
  int32_t Errors = 0;
  int32_t Size = 0;
};

// Filled from index 1; MAXL is the index of the last filled record.
extern LazyTable<TLine, kMaxLines + 1> PRG;  // built on first use
extern int32_t MAXL;
// Bytes the program takes in TI memory (tokens + length byte + zero + table entry per line).
extern uint16_t PSIZE;
// TI BASIC mode: remark text gets one trailing blank.
extern bool TIBAS;
extern TStatRec STATREC;
// The log procedure of the current run; may be empty.
extern TLOGPROC WRITELOG;
// Whether the per-line trace (level 5: atoms and token bytes of every line)
// is built. Building it costs more than the conversion itself, so a caller
// whose log shows less turns it off (see setLogVerbosity).
extern bool TRACELINES;

// Fills PRG and MAXL from the lines of an XB text; malformed lines are
// dropped with a warning. A line number the TI cannot hold (outside 1 to
// 32767, or not above the number before it) and a text longer than 255
// characters are errors (level 0) naming the line, which is not stored.
void loadLines(std::string_view text);

// Converts PRG[1..MAXL], sets PSIZE and STATREC.Size and fills the variable
// table. Throws when the program cannot be converted (a line too long, a
// line reference above 65535, a program above 65535 bytes, too many names).
void CONVERTLINES();

// Trace form of token bytes: "9C[PRINT] C7[Quotedstring] ... (printable)".
std::string HEXOUT(std::string_view bytes);

}  // namespace utokenize
