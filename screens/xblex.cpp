/*
 * Splits one line of XB or SXB source into statements of tokens. A leading line number is parsed
 * and handed back, and an SXB label is skipped. The rest is read token by token: "::" starts a new
 * statement, and "!", "//" or a statement-opening REM ends the line. Statements left empty are
 * dropped, so a blank or comment-only line yields no statements.
 */
#include "screens/xblex.h"

#include "common/ctype.h"
#include "common/strutil.h"

namespace screens {
namespace {

// Letters, digits, "_" and "@" all continue a name, so "A@B_1" is a single Name token.
bool nameChar(char c) { return ctype::ISALNUM(c) || c == '_' || c == '@'; }

}  // namespace

std::vector<Statement> lexLine(std::string_view line, int* lineNumber) {
  // The vector starts with one empty statement, so the loop can always append to back(); empty
  // ones are removed at the end.
  std::vector<Statement> statements(1);
  size_t i = 0;
  const auto skipBlanks = [&] {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  };
  skipBlanks();
  int number = 0;
  if (i < line.size() && ctype::ISDIGIT(line[i])) {
    size_t j = i;
    while (j < line.size() && ctype::ISDIGIT(line[j])) ++j;
    // At most nine digits are parsed, which always fit in an int; a longer run is still skipped
    // whole by i = j, and 0 is the fallback for text intOr rejects.
    number = strutil::intOr(line.substr(i, std::min<size_t>(j - i, 9)), 0);
    i = j;
  } else {
    // An SXB label: a name and one ":" at the start.
    size_t j = i;
    while (j < line.size() && (ctype::ISALNUM(line[j]) || line[j] == '_')) ++j;
    // A name followed by a single ":" is a label, but "START::" is left alone because "::" is the
    // statement separator.
    if (j > i && j < line.size() && line[j] == ':' && (j + 1 >= line.size() || line[j + 1] != ':')) i = j + 1;
  }
  if (lineNumber) *lineNumber = number;
  while (true) {
    skipBlanks();
    if (i >= line.size()) break;
    const char c = line[i];
    Statement& st = statements.back();
    // A remark ends the whole line, including any statements after it.
    if (c == '!' || (c == '/' && i + 1 < line.size() && line[i + 1] == '/')) break;
    if (c == ':' && i + 1 < line.size() && line[i + 1] == ':') {
      statements.emplace_back();
      i += 2;
      continue;
    }
    if (c == '"') {
      std::string value;
      ++i;
      while (i < line.size()) {
        if (line[i] == '"') {
          // Inside a string "" stands for one quote; an unclosed string runs to the end of the
          // line.
          if (i + 1 < line.size() && line[i + 1] == '"') {
            value += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        value += line[i++];
      }
      st.push_back({Token::String, value});
      continue;
    }
    // Digits and dots are taken greedily, so ".5" and "1.2.3" each become one Number token.
    if (ctype::ISDIGIT(c) || (c == '.' && i + 1 < line.size() && ctype::ISDIGIT(line[i + 1]))) {
      size_t j = i;
      while (j < line.size() && (ctype::ISDIGIT(line[j]) || line[j] == '.')) ++j;
      st.push_back({Token::Number, std::string(line.substr(i, j - i))});
      i = j;
      continue;
    }
    if (nameChar(c)) {
      size_t j = i;
      while (j < line.size() && nameChar(line[j])) ++j;
      // A "$" right after the name belongs to it, as in "CHR$".
      if (j < line.size() && line[j] == '$') ++j;
      std::string word = strutil::upper(line.substr(i, j - i));
      i = j;
      // REM counts as a remark only as the first word of a statement; elsewhere it stays a Name.
      if (word == "REM" && st.empty()) break;
      st.push_back({Token::Name, word});
      continue;
    }
    st.push_back({Token::Punct, std::string(1, c)});
    ++i;
  }
  std::erase_if(statements, [](const Statement& s) { return s.empty(); });
  return statements;
}

}  // namespace screens
