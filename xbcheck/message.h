// One finding of the XB check: the XB line, the statement, the TI's own
// message text, how sure the check is, and when the TI itself would notice.
#pragma once

#include <cstdint>
#include <string>

namespace xbcheck {

// An error is what the TI is certain to reject; a warning is what it
// probably rejects, or what the programmer may intend.
enum class Severity : uint8_t { Error, Warning };

// The TI's stages: a line typed in, the pre-scan when RUN starts, the
// statement when it runs (a fault there is latent until the line runs).
enum class When : uint8_t { Typing, RunStart, LineRuns };

// The TI's message texts the check can give.
enum class TiText : uint8_t {
  SyntaxError,
  StringNumberMismatch,
  BadValue,
  BadArgument,
  LineNotFound,
  BadLineNumber,
  UnmatchedQuotes,
  LineTooLong,
  NameTooLong,
  ForNextNesting,
  NextWithoutFor,
  IllegalAfterSubprogram,
  MissingSubend,
  MustBeInSubprogram,
  SubprogramNotFound,
  IncorrectArgumentList,
  OptionBaseError,
  BadSubscript,
};

enum class Dialect : uint8_t { ExtendedBasic, TiBasic };

struct Message {
  int32_t xbLine = 0;
  std::string statement;  // the statement as written (shortened when long)
  Severity severity = Severity::Error;
  TiText text = TiText::SyntaxError;
  When when = When::LineRuns;
  std::string detail;  // what is wrong, in a few words
  bool operator==(const Message&) const = default;
};

// The TI's words for `text`; TI BASIC words a few of them differently.
const char* tiWords(TiText text, Dialect dialect = Dialect::ExtendedBasic);

// "when the line runs", "when RUN starts", "when the line is typed".
const char* whenWords(When when);

// One line of text:
//   ERROR: SYNTAX ERROR in line 1230: CALL HCHAR(1,2) (HCHAR takes 3 or 4 arguments; when the line runs)
// With a source line: "... in line 1230 (SXB line 45): ...".
std::string format(const Message& m, Dialect dialect = Dialect::ExtendedBasic, int32_t sourceLine = 0);

}  // namespace xbcheck
