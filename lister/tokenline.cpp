#include "lister/tokenline.h"

#include <cstdint>

#include "common/ctype.h"
#include "tokenizer/keywords.h"

namespace lister {

namespace {

using namespace utokenize;

// What a piece of the listing is, as far as the blanks around it go.
enum class Piece {
  None,         // start of the line
  Word,         // a name, a number, a line reference, an unquoted value
  Keyword,      // a keyword without a blank of its own after it (OR, BEEP, ALL, TAB, CHR$)
  Statement,    // a keyword that always takes a blank after it (PRINT, THEN, USING)
  DoubleColon,  // "::", which also takes a blank after it
  Remark,       // "!", followed by the remark as stored
  Hash,         // "#", a keyword token without letters
  String,       // a quoted string
  Colon,        // ":"
  Symbol,       // any other operator or punctuation
};

// Keywords that begin or structure a statement; the TI puts a blank after
// them even before punctuation ("INPUT ,", "PRINT :", "USING \"##\"").
bool isStatementKeyword(uint8_t token) {
  return (token >= 0x81 && token <= 0xB2 && token != kTokDoubleColon && token != kTokBang) ||
         token == kTokUsing;
}

// Every keyword token, "::", "!" and "#" included, as opposed to the
// operators and punctuation.
bool keywordToken(Piece p) {
  return p == Piece::Keyword || p == Piece::Statement || p == Piece::DoubleColon || p == Piece::Remark ||
         p == Piece::Hash;
}

// A piece whose text ends in a letter, a digit, "$" or a closing quote.
bool endsInWord(Piece p) {
  return p == Piece::Word || p == Piece::Keyword || p == Piece::String;
}

// The TI's LIST puts a blank after a statement keyword and "::", and before
// any keyword token that follows a name, a number, a string or a lettered
// keyword ("G #H", "\"B\" OR", "A ::"), but not after punctuation ("):: ",
// ";:: ", ",RELATIVE"). Elsewhere a blank stands before a name or number
// that follows a name, a number, a lettered keyword or a string, and where
// two pieces would run together when typed again: a string after a string,
// a colon after a colon.
bool needsBlank(Piece prev, Piece next) {
  if (prev == Piece::None) return false;
  if (prev == Piece::Statement || prev == Piece::DoubleColon) return true;
  if (prev == Piece::Colon && (next == Piece::Colon || next == Piece::DoubleColon)) return true;
  if (keywordToken(next)) return endsInWord(prev);
  if (next == Piece::Word) return endsInWord(prev);
  if (next == Piece::String) return prev == Piece::String;
  return false;
}

// "1E" typed as a number of its own: a sign right after it would make the
// text read back as one number with an exponent.
bool awaitsSign(std::string_view value) {
  if (value.size() < 2 || (value.back() != 'E' && value.back() != 'e')) return false;
  for (size_t i = 0; i + 1 < value.size(); ++i)
    if (!ctype::ISDIGIT(value[i]) && value[i] != '.') return false;
  return true;
}

std::string hexByte(uint8_t b) {
  static const char kDigits[] = "0123456789ABCDEF";
  return std::string(">") + kDigits[b >> 4] + kDigits[b & 15];
}

class LineWriter {
 public:
  void put(Piece kind, std::string_view text) {
    if (needsBlank(prev_, kind) || (signPending_ && (text == "+" || text == "-"))) out_ += ' ';
    out_ += text;
    prev_ = kind;
    signPending_ = false;
  }
  void putValue(std::string_view value) {
    put(Piece::Word, value);
    signPending_ = awaitsSign(value);
  }
  void putRaw(std::string_view text) { out_ += text; }
  std::string& text() { return out_; }

 private:
  std::string out_;
  Piece prev_ = Piece::None;
  bool signPending_ = false;
};

std::string quoted(std::string_view inner) {
  std::string s = "\"";
  for (char c : inner) {
    s += c;
    if (c == '"') s += '"';
  }
  return s + '"';
}

}  // namespace

LineText listTokens(std::string_view t) {
  LineWriter w;
  size_t i = 0;
  while (i < t.size()) {
    const uint8_t b = static_cast<uint8_t>(t[i]);
    if (b == 0) return {std::move(w.text()), "an end mark inside the line"};
    if (b < 0x80) {
      // A name: the ASCII bytes up to the next token.
      size_t end = i;
      while (end < t.size() && static_cast<uint8_t>(t[end]) < 0x80 && t[end] != 0) ++end;
      w.put(Piece::Word, t.substr(i, end - i));
      i = end;
      continue;
    }
    if (b == kTokQuoted || b == kTokUnquoted) {
      if (i + 1 >= t.size() || i + 2 + static_cast<uint8_t>(t[i + 1]) > t.size())
        return {std::move(w.text()),
                std::string(b == kTokQuoted ? "a string" : "a value") + " runs past the end of the line"};
      const std::string_view value = t.substr(i + 2, static_cast<uint8_t>(t[i + 1]));
      if (b == kTokQuoted)
        w.put(Piece::String, quoted(value));
      else
        w.putValue(value);
      i += 2 + value.size();
      continue;
    }
    if (b == kTokLineNumber) {
      if (i + 3 > t.size()) return {std::move(w.text()), "a line number runs past the end of the line"};
      const unsigned number = static_cast<uint8_t>(t[i + 1]) << 8 | static_cast<uint8_t>(t[i + 2]);
      w.put(Piece::Word, std::to_string(number));
      i += 3;
      continue;
    }
    const char* keyword = keywordOf(b);
    if (!keyword) return {std::move(w.text()), "unknown token byte " + hexByte(b)};
    if (b == kTokRem || b == kTokBang) {
      // The remark is the rest of the line, as it was typed.
      w.put(b == kTokBang ? Piece::Remark : Piece::Statement, keyword);
      w.putRaw(t.substr(i + 1));
      break;
    }
    Piece kind = Piece::Symbol;
    if (b == kTokDoubleColon)
      kind = Piece::DoubleColon;
    else if (b == kTokHash)
      kind = Piece::Hash;
    else if (b == kTokColon)
      kind = Piece::Colon;
    else if (ctype::ISALPHA(static_cast<unsigned char>(keyword[0])))
      kind = isStatementKeyword(b) ? Piece::Statement : Piece::Keyword;
    w.put(kind, keyword);
    ++i;
  }
  return {std::move(w.text()), {}};
}

}  // namespace lister
