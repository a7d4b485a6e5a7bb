/*
 * Renders a finding as one line of text. tiWords gives the TI's message words for the finding's
 * text, worded for the chosen dialect, and whenWords gives the stage. format joins these with the
 * XB line, an optional source line, the statement cut to at most 80 characters and an optional
 * detail.
 */
#include "xbcheck/message.h"

namespace xbcheck {

namespace {

// Long statements are cut so a message stays within one log line.
constexpr size_t kStatementShown = 80;

}  // namespace

const char* tiWords(TiText text, Dialect dialect) {
  // Only a few texts differ between dialects; the rest return the same words for both.
  const bool tb = dialect == Dialect::TiBasic;
  switch (text) {
    case TiText::SyntaxError: return tb ? "INCORRECT STATEMENT" : "SYNTAX ERROR";
    case TiText::StringNumberMismatch: return "STRING-NUMBER MISMATCH";
    case TiText::BadValue: return "BAD VALUE";
    case TiText::BadArgument: return "BAD ARGUMENT";
    case TiText::LineNotFound: return "LINE NOT FOUND";
    case TiText::BadLineNumber: return "BAD LINE NUMBER";
    case TiText::UnmatchedQuotes: return "UNMATCHED QUOTES";
    case TiText::LineTooLong: return "LINE TOO LONG";
    case TiText::NameTooLong: return tb ? "BAD NAME" : "NAME TOO LONG";
    case TiText::ForNextNesting: return tb ? "FOR-NEXT ERROR" : "FOR-NEXT NESTING";
    case TiText::NextWithoutFor: return tb ? "FOR-NEXT ERROR" : "NEXT WITHOUT FOR";
    case TiText::IllegalAfterSubprogram: return "ILLEGAL AFTER SUBPROGRAM";
    case TiText::MissingSubend: return "MISSING SUBEND";
    case TiText::MustBeInSubprogram: return "MUST BE IN SUBPROGRAM";
    case TiText::SubprogramNotFound: return tb ? "BAD NAME" : "SUBPROGRAM NOT FOUND";
    case TiText::IncorrectArgumentList: return "INCORRECT ARGUMENT LIST";
    case TiText::OptionBaseError: return "OPTION BASE ERROR";
    case TiText::BadSubscript: return "BAD SUBSCRIPT";
  }
  // Reached only for a value outside the enumerators, such as one made by a cast.
  return "";
}

const char* whenWords(When when) {
  switch (when) {
    case When::Typing: return "when the line is typed";
    case When::RunStart: return "when RUN starts";
    case When::LineRuns: return "when the line runs";
  }
  return "";
}

std::string format(const Message& m, Dialect dialect, int32_t sourceLine) {
  std::string out = m.severity == Severity::Error ? "ERROR: " : "WARNING: ";
  out += tiWords(m.text, dialect);
  out += " in line ";
  out += std::to_string(m.xbLine);
  // A source line of zero or less is left out, so callers without one pass the default.
  if (sourceLine > 0) out += " (SXB line " + std::to_string(sourceLine) + ")";
  out += ": ";
  // A 100-character statement keeps its first 77 characters plus "...", exactly 80 in all; one of
  // 80 or fewer is shown whole.
  if (m.statement.size() > kStatementShown)
    out += m.statement.substr(0, kStatementShown - 3) + "...";
  else
    out += m.statement;
  out += " (";
  // An empty detail adds no separator, giving just "(when the line runs)".
  if (!m.detail.empty()) out += m.detail + "; ";
  out += whenWords(m.when);
  out += ')';
  return out;
}

}  // namespace xbcheck
