// The XB/SXB line scanner: character dispatch, keyword hash table, numbers,
// strings, comments and symbols.
#include "highlighter/usynhighlighterxb.h"

namespace uSynHighlighterXB {

const std::array<AttributeInfo, kAttributeCount> kAttributes = {{
    {"Comment", false, true},
    {"Identifier", false, false},
    {"Reserved word", true, false},
    {"Number", false, false},
    {"Space", false, false},
    {"String", false, false},
    {"Symbol", false, false},
}};

// Grouped by hash value; within a hash in the order they are compared.
// clang-format off
const std::array<KeywordEntry, kKeywordCount> kKeywords = {{
    {15, "def"}, {15, "if"}, {19, "and"}, {21, "of"}, {21, "at"}, {22, "go"},
    {22, "abs"}, {23, "in"}, {23, "end"}, {23, "asc"}, {23, "tab"}, {25, "pi"},
    {25, "all"}, {26, "data"}, {26, "eof"}, {26, "rec"}, {26, "dim"}, {27, "base"},
    {28, "read"}, {28, "beep"}, {28, "call"}, {28, "case"}, {29, "on"}, {29, "chr"},
    {31, "seg"}, {31, "len"}, {33, "or"}, {34, "log"}, {35, "val"}, {35, "tan"},
    {35, "to"}, {35, "image"}, {35, "atn"}, {36, "min"}, {36, "rnd"}, {36, "rem"},
    {37, "cos"}, {37, "begin"}, {37, "let"}, {37, "break"}, {38, "alpha"}, {38, "max"},
    {39, "for"}, {40, "sgn"}, {41, "err"}, {41, "else"}, {42, "sub"}, {42, "sin"},
    {42, "new"}, {43, "int"}, {45, "exp"}, {46, "wend"}, {47, "trace"}, {47, "then"},
    {48, "fixed"}, {48, "accept"}, {48, "erase"}, {49, "digit"}, {49, "not"}, {50, "pos"},
    {50, "open"}, {51, "endcase"}, {51, "delete"}, {53, "run"}, {54, "sqr"}, {54, "rpt"},
    {54, "close"}, {56, "append"}, {57, "str"}, {57, "xor"}, {57, "goto"}, {57, "while"},
    {59, "size"}, {59, "ualpha"}, {60, "with"}, {60, "step"}, {63, "next"}, {64, "gosub"}, {64, "width"},
    {65, "subend"}, {65, "repeat"}, {67, "update"}, {70, "stop"}, {70, "variable"}, {70, "using"},
    {71, "const"}, {72, "unbreak"}, {74, "validate"}, {74, "error"}, {76, "until"}, {77, "print"},
    {80, "input"}, {80, "endwhile"}, {82, "untrace"}, {83, "numeric"}, {86, "warning"}, {86, "display"},
    {89, "option"}, {92, "relative"}, {92, "linput"}, {93, "internal"}, {96, "return"}, {100, "restore"},
    {100, "subexit"}, {105, "randomize"}, {106, "permanent"}, {113, "output"}, {123, "sequential"},
}};
// clang-format on

namespace {

// Which scanner a character starts.
enum class Scan : uint8_t { LineEnd, LineFeed, Return, Space, Comment, Slash, String, Number, Less, Greater, Symbol, Ident, Unknown };

// Built once from the byte value. dispatch picks the scanner for a token's first character,
// letterValue feeds both the keyword hash and the case-blind comparison, identChar marks the
// characters that continue an identifier, and slots lists the keyword indexes for each hash.
struct Tables {
  std::array<Scan, 256> dispatch{};
  std::array<int32_t, 256> letterValue{};
  std::array<bool, 256> identChar{};
  // Indexes into kKeywords per hash value.
  std::array<std::vector<int>, kHashSlots> slots;

  Tables() {
    for (int c = 0; c < 256; ++c) {
      const bool upper = c >= 'A' && c <= 'Z', lower = c >= 'a' && c <= 'z', digit = c >= '0' && c <= '9';
      // Letters count 1 to 26 in either case, '_' counts 31 and anything else counts 0. "if"
      // hashes to 9 + 6 = 15, the slot it shares with "def" (4 + 5 + 6).
      letterValue[c] = upper ? c - 'A' + 1 : lower ? c - 'a' + 1 : c == '_' ? 31 : 0;
      identChar[c] = upper || lower || digit || c == '_';
      Scan s = Scan::Unknown;
      // NUL, LF and CR are tested before the space range so they keep their own scanners. Every
      // byte from 128 up falls through to Unknown, as does a character like '$' that matches no
      // branch.
      if (c == 0)
        s = Scan::LineEnd;
      else if (c == 10)
        s = Scan::LineFeed;
      else if (c == 13)
        s = Scan::Return;
      else if (c <= 32)
        s = Scan::Space;
      else if (c == '!' || c == '\'')
        s = Scan::Comment;
      else if (c == '/')
        s = Scan::Slash;
      else if (c == '"')
        s = Scan::String;
      else if (digit)
        s = Scan::Number;
      else if (c == '<')
        s = Scan::Less;
      else if (c == '>')
        s = Scan::Greater;
      else if (std::string_view("#&()*+,-.:;=\\^{}").find(static_cast<char>(c)) != std::string_view::npos)
        s = Scan::Symbol;
      else if (upper || lower || c == '_')
        s = Scan::Ident;
      dispatch[c] = s;
    }
    // Each hash in kKeywords must be below kHashSlots, since it indexes slots directly; the
    // largest listed hash is 123.
    for (int i = 0; i < kKeywordCount; ++i) slots[kKeywords[i].hash].push_back(i);
  }
};

const Tables& tables() {
  // Constructed on the first call only, then shared by every scanner.
  static const Tables t;
  return t;
}

bool isLineEnd(unsigned char c) { return c == 0 || c == 10 || c == 13; }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Equal length and equal letter values at every place, so case is ignored.
bool sameWord(std::string_view run, const char* keyword) {
  const Tables& t = tables();
  const std::string_view kw(keyword);
  // Keywords consist of lower-case letters with nonzero values, so matching letter values ignores
  // case without letting a digit match a letter.
  if (run.size() != kw.size()) return false;
  for (size_t i = 0; i < run.size(); ++i)
    if (t.letterValue[static_cast<unsigned char>(run[i])] != t.letterValue[static_cast<unsigned char>(kw[i])])
      return false;
  return true;
}

// The keyword matching a run of identifier characters, or nullptr.
const char* findKeyword(std::string_view run) {
  const int32_t h = keywordHash(run);
  // Long words can sum past the table, so an out-of-range hash returns no keyword instead of
  // indexing beyond slots.
  if (h < 0 || h >= kHashSlots) return nullptr;
  for (int i : tables().slots[h])
    if (sameWord(run, kKeywords[i].word)) return kKeywords[i].word;
  return nullptr;
}

}  // namespace

// Unknown text is shown like an identifier; Null has no attribute.
Attribute GetTokenAttribute(TokenKind kind) {
  switch (kind) {
    case TokenKind::Comment: return Attribute::Comment;
    case TokenKind::Identifier:
    case TokenKind::Unknown: return Attribute::Identifier;
    case TokenKind::Key: return Attribute::Key;
    case TokenKind::Number: return Attribute::Number;
    case TokenKind::Space: return Attribute::Space;
    case TokenKind::String: return Attribute::String;
    case TokenKind::Symbol: return Attribute::Symbol;
    case TokenKind::Null: break;
  }
  return Attribute::None;
}

// Indexes 0 to 6 each map to one attribute; any other index gives None.
Attribute GetDefaultAttribute(int32_t index) {
  switch (index) {
    case 0: return Attribute::Comment;
    case 1: return Attribute::Identifier;
    case 2: return Attribute::Key;
    case 3: return Attribute::String;
    case 4: return Attribute::Space;
    case 5: return Attribute::Symbol;
    case 6: return Attribute::Number;
    default: return Attribute::None;
  }
}

// Besides the identChar table, any byte from 128 up counts here.
bool isIdentChar(unsigned char c) { return c >= 128 || tables().identChar[c]; }

bool IsFilterStored(std::string_view filter) { return filter != kDefaultFilter; }

// Characters other than letters and '_' add 0. "goto" gives 7 + 15 + 20 + 15 = 57, its slot in
// kKeywords.
int32_t keywordHash(std::string_view word) {
  int32_t h = 0;
  for (char c : word) h += tables().letterValue[static_cast<unsigned char>(c)];
  return h;
}

// The table words are lower-case ASCII letters, so subtracting 32 gives upper case: "Print" yields
// "PRINT", and a non-keyword yields "".
std::string keywordOf(std::string_view word) {
  const char* kw = findKeyword(word);
  std::string r = kw ? kw : "";
  for (char& c : r) c = static_cast<char>(c - 32);
  return r;
}

// The first token is scanned at once, so its kind and position are ready right after this call.
void XBScanner::SetLine(std::string_view line) {
  line_ = std::string(line);
  run_ = 0;
  Next();
}

void XBScanner::Next() {
  tokenPos_ = run_;
  const unsigned char c = at(run_);
  switch (tables().dispatch[c]) {
    case Scan::LineEnd:
      kind_ = TokenKind::Null;
      break;
    case Scan::LineFeed:
      kind_ = TokenKind::Space;
      ++run_;
      break;
    case Scan::Return:
      kind_ = TokenKind::Space;
      ++run_;
      // A CR LF pair forms one space token.
      if (at(run_) == 10) ++run_;
      break;
    case Scan::Space:
      kind_ = TokenKind::Space;
      while (tables().dispatch[at(run_)] == Scan::Space) ++run_;
      break;
    case Scan::Comment:
      toLineEnd();
      break;
    case Scan::Slash:
      // "//" starts a comment to the line end, like '!' and '\''; a single '/' is a symbol.
      if (at(run_ + 1) == '/') {
        toLineEnd();
      } else {
        kind_ = TokenKind::Symbol;
        ++run_;
      }
      break;
    case Scan::String:
      scanString();
      break;
    case Scan::Number:
      scanNumber();
      break;
    case Scan::Less:
      kind_ = TokenKind::Symbol;
      ++run_;
      // "<=" and "<>" are each taken as one symbol, as ">=" is below.
      if (at(run_) == '=' || at(run_) == '>') ++run_;
      break;
    case Scan::Greater:
      kind_ = TokenKind::Symbol;
      ++run_;
      if (at(run_) == '=') ++run_;
      break;
    case Scan::Symbol:
      kind_ = TokenKind::Symbol;
      ++run_;
      break;
    case Scan::Ident:
      scanIdentifier();
      break;
    case Scan::Unknown:
      scanUnknown();
      break;
  }
}

// Stops before the line end, so a following CR or LF becomes its own space token.
void XBScanner::toLineEnd() {
  kind_ = TokenKind::Comment;
  while (!isLineEnd(at(run_))) ++run_;
}

void XBScanner::scanNumber() {
  kind_ = TokenKind::Number;
  while (isDigit(at(run_))) ++run_;
  // "1..5" is a number, two symbols and a number, not a fraction.
  if (at(run_) == '.' && at(run_ + 1) != '.') {
    ++run_;
    while (isDigit(at(run_))) ++run_;
  }
  // The exponent takes an optional sign, so "12.5e+3" is one number. An 'e' with no digits after
  // it is still consumed.
  if (at(run_) == 'e' || at(run_) == 'E') {
    ++run_;
    if (at(run_) == '+' || at(run_) == '-') ++run_;
    while (isDigit(at(run_))) ++run_;
  }
}

void XBScanner::scanString() {
  kind_ = TokenKind::String;
  // The loop steps past the opening quote before it tests, so in "" the second quote closes a
  // two-character token. With three quotes in a row, run_ first jumps to the third quote, which
  // the loop then steps past.
  if (at(run_ + 1) == '"' && at(run_ + 2) == '"') run_ += 2;
  do {
    if (isLineEnd(at(run_))) break;
    ++run_;
  } while (at(run_) != '"');
  if (at(run_) == '"') ++run_;  // the closing quote; an unclosed string ends with the line
}

void XBScanner::scanIdentifier() {
  int32_t end = run_;
  while (tables().identChar[at(end)]) ++end;
  const std::string_view word(line_.data() + run_, static_cast<size_t>(end - run_));
  const char* kw = findKeyword(word);
  // findKeyword returns the table's lower-case word, so REM written in any case is matched here.
  if (kw && std::string_view(kw) == "rem") {
    toLineEnd();  // the remark, "REM" included, is one comment
    return;
  }
  // Either way the token covers the whole run of identifier characters.
  kind_ = kw ? TokenKind::Key : TokenKind::Identifier;
  run_ = end;
}

void XBScanner::scanUnknown() {
  kind_ = TokenKind::Unknown;
  ++run_;
  // Bytes 128..191 also dispatch as unknown, so multi-byte characters stay whole.
  while (tables().dispatch[at(run_)] == Scan::Unknown) ++run_;
}

// Tokens are collected in order from the start of the line until the scanner reports the line end;
// each holds its kind, position and length.
std::vector<Token> scanLine(std::string_view line) {
  std::vector<Token> tokens;
  XBScanner s;
  for (s.SetLine(line); !s.GetEol(); s.Next()) tokens.push_back({s.GetTokenKind(), s.GetTokenPos(), s.GetTokenLength()});
  return tokens;
}

}  // namespace uSynHighlighterXB
