// Text helpers of the SXB translator. They search and replace in XB
// statements while skipping quoted strings, comments and DATA statements, so
// the import, Replace Identifier and the beautifier share them too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/logproc.h"

namespace usxb2xb {

// Lines the translator builds are limited to this many characters.
constexpr size_t kMaxLineText = 255;

// Position (1-based) of `pattern` in `line`, letter case ignored, not counting
// text inside double quotes or after a "//" or "!" comment; 0 when absent and
// always 0 for a DATA statement.
size_t POSUNQUOTED(std::string_view pattern, std::string_view line);
// POSUNQUOTED("//", line): where the "//" comment of a statement begins.
// A comment that begins the statement is found without masking the line.
size_t commentPos(std::string_view line);
// The same search, starting at 1-based position `from`.
size_t posUnquotedFrom(std::string_view pattern, std::string_view line, size_t from);

// Position (1-based) of `word` (upper case, not empty) standing as a word of
// its own in `line`: after the start or a blank, before a blank or the end
// of the line; letter case ignored, outside strings and comments. 0 when
// absent and always 0 for a DATA statement (isDataStatement). The same as
// POSUNQUOTED(" " + word + " ", " " + line + " ") for a line that is no
// DATA statement, without building either text.
size_t wordPosUnquoted(std::string_view word, std::string_view line);

// The line as the searches see it: upper case, string contents masked,
// cut before a "//" or "!" comment; empty for a DATA statement. Positions
// are those of the line.
std::string searchableText(std::string_view line);
// The same text as a view of the searches' own copy, for a caller that only
// reads it: it stays valid until the next search of any line.
std::string_view searchableView(std::string_view line);

// Position of the last character of the line's first statement.
size_t CMDEND(std::string_view line);

// The length of an explicit line number that starts `line` (digits followed
// by a blank), or 0.
size_t lineNumberLength(std::string_view line);
// The length of the label name that starts `line` (letters, digits and "_"
// followed by one ":", not "::"), or 0.
size_t labelLength(std::string_view line);

// True when `line`, after an explicit line number or a label, is a DATA
// statement: its items are data, never words the translator acts on.
bool isDataStatement(std::string_view line);

// isDataStatement(line), kept with the searches' copy of the line: for a
// line that is searched too.
bool isDataStatementSearched(std::string_view line);

// True for characters that continue an XB identifier: a name next to one of
// these is part of a longer name.
bool isIdentChar(unsigned char c);

// Replaces whole-identifier occurrences of `name` by `replacement` outside
// strings and comments. The character before a match is not a letter, digit,
// "_" or "@"; the one after is not a letter, digit, "_", "@" or "$". Works on
// at most kMaxLineText characters; when a longer line has to be cut, `log`
// (if given) receives a level-1 warning naming the line.
void REPLACEIDENT(std::string_view name, std::string_view replacement, std::string& line,
                  const TLOGPROC* log = nullptr);

// Expands a value list into a chain of comparisons: ValList("K","1,2","=")
// gives "K=1 OR K=2"; any other operator joins with " AND ".
std::string ValList(std::string_view v, std::string_view l, std::string_view op);

// Whether `list`, names each enclosed in blanks, holds " name ": a search
// for the name itself, as the list's blanks are far more frequent than the
// name's first letter, and no copy of the list.
bool listHolds(std::string_view list, std::string_view name);

// True for blank, "(", "," and ":", the characters that end a CASE variable.
bool ISSTOP(char c);

// Generated label numbers: at least three digits, zeros in front.
std::string threeDigits(int32_t n);

// Cuts `text` to kMaxLineText characters; a cut is reported as a level-1
// warning through `log` naming the line, never done silently.
void limitLine(std::string& text, const TLOGPROC* log);

}  // namespace usxb2xb
