// Pass 2 of the TidBit translator: a scanner over one statement that replaces
// labels standing as whole words (between blanks, commas and the end of the
// statement) by their line numbers. Strings, parenthesised expressions and
// "!" comments are copied unchanged.
#include "common/strutil.h"
#include "tidbit/tidbit.h"

namespace tidbit {

namespace {

enum class State { Word, String, Expression };

}  // namespace

std::string parse(const std::string& buf, int32_t linenum) {
  (void)linenum;  // the number of the line being parsed; messages do not use it
  const std::string s = buf + " ";  // the final blank ends the last token
  std::string result;
  std::string token;
  State state = State::Word;
  State stringReturn = State::Word;  // state a string returns to when it ends
  int depth = 0;

  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    switch (state) {
      case State::Word:
        if (c == ' ' && token.empty()) break;
        if (c == '!') {
          result += token + s.substr(i);
          token.clear();
          i = s.size();
          break;
        }
        if (c == '"') {
          token += c;
          stringReturn = State::Word;
          state = State::String;
          break;
        }
        if (c == '(') {
          token += c;
          depth = 1;
          state = State::Expression;
          break;
        }
        if (c == ':' && i + 1 < s.size() && s[i + 1] == ':') {
          result += token;
          DBG("LITERAL: [" + token + "]");
          DBG("LITERAL: [::]");
          result = strutil::trim(result);
          if (!result.empty() && !strutil::endsWith(result, ":")) result += ' ';
          result += "::";
          token.clear();
          ++i;
          break;
        }
        if (c == ' ' || c == ',') {
          if (strutil::equalsNoCase(token, "ENDIF")) {
            // The pseudo token and its delimiter vanish.
          } else if (int32_t line = IDXLABEL(token + ":"); !token.empty() && line >= 0) {
            DBG("LABEL: [" + token + "] line " + strutil::str(line));
            result += strutil::str(line);
            result += c;
          } else {
            DBG("LITERAL: [" + token + "]");
            result += token;
            result += c;
          }
          token.clear();
          break;
        }
        token += c;
        break;

      case State::String:
        token += c;
        if (c == '"') {
          if (i + 1 < s.size() && s[i + 1] == '"') {
            token += '"';
            ++i;
          } else {
            if (stringReturn == State::Word) DBG("STRING: " + token);
            state = stringReturn;
          }
        }
        break;

      case State::Expression:
        token += c;
        if (c == '"') {
          stringReturn = State::Expression;
          state = State::String;
        } else if (c == '(') {
          ++depth;
        } else if (c == ')' && --depth == 0) {
          DBG("EXPRESSION: " + token);
          result += token;
          token.clear();
          if (i + 1 < s.size() && s[i + 1] == ' ') {
            result += ' ';
            ++i;
          }
          state = State::Word;
        }
        break;
    }
  }
  // An unterminated string or an unbalanced "(" leaves text in the token; it
  // belongs to the statement and is kept as written.
  result += token;
  return strutil::trimRight(result);
}

}  // namespace tidbit
