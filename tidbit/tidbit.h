// TidBit translator: BASIC without line numbers, with labels, ".." line
// continuation, "!" and "//" comments and the pseudo token ENDIF, turned into
// a numbered XB text file. Pass 1 numbers the lines and collects the labels,
// pass 2 replaces every label used as a word by its line number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/logproc.h"

namespace tidbit {

// Every message of the translator goes through DBG at level 2 while this is set.
inline constexpr bool DEBUG = true;

inline constexpr int32_t kMaxLabels = 100;        // entries of the label table
inline constexpr int32_t kMaxCode = 1000;         // records of the code table
inline constexpr int32_t kMaxPending = 10;        // label-only lines waiting for code
inline constexpr int32_t kMaxXbLineLength = 140;  // longest XB line the TI accepts
inline constexpr int32_t kMaxLineNumber = 32767;

struct TLabel {
  std::string LabelName;  // upper case, with the final ":"
  int32_t LabelLine = 0;
};

struct TCode {
  std::string Stmt;
  int32_t BasicLine = 0;
};

// Reads SourceFile, translates it and writes XbFile. Options is not used.
// Returns 0 when the whole source was translated, 1 when a table overflowed
// or a line number went past 32767 (a level-0 message says which).
// Throws std::runtime_error when the source cannot be read or the XB file
// cannot be written.
int32_t EXPORTXB(const std::string& SourceFile, const std::string& XbFile, int32_t StartLine,
                 int32_t Increment, TLOGPROC WriteLog, const std::string& Options = "Any Options");

// The same translation on text in memory: returns the XB text ("\n" after
// every line) and sets `complete` like EXPORTXB's result 0.
std::string translateText(std::string_view source, int32_t startLine, int32_t increment,
                          TLOGPROC writeLog, bool* complete = nullptr);

// Both passes over the lines loaded by EXPORTXB/translateText. Returns false
// when the translation stopped at a table limit or the line number limit.
bool TRANSLATE(int32_t StartLine, int32_t Increment);

// Pass 2 for one statement: labels standing as whole words become line numbers.
std::string parse(const std::string& buf, int32_t linenum);

// Next source line with every white-space character made a blank; false at
// the end of the source.
bool getline(std::string& line);

// The label at the start of s including its ":", or empty.
std::string Getlabel(std::string_view s);

// Label table; names are compared in upper case. ADDLABEL returns false
// (after a level-0 message) when a new name finds the table full.
bool ADDLABEL(std::string_view name, int32_t line);
int32_t IDXLABEL(std::string_view name);
void clearLabels();
int32_t labelCount();
const TLabel& labelAt(int32_t index);  // 1-based, 1 <= index <= labelCount()

// Logs at level 2 when DEBUG is set.
void DBG(const std::string& message);
// Sets the callback DBG writes to (EXPORTXB and translateText set it too).
void setLog(TLOGPROC writeLog);

}  // namespace tidbit
