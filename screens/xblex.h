// A small lexer for XB and SXB statement text, enough to read the drawing
// statements of a screen back: numbers, names, strings and punctuation, with
// a line split into statements at "::".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace screens {

struct Token {
  enum Kind { Number, Name, String, Punct } kind = Punct;
  std::string text;  // names in upper case; a string's value without quotes, "" made one quote
  bool is(std::string_view punct) const { return kind == Punct && text == punct; }
  bool isName(std::string_view name) const { return kind == Name && text == name; }
};
using Statement = std::vector<Token>;

// The statements of one line. A leading line number or SXB label is dropped,
// a remark ("!", REM, "//") ends the line; DATA keeps its items as tokens.
// `lineNumber` receives the line's number (0 when it has none).
std::vector<Statement> lexLine(std::string_view line, int* lineNumber = nullptr);

}  // namespace screens
