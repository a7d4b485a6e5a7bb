#include "lister/tokenline.h"

#include <cstdint>

#include "common/ctype.h"
#include "tokenizer/keywords.h"

namespace lister {

namespace {

using namespace utokenize;

// What a piece of the listing is, as far as the blanks around it go.
enum class Piece {
  None,          // start of the line
  Word,          // a name, a number, a line reference, an unquoted value
  Keyword,       // a keyword the TI prints without a blank after it (AT, TAB, ALL)
  Statement,     // a keyword that always takes a blank after it (PRINT, THEN, USING)
  String,        // a quoted string
  CloseParen,    // ")"
  Colon,         // ":"
  StatementEnd,  // "::" or "!" (a remark after a statement)
  Symbol,        // any other operator or punctuation
};

bool wordLike(Piece p) {
  return p == Piece::Word || p == Piece::Keyword || p == Piece::Statement;
}

// Keywords that begin or structure a statement; the TI puts a blank after
// them even before punctuation ("INPUT ,", "PRINT :", "USING \"##\"").
bool isStatementKeyword(uint8_t token) {
  return (token >= 0x81 && token <= 0xB2 && token != kTokDoubleColon && token != kTokBang) ||
         token == kTokUsing;
}

bool needsBlank(Piece prev, Piece next) {
  if (prev == Piece::None) return false;
  if (next == Piece::StatementEnd) return prev != Piece::CloseParen;
  if (prev == Piece::StatementEnd || prev == Piece::Statement) return true;
  if (prev == Piece::Colon && next == Piece::Colon) return true;  // "A: :B" would read as "A::B"
  if ((wordLike(prev) || prev == Piece::String) && wordLike(next)) return true;
  if (next == Piece::String) return prev == Piece::String || prev == Piece::Keyword;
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
      w.put(b == kTokBang ? Piece::StatementEnd : Piece::Statement, keyword);
      w.putRaw(t.substr(i + 1));
      break;
    }
    Piece kind = Piece::Symbol;
    if (b == kTokDoubleColon)
      kind = Piece::StatementEnd;
    else if (b == 0xB6)
      kind = Piece::CloseParen;
    else if (b == 0xB5)
      kind = Piece::Colon;
    else if (ctype::ISALPHA(static_cast<unsigned char>(keyword[0])))
      kind = isStatementKeyword(b) ? Piece::Statement : Piece::Keyword;
    w.put(kind, keyword);
    ++i;
  }
  return {std::move(w.text()), {}};
}

}  // namespace lister
