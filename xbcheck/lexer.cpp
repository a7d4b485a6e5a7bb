#include "xbcheck/lexer.h"

#include <array>

#include "common/ctype.h"
#include "tokenizer/keywords.h"

namespace xbcheck {

namespace {

constexpr size_t kMaxName = 15;

// Keyword bytes of the single separator characters, from the tokenizer's
// table, and the characters that end a word (a separator, a blank, a quote):
// a table, since every character of the program is asked.
struct SeparatorCodes {
  std::array<uint8_t, 256> code{};
  std::array<bool, 256> isSeparator{};
  std::array<bool, 256> endsWord{};
  // What a character starts, asked once for each token.
  enum Start : uint8_t { Word, Blank, Quote, Separator };
  std::array<Start, 256> starts{};
  // The keyword byte of each one-character word, -1 for none: most names of
  // a program are single letters, and the table's look-up costs more than
  // the rest of the word's lexing.
  std::array<int16_t, 256> oneCharKeyword{};
  SeparatorCodes() {
    for (int c = 0; c < 256; ++c) {
      isSeparator[c] = utokenize::isSeparator(static_cast<char>(c));
      endsWord[c] = isSeparator[c] || c == ' ' || c == '\t' || c == '"';
      starts[c] = c == ' ' || c == '\t' ? Blank : c == '"' ? Quote : isSeparator[c] ? Separator : Word;
      const char ch = static_cast<char>(c);
      oneCharKeyword[c] = static_cast<int16_t>(utokenize::GETTOKEN(std::string_view(&ch, 1)));
    }
    for (char c : utokenize::SEPERATOR) {
      const int32_t t = utokenize::GETTOKEN(std::string_view(&c, 1));
      code[static_cast<uint8_t>(c)] = t > 0 ? static_cast<uint8_t>(t) : 0;
    }
  }
};

const SeparatorCodes& separators() {
  static const SeparatorCodes table;
  return table;
}

// Most words are names or keywords: their first character already says so.
bool startsNumber(char c) { return ctype::ISDIGIT(c) || c == '.'; }

bool isNumberWord(std::string_view w) {
  if (w.empty() || !(ctype::ISDIGIT(w[0]) || w[0] == '.')) return false;
  for (size_t i = 0; i < w.size(); ++i) {
    const char c = w[i];
    if (ctype::ISDIGIT(c) || c == '.') continue;
    if ((c == 'E' || c == 'e') && i > 0) continue;
    if ((c == '+' || c == '-') && i > 1 && (w[i - 1] == 'E' || w[i - 1] == 'e')) continue;
    return false;
  }
  return true;
}

// "1E" or "2.5e": a number whose exponent sign follows as a separator.
bool awaitsExponentSign(std::string_view w) {
  if (w.size() < 2 || (w.back() != 'E' && w.back() != 'e')) return false;
  return isNumberWord(w.substr(0, w.size() - 1)) && w.find_first_of("eE") == w.size() - 1;
}

// A name: a letter, "@" or "_" first, then also digits, a "$" only last.
bool isProperName(std::string_view w) {
  const auto first = [](char c) { return ctype::ISALPHA(c) || c == '@' || c == '_'; };
  if (w.empty() || !first(w[0])) return false;
  for (size_t i = 1; i < w.size(); ++i) {
    const char c = w[i];
    if (first(c) || ctype::ISDIGIT(c)) continue;
    if (c == '$' && i + 1 == w.size()) continue;
    return false;
  }
  return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void lexLine(std::string_view s, bool tiBasic, LexedLine& out) {
  out.tokens.clear();
  out.unmatchedQuote = false;
  out.longName = {};
  out.tokenBytes = 0;
  const SeparatorCodes& seps = separators();
  size_t lineRefAt = static_cast<size_t>(-1);  // index of the last line number token
  const size_t n = s.size();
  size_t i = 0;
  // The keyword byte of the last token, 0 when it is no keyword (no keyword
  // has byte 0): the rules for a word ask it many times.
  uint8_t previous = 0;
  const auto push = [&](TokKind kind, uint8_t code, size_t from, size_t to, uint32_t bytes) {
    previous = kind == TokKind::Keyword ? code : 0;
    // (from and to lie within the line: no bounds test of substr.)
    out.tokens.push_back(Token{kind, code, false, std::string_view(s.data() + from, to - from),
                               static_cast<uint32_t>(from), static_cast<uint32_t>(to)});
    out.tokenBytes += bytes;
  };
  while (i < n) {
    const char c = s[i];
    const SeparatorCodes::Start start = seps.starts[static_cast<uint8_t>(c)];
    if (start == SeparatorCodes::Blank) {
      ++i;
      continue;
    }
    if (start == SeparatorCodes::Quote) {
      size_t j = i + 1;
      bool closed = false;
      while (j < n) {
        if (s[j] == '"') {
          if (j + 1 < n && s[j + 1] == '"') {
            j += 2;
            continue;
          }
          closed = true;
          break;
        }
        ++j;
      }
      push(TokKind::String, 0, i + 1, j, static_cast<uint32_t>(j - i + 1));
      out.tokens.back().pos = static_cast<uint32_t>(i);
      out.tokens.back().end = static_cast<uint32_t>(closed ? j + 1 : j);
      if (!closed) out.unmatchedQuote = true;
      i = closed ? j + 1 : j;
      continue;
    }
    if (start == SeparatorCodes::Separator) {
      if (c == '!' && !tiBasic) {
        out.tokenBytes += static_cast<uint32_t>(n - i);
        return;  // a remark to the end of the line
      }
      if (c == ':' && i + 1 < n && s[i + 1] == ':' && !tiBasic) {
        push(TokKind::Keyword, tok::DoubleColon, i, i + 2, 1);
        i += 2;
        continue;
      }
      push(TokKind::Keyword, seps.code[static_cast<uint8_t>(c)], i, i + 1, 1);
      ++i;
      continue;
    }
    size_t j = i;
    while (j < n && !seps.endsWord[static_cast<uint8_t>(s[j])]) ++j;
    // 1E-5 is one number: the sign after the E belongs to it.
    if ((s[j - 1] == 'E' || s[j - 1] == 'e') && j < n && (s[j] == '+' || s[j] == '-') &&
        awaitsExponentSign(s.substr(i, j - i))) {
      ++j;
      while (j < n && ctype::ISDIGIT(s[j])) ++j;
    }
    const std::string_view word = s.substr(i, j - i);
    const auto previousIs = [previous](uint8_t code) { return previous == code; };
    const bool afterCall = previousIs(tok::Call) || previousIs(tok::Sub);
    if (startsNumber(c) && isNumberWord(word)) {
      // Line numbers take three bytes; the rest of a list after one too.
      const size_t count = out.tokens.size();
      const bool listed = previousIs(tok::Comma) && count >= 2 && lineRefAt == count - 2;
      const bool goTo = previousIs(tok::To) && count >= 2 && out.tokens[count - 2].kind == TokKind::Keyword &&
                        out.tokens[count - 2].code == tok::Go;
      const bool lineRef = previousIs(tok::Goto) || previousIs(tok::Gosub) || previousIs(tok::Then) ||
                           previousIs(tok::Else) || previousIs(tok::Restore) || previousIs(tok::Run) ||
                           previousIs(tok::Return) || previousIs(tok::Using) || previousIs(tok::Error) ||
                           listed || goTo;
      if (lineRef) lineRefAt = count;
      push(TokKind::Number, 0, i, j, lineRef ? 3 : static_cast<uint32_t>(word.size() + 2));
      i = j;
      continue;
    }
    const int32_t code = afterCall           ? -1
                         : word.size() == 1 ? seps.oneCharKeyword[static_cast<uint8_t>(c)]
                                            : utokenize::GETTOKEN(word);
    if (code >= 0) {
      const uint8_t k = static_cast<uint8_t>(code);
      push(TokKind::Keyword, k, i, j, 1);
      if (k == tok::Rem) {  // the rest of the line is the remark
        out.tokens.pop_back();
        out.tokenBytes += static_cast<uint32_t>(n - j);
        return;
      }
      if (k == tok::Data || k == tok::Image) {
        size_t r = j;
        while (r < n && isBlank(s[r])) ++r;
        push(TokKind::Rest, 0, r, n, static_cast<uint32_t>(n - r + 2));
        return;
      }
      i = j;
      continue;
    }
    push(TokKind::Name, 0, i, j, static_cast<uint32_t>(word.size()));
    if (!isProperName(word)) out.tokens.back().odd = true;
    if (word.size() > kMaxName && out.longName.empty()) out.longName = word;
    i = j;
  }
}

}  // namespace xbcheck
