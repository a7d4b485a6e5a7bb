#include "tokenizer/linetokenizer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "common/ctype.h"
#include "common/strutil.h"
#include "tokenizer/keywords.h"
#include "tokenizer/runlog.h"
#include "tokenizer/varxref.h"

namespace utokenize {

constinit LazyTable<TLine, kMaxLines + 1> PRG;
int32_t MAXL = 0;
uint16_t PSIZE = 0;
bool TIBAS = false;
TStatRec STATREC;
TLOGPROC WRITELOG;
bool TRACELINES = true;

namespace {

// A fault of one line that the conversion reports and survives.
struct LineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// More atoms than a line may have: the conversion cannot go on.
struct AtomOverflow : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The atoms of one line, numbered from 1 to kMaxAtoms; no others exist.
// An atom is a view of the line's text or, for the few atoms the text does
// not hold as they are (an unclosed literal's closing quote, two literals
// joined), of the list's own buffer: no atom is allocated. A list serves
// line after line: clear() makes it empty for the next one.
class AtomList {
 public:
  constexpr AtomList() = default;
  std::string_view& operator[](int k) {
    if (k < 1 || k > kMaxAtoms) throw AtomOverflow("more than " + strutil::str(kMaxAtoms) + " atoms");
    return atoms_[static_cast<size_t>(k)];
  }
  // An atom the list has handed out before (k at most the highest index
  // asked for), without the checks.
  std::string_view& known(int k) { return atoms_[static_cast<size_t>(k)]; }
  // Atoms 1..n of a line are all written before any is read, so only the
  // first is emptied: a line whose atomizing failed is converted as the one
  // empty atom.
  void clear() {
    atoms_[1] = {};
    made_ = 0;
  }
  // `a` followed by `b`, kept in the list's buffer. When `a` is the text made
  // last, `b` is only added behind it, so a chain of joined literals takes
  // its text once.
  std::string_view join(std::string_view a, std::string_view b) {
    const bool madeLast = made_ > 0 && a.data() >= buffer_.data() && a.data() < buffer_.data() + made_ &&
                          a.data() + a.size() == buffer_.data() + made_;
    if (!madeLast) {
      const size_t at = made_;
      put(a);
      a = std::string_view(buffer_.data() + at, a.size());
    }
    put(b);
    return std::string_view(a.data(), a.size() + b.size());
  }

 private:
  // Every text made for one line is at most three times the line's 255
  // characters: each literal is copied once, joined parts are added once,
  // and an unclosed literal gets its quote.
  void put(std::string_view text) {
    if (made_ + text.size() > buffer_.size()) throw AtomOverflow("atom text too long");
    for (char c : text) buffer_[made_++] = c;
  }
  std::array<std::string_view, kMaxAtoms + 1> atoms_{};
  std::array<char, 4 * kMaxLineText + 8> buffer_{};
  size_t made_ = 0;
};

// An emptied list that lives as long as the program: each kind of use has its
// own, as one line may need two at once.
template <int Use>
AtomList& reusedAtoms() {
  static constinit AtomList atoms;
  atoms.clear();
  return atoms;
}

// Empty, or blanks and control characters only (what trimming removes).
bool isBlank(std::string_view s) { return strutil::trimmedView(s).empty(); }

bool equalsUpper(std::string_view s, std::string_view upperWord) {
  if (s.size() != upperWord.size()) return false;
  for (size_t i = 0; i < s.size(); ++i)
    if (ctype::TOUPPER(s[i]) != upperWord[i]) return false;
  return true;
}

// The token bytes of one line, made in place: appending to them
// is a store and a count. The buffer serves line after line and grows only
// for a line that makes more bytes than any before.
class TokenBytes {
 public:
  void clear() { size_ = 0; }
  size_t size() const { return size_; }
  char operator[](size_t i) const { return bytes_[i]; }
  std::string_view view() const { return {bytes_.get(), size_}; }
  void operator+=(char c) {
    room(1);
    bytes_[size_++] = c;
  }
  void operator+=(std::string_view text) {
    room(text.size());
    std::memcpy(bytes_.get() + size_, text.data(), text.size());
    size_ += text.size();
  }
  // Appends `n` of its own bytes from `at` (a name written before).
  void repeat(size_t at, size_t n) {
    room(n);
    std::memmove(bytes_.get() + size_, bytes_.get() + at, n);
    size_ += n;
  }
  // Appends `text` with its letters in upper case.
  void appendUpper(std::string_view text) {
    room(text.size());
    char* const out = bytes_.get() + size_;
    for (size_t i = 0; i < text.size(); ++i) out[i] = ctype::TOUPPER(text[i]);
    size_ += text.size();
  }

 private:
  void room(size_t n) {
    if (n > capacity_ - size_) grow(n);
  }
  void grow(size_t n) {
    const size_t capacity = std::max(2 * capacity_, std::max<size_t>(size_ + n, kMaxLineText + 1));
    auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ > 0) std::memcpy(bytes.get(), bytes_.get(), size_);
    bytes_ = std::move(bytes);
    capacity_ = capacity;
  }
  std::unique_ptr<char[]> bytes_;
  size_t capacity_ = 0;
  size_t size_ = 0;
};

// Appends a token byte followed by the length byte and the text.
void appendLengthPrefixed(TokenBytes& out, uint8_t token, std::string_view text) {
  out += static_cast<char>(token);
  out += static_cast<char>(static_cast<uint8_t>(text.size()));
  out += text;
}

// The same with the text's letters in upper case.
void appendLengthPrefixedUpper(TokenBytes& out, uint8_t token, std::string_view text) {
  out += static_cast<char>(token);
  out += static_cast<char>(static_cast<uint8_t>(text.size()));
  out.appendUpper(text);
}

std::string hex2(uint8_t b) {
  static const char kDigits[] = "0123456789ABCDEF";
  return {kDigits[b >> 4], kDigits[b & 15]};
}

// True when the text holds BIN$(" in any letter case: most lines do not, and
// they are spared the expansion's work.
// Lines hold many string names (A$): each "$" is found by memchr and the two
// characters after it are tested in place.
bool hasBinCall(std::string_view s) {
  if (s.size() < 6) return false;
  const char* const begin = s.data();
  const char* const last = begin + s.size() - 2;  // a "$" from here on has no room for ("
  for (const char* p = begin + 3; p < last;) {
    p = static_cast<const char*>(std::memchr(p, '$', static_cast<size_t>(last - p)));
    if (p == nullptr) return false;
    if (p[1] == '(' && p[2] == '"' && equalsUpper(std::string_view(p - 3, 3), "BIN")) return true;
    ++p;
  }
  return false;
}

// BIN$("hex") becomes the string literal it stands for; a decoded quote is
// doubled so it stays inside the literal.
std::string expandBin(std::string s) {
  // Every expansion shortens the text, so this ends; the bound is a guard.
  for (size_t round = 0; round <= kMaxLineText; ++round) {
    const size_t p = strutil::upper(s).find("BIN$(\"");
    if (p == std::string::npos) break;
    std::string out = s.substr(0, p) + '"';
    size_t j = p + 6;
    while (j < s.size() && s[j] != '"' && s.size() - j >= 2) {
      if (!ctype::ISXDIGIT(s[j]) || !ctype::ISXDIGIT(s[j + 1]))
        throw LineError("BIN$ digits are not hexadecimal");
      const char b = static_cast<char>(ctype::XDIGITVALUE(s[j]) * 16 + ctype::XDIGITVALUE(s[j + 1]));
      out += b;
      if (b == '"') out += '"';
      j += 2;
    }
    out += '"';
    if (j + 2 < s.size()) out += s.substr(j + 2);
    s = std::move(out);
  }
  return s;
}

// The word a line starts with: everything before the first separator or quote.
std::string_view firstWord(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] != '"' && !isSeparator(s[i])) ++i;
  return s.substr(0, i);
}

// "1E" or "2.5e": a number waiting for the sign of its exponent. The TI keeps
// 1E-5 as one number; splitting the sign off would compute 1E minus 5.
bool awaitsExponentSign(std::string_view atom) {
  if (atom.size() < 2 || (atom.back() != 'E' && atom.back() != 'e')) return false;
  bool digit = false;
  for (size_t i = 0; i + 1 < atom.size(); ++i) {
    if (ctype::ISDIGIT(atom[i]))
      digit = true;
    else if (atom[i] != '.')
      return false;
  }
  return digit;
}

// Digits, ".", an E that is not first, and a sign directly after such an E.
// Lower-case e counts too: the atom is emitted in upper case.
bool isNumeric(std::string_view atom) {
  // Most atoms are names and separators: their first character rules them
  // out before the loop.
  if (atom.empty() || !(ctype::ISDIGIT(atom[0]) || atom[0] == '.')) return false;
  for (size_t i = 1; i < atom.size(); ++i) {
    const char c = atom[i];
    if (ctype::ISDIGIT(c) || c == '.') continue;
    if ((c == 'E' || c == 'e') && i > 0) continue;
    if ((c == '+' || c == '-') && i > 1 && (atom[i - 1] == 'E' || atom[i - 1] == 'e')) continue;
    return false;
  }
  return true;
}

// The value of a numeric atom used as a line reference: its leading digits.
uint32_t lineRefValue(std::string_view atom) {
  uint32_t v = 0;
  for (char c : atom) {
    if (!ctype::ISDIGIT(c)) break;
    v = v * 10 + static_cast<uint32_t>(c - '0');
    if (v > 65535) throw std::runtime_error("Line number reference " + std::string(atom) + " above 65535");
  }
  return v;
}

// Whether the atom before atom k that is not a blank is CALL or SUB.
bool followsCallOrSub(AtomList& atoms, int k) {
  for (int j = k - 1; j >= 1; --j) {
    const std::string_view atom = atoms.known(j);
    if (atom != " ") return equalsUpper(atom, "CALL") || equalsUpper(atom, "SUB");
  }
  return false;
}

// REM starts a remark, unless it is the name of a subprogram (CALL REM).
// `word` is atom k, the atoms before it are in the list.
inline bool startsRemark(std::string_view word, AtomList& atoms, int k) {
  return word.size() == 3 && equalsUpper(word, "REM") && !followsCallOrSub(atoms, k);
}

// The remark of a statement line: its "!" or REM keyword stands at `at`,
// and `text` is the rest of the line exactly as written, blanks and quotes
// included.
struct Remark {
  size_t at = 0;
  std::string_view text;
};

// The characters that end a word: the separators and the quote.
constexpr std::array<bool, 256> kEndsWord = [] {
  std::array<bool, 256> table = detail::kIsSeparator;
  table['"'] = true;
  return table;
}();

// C3: quoted strings, separators and words become atoms 1..n, views of `s`
// (which must outlive them). A remark ends the scan: its keyword is the last
// atom. The atom being read (atom n) is kept in `word` and stored in the
// list when the next one starts.
int atomize(std::string_view s, AtomList& atoms, std::optional<Remark>& remark) {
  int n = 1;
  size_t i = 0;
  size_t wordStart = 0;
  std::string_view word;
  remark.reset();
  while (i < s.size()) {
    const char c = s[i];
    if (!kEndsWord[static_cast<uint8_t>(c)]) {
      // Letters, digits and every other character make words, taken up to
      // the next character that ends one. A word being read ends at i.
      size_t end = i + 1;
      while (end < s.size() && !kEndsWord[static_cast<uint8_t>(s[end])]) ++end;
      if (word.empty()) {
        wordStart = i;
        word = s.substr(i, end - i);
      } else {
        word = std::string_view(word.data(), word.size() + (end - i));
      }
      i = end;
      continue;
    }
    const bool exponentSign = (c == '-' || c == '+') && awaitsExponentSign(word);
    if (!exponentSign && !word.empty() && startsRemark(word, atoms, n)) {
      atoms[n] = word;
      remark = Remark{wordStart, s.substr(i)};
      return n;
    }
    if (c == '"') {
      if (!word.empty()) {
        atoms[n] = word;
        ++n;
      }
      const size_t close = s.find('"', i + 1);
      std::string_view& literal = atoms[n];
      if (close == std::string_view::npos) {
        literal = atoms.join(s.substr(i), "\"");
        i = s.size() + 1;
      } else {
        literal = s.substr(i, close - i + 1);
        i = close + 1;
      }
      ++n;
      word = {};
      continue;
    }
    if (exponentSign) {
      word = std::string_view(word.data(), word.size() + 1);
    } else {
      if (!word.empty()) {
        atoms[n] = word;
        ++n;
        word = {};
      }
      atoms[n] = s.substr(i, 1);
      if (c == '!') {
        remark = Remark{i, s.substr(i + 1)};
        return n;
      }
      ++n;
    }
    ++i;
  }
  atoms[n] = word;
  if (!word.empty() && startsRemark(word, atoms, n)) remark = Remark{wordStart, {}};
  return n;
}

// Where the remark of a statement line starts, or the line's length: the
// text from there on is never rewritten.
size_t remarkStart(std::string_view s) {
  AtomList& atoms = reusedAtoms<1>();
  std::optional<Remark> remark;
  try {
    atomize(s, atoms, remark);
  } catch (const AtomOverflow&) {
    return s.size();  // the conversion's own scan reports the overflow
  }
  return remark ? remark->at : s.size();
}

// A quoted item of DATA or IMAGE from s[i] (the opening quote): two quotes in
// a row stand for one. Appends the inner text to `inner`; i ends past the
// closing quote.
void readQuotedItem(std::string_view s, size_t& i, std::string& inner) {
  ++i;
  while (i < s.size()) {
    if (s[i] == '"') {
      if (i + 1 < s.size() && s[i + 1] == '"') {
        inner += '"';
        i += 2;
        continue;
      }
      ++i;
      return;
    }
    inner += s[i++];
  }
}

// One item of a DATA statement, as the statement's list holds it: trimmed,
// a comma, a quoted item with its quotes, or text taken as written.
void appendDataItem(TokenBytes& tokens, std::string_view atom) {
  const std::string_view item = strutil::trimmedView(atom);
  // Part of the per-line trace: never an error, so a log that does not show
  // the trace loses nothing when it is not made.
  if (WRITELOG && TRACELINES) {
    std::string message = "  DATA [";
    message += item;
    message += ']';
    WRITELOG(5, message);
  }
  if (item.empty()) return;
  if (item == ",")
    tokens += static_cast<char>(kTokComma);
  else if (item[0] == '"')
    appendLengthPrefixed(tokens, kTokQuoted, item.substr(1, item.size() - 2));
  else
    appendLengthPrefixed(tokens, kTokUnquoted, item);
}

// C4: a DATA statement is a list of items, quoted or taken as written.
void convertData(std::string_view s, TokenBytes& tokens) {
  tokens.clear();
  tokens += static_cast<char>(kTokData);
  std::string quoted;
  size_t i = 4;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    if (i < s.size() && s[i] == '"') {
      quoted = '"';
      readQuotedItem(s, i, quoted);
      quoted += '"';
      appendDataItem(tokens, quoted);
      // A blank between the closing quote and its comma is not an item.
      while (i < s.size() && s[i] == ' ') ++i;
    } else {
      const size_t start = i;
      while (i < s.size() && s[i] != ',') ++i;
      appendDataItem(tokens, s.substr(start, i - start));
    }
    if (i < s.size()) {
      appendDataItem(tokens, ",");
      ++i;
    }
  }
}

// IMAGE keeps its format as one value, the way PRINT USING reads it back.
void convertImage(std::string_view s, TokenBytes& tokens) {
  const std::string_view format = strutil::trimmedView(s.size() > 5 ? s.substr(5) : std::string_view());
  tokens.clear();
  tokens += static_cast<char>(kTokImage);
  if (format.empty()) return;
  if (format.size() >= 2 && format.front() == '"' && format.back() == '"') {
    size_t i = 0;
    std::string inner;
    readQuotedItem(format, i, inner);
    if (i == format.size()) {
      appendLengthPrefixed(tokens, kTokQuoted, inner);
      return;
    }
  }
  appendLengthPrefixed(tokens, kTokUnquoted, format);
}

// What the rules of C7 need to know of the bytes an atom became.
struct AtomBytes {
  size_t size = 0;
  uint8_t first = 0;
  bool is(uint8_t token) const { return size == 1 && first == token; }
};

bool isLineRefToken(const AtomBytes& atom) {
  if (atom.size != 1) return false;
  switch (atom.first) {
    case kTokElse: case kTokGoto: case kTokGosub: case kTokReturn: case kTokBreak:
    case kTokUnbreak: case kTokRestore: case kTokError: case kTokRun: case kTokThen:
    case kTokUsing: case kTokSub:
      return true;
    default:
      return false;
  }
}

// GETTOKEN of a one-character word: most atoms are one, and this asks a
// table GETTOKEN itself filled.
int32_t singleCharToken(char c) {
  static const std::array<int32_t, 256> table = [] {
    std::array<int32_t, 256> t{};
    for (size_t i = 0; i < t.size(); ++i) {
      const char ch = static_cast<char>(i);
      t[i] = GETTOKEN(std::string_view(&ch, 1));
    }
    return t;
  }();
  return table[static_cast<uint8_t>(c)];
}


// The bytes after which C9 looks for a line number.
constexpr std::array<bool, 256> kExpectsLine = [] {
  std::array<bool, 256> table{};
  for (uint8_t b : {kTokElse, kTokGoto, kTokGosub, kTokRestore, kTokThen, kTokUsing}) table[b] = true;
  return table;
}();

// Whether bytes kept as written may mislead C9: it walks the whole token
// line, and a byte with its top bit set there is read as a token (a string
// or line-number token makes it step over the bytes that follow, which may
// land it on one it stops at), so any such byte sends the line to C9.
bool holdsHighByte(std::string_view bytes) {
  char any = 0;
  for (char c : bytes) any |= c;
  return (any & '\x80') != 0;
}

// C5-C7 for statements other than DATA and IMAGE: puts the token bytes in
// `tokens` and appends every atom to the trace text. The remark, if any,
// follows its keyword byte as written.
//
// The steps run in one pass over the atoms: each one changes only the atom
// at hand and the next, and none of them looks at an atom another step
// makes (colons are never literals), so when atom k is reached it is final.
//
// Returns whether C9 can find anything on the line: a keyword it stops at, or
// a byte with its top bit set in a name, an atom kept as written or the
// remark text (after CALL, "!" is a name and its remark is looked at).
// Operands of quoted and unquoted strings and line numbers are passed over
// by C9 and not counted.
bool convertStatement(AtomList& atoms, int n, const std::optional<Remark>& remark, int32_t lineNr,
                      TokenBytes& tokens, std::string& trace) {
  tokens.clear();
  bool expectsLine = false;
  // Where the bytes of the atom kept last start: they end where the next
  // atom's start.
  size_t prevStart = 0;
  AtomBytes prev;
  AtomBytes prev2;
  int kept = 0;
  // The last name met on the line and where its bytes are in `tokens`.
  std::string_view lastName;
  size_t lastNameStart = 0;
  size_t lastNameSize = 0;
  for (int k = 1; k <= n; ++k) {
    std::string_view& atom = atoms.known(k);
    if (k < n) {
      std::string_view& next = atoms.known(k + 1);
      // C5.1 "::" is one token only when the colons touch.
      if (atom == ":" && next == ":") {
        atom = "::";
        next = {};
      }
      // C5.3 "AB""CD": adjacent literals are one literal with a quote inside.
      if (!atom.empty() && atom.back() == '"' && !next.empty() && next.front() == '"') {
        next = atoms.join(atom, next.substr(1));
        atom = {};
      }
    }
    // C6 blank and cleared atoms drop out. An atom that starts with a
    // printing character is not blank, and most atoms do.
    if (atom.empty() || (static_cast<uint8_t>(atom[0]) <= ' ' && isBlank(atom))) continue;

    // C7 the atom becomes its bytes; the rules look back at the bytes the
    // two atoms before it became: how many and the first one.
    const size_t start = tokens.size();
    if (kept >= 1) {
      prev2 = prev;
      prev = {start - prevStart, static_cast<uint8_t>(tokens[prevStart])};
    }
    const int index = kept++;
    prevStart = start;
    if (TRACELINES) {
      trace += atom;
      trace += '|';
    }
    if (atom.size() >= 2 && atom.front() == '"' && atom.back() == '"') {
      appendLengthPrefixed(tokens, kTokQuoted, atom.substr(1, atom.size() - 2));
      continue;
    }
    if (isNumeric(atom)) {
      const bool lineRef =
          index >= 1 && (isLineRefToken(prev) ||
                         (index >= 2 && prev.is(kTokTo) && prev2.is(kTokGo)) ||
                         (index >= 2 && prev.is(kTokComma) && prev2.size > 0 && prev2.first == kTokLineNumber));
      if (lineRef) {
        const uint32_t v = lineRefValue(atom);
        tokens += static_cast<char>(kTokLineNumber);
        tokens += static_cast<char>(static_cast<uint8_t>(v >> 8));
        tokens += static_cast<char>(static_cast<uint8_t>(v & 0xFF));
      } else {
        appendLengthPrefixedUpper(tokens, kTokUnquoted, atom);
      }
      continue;
    }
    if (index >= 1 && (prev.is(kTokCall) || prev.is(kTokSub))) {
      appendLengthPrefixedUpper(tokens, kTokUnquoted, atom);
      continue;
    }
    const int32_t token = atom.size() == 1 ? singleCharToken(atom[0]) : GETTOKEN(atom);
    if (token >= 0) {
      tokens += static_cast<char>(static_cast<uint8_t>(token));
      expectsLine |= kExpectsLine[static_cast<uint8_t>(token)];
      continue;
    }
    // Names start below "{"; lower-case names are the same names as upper-case ones.
    if (static_cast<unsigned char>(atom[0]) <= 'z') {
      // The name written just before on this line (X=X+1) is already in the
      // table with this line, so it only gets the same bytes again.
      if (atom == lastName) {
        tokens.repeat(lastNameStart, lastNameSize);
        continue;
      }
      std::array<char, kMaxLineText + 1> upper;
      const size_t length = std::min(atom.size(), upper.size());
      // Every byte C9 stops at has its top bit set; names seldom have one.
      char topBits = 0;
      for (size_t i = 0; i < length; ++i) {
        upper[i] = ctype::TOUPPER(atom[i]);
        topBits |= upper[i];
      }
      const std::string_view name(upper.data(), length);
      const std::string& shortName = noteVar(name, lineNr);
      const std::string_view bytes = shortName.empty() ? name : std::string_view(shortName);
      tokens += bytes;
      if (!shortName.empty() || (topBits & '\x80')) expectsLine |= holdsHighByte(bytes);
      lastName = atom;
      lastNameStart = start;
      lastNameSize = tokens.size() - start;
    } else {
      tokens += atom;
      expectsLine |= holdsHighByte(atom);
    }
  }
  if (remark && !remark->text.empty()) {
    if (TRACELINES) {
      trace += remark->text;
      trace += '|';
    }
    tokens += remark->text;
    expectsLine |= holdsHighByte(remark->text);
    if (TIBAS) tokens += ' ';
  }
  return expectsLine;
}

// Where the token at `j` ends: a string or number operand and a line number
// are passed over whole, so their bytes are never taken for tokens.
size_t tokenEnd(const std::string& t, size_t j) {
  const uint8_t b = static_cast<uint8_t>(t[j]);
  if ((b == kTokQuoted || b == kTokUnquoted) && j + 1 < t.size())
    return j + 2 + static_cast<uint8_t>(t[j + 1]);
  if (b == kTokLineNumber) return j + 3;
  return j + 1;
}

// C9: a plain name where a line number belongs is probably a label the
// translator could not resolve; an assignment after THEN/ELSE is not, and
// neither is a string variable (the format of PRINT USING F$). A remark or
// DATA ends what is looked at. Called only for the lines whose conversion
// made a byte it stops at: most lines have none.
void checkUnresolved(const TLine& line) {
  const std::string& t = line.Tokens;
  for (size_t j = 0; j + 1 < t.size(); j = tokenEnd(t, j)) {
    // The bytes of names are neither stops nor keywords: a name is passed
    // over whole.
    while (static_cast<uint8_t>(t[j]) < 0x80 && j + 2 < t.size()) ++j;
    const uint8_t b = static_cast<uint8_t>(t[j]);
    if (b < 0x80) return;
    if (b == kTokBang || b == kTokRem || b == kTokData || b == kTokImage) return;
    const bool expectsLine = b == kTokElse || b == kTokGoto || b == kTokGosub ||
                             b == kTokRestore || b == kTokThen || b == kTokUsing;
    if (!expectsLine || static_cast<uint8_t>(t[j + 1]) >= 0x80) continue;
    size_t m = j + 1;
    while (m < t.size() && static_cast<uint8_t>(t[m]) < 0x80) ++m;
    if (t[m - 1] == '$') continue;
    while (m + 1 < t.size() && static_cast<uint8_t>(t[m]) != kTokEquals &&
           static_cast<uint8_t>(t[m]) != kTokDoubleColon)
      m = tokenEnd(t, m);
    if (m + 1 >= t.size()) continue;
    const uint8_t stop = static_cast<uint8_t>(t[m]);
    if (stop != kTokEquals) {
      say(WRITELOG, 3, "ERROR: Unresolved Label in <" + line.Text + ">");
      say(WRITELOG, 3, "   >>> 000000" + hex2(stop));
    }
  }
}

void convertLine(TLine& line) {
  // The text stays as it is unless a BIN$ call is expanded.
  std::string expanded;
  std::string_view s = std::string_view(line.Text).substr(0, kMaxLineText);
  std::string trace;
  AtomList& atoms = reusedAtoms<0>();
  int n = 1;
  std::optional<Remark> remark;
  enum class Kind { Statement, Data, Image } kind = Kind::Statement;
  try {
    // DATA and IMAGE take the rest of the line as their own operand, so the
    // general atomizing (and its atom limit) does not apply to them. Only a
    // line starting with D or I can be one: the others skip reading the word.
    const char first = s.empty() ? '\0' : ctype::TOUPPER(s[0]);
    const std::string_view word = first == 'D' || first == 'I' ? firstWord(s) : std::string_view();
    if (equalsUpper(word, "DATA") || equalsUpper(word, "IMAGE")) {
      kind = word.size() == 4 ? Kind::Data : Kind::Image;
      if (hasBinCall(s)) {
        expanded = expandBin(std::string(s));
        s = expanded;
      }
    } else {
      if (hasBinCall(s)) {
        // A remark keeps even a BIN$ call as typed.
        const size_t code = remarkStart(s);
        expanded = expandBin(std::string(s.substr(0, code)));
        expanded += s.substr(code);
        s = expanded;
      }
      n = atomize(s, atoms, remark);
    }
  } catch (const AtomOverflow&) {
    say(WRITELOG, 0, "Error: Line " + strutil::str(line.LineNr) + " too long.");
    throw std::runtime_error("Line " + strutil::str(line.LineNr) + " has more than " +
                             strutil::str(kMaxAtoms) + " atoms");
  } catch (const std::exception&) {
    say(WRITELOG, 0, "Error atomizing line " + strutil::str(line.LineNr) + ".");
  }

  // The bytes are made in a buffer that serves every line, and the line's
  // own string gets a copy of just their size.
  static TokenBytes tokens;
  // DATA and IMAGE lines start with their keyword, which ends C9's scan.
  bool expectsLine = false;
  switch (kind) {
    case Kind::Data:
      convertData(s, tokens);
      break;
    case Kind::Image:
      convertImage(s, tokens);
      if (TRACELINES) {
        trace = "IMAGE|";
        trace += strutil::trimmedView(s.size() > 5 ? s.substr(5) : std::string_view());
        trace += '|';
      }
      break;
    case Kind::Statement:
      expectsLine = convertStatement(atoms, n, remark, line.LineNr, tokens, trace);
      break;
  }
  // clear and append: cheaper than the general assignment for short texts.
  line.Tokens.clear();
  line.Tokens.append(tokens.view());

  if (expectsLine) checkUnresolved(line);

  const uint32_t size = uint32_t{PSIZE} + line.Tokens.size() + 6;
  if (size > 65535) throw std::runtime_error("Program larger than 65535 bytes");
  PSIZE = static_cast<uint16_t>(size);

  if (WRITELOG && TRACELINES) {
    std::string msg = strutil::str(line.LineNr) + " " + std::string(s) + " -> " + trace + " -> " +
                      HEXOUT(line.Tokens);
    for (char& c : msg)
      if (c == 0) c = '#';
    WRITELOG(5, msg);
  }
}

}  // namespace

void loadLines(std::string_view text) {
  int32_t i = 1;
  int64_t previous = 0;  // the number of line i - 1
  for (strutil::LineReader reader(text); !reader.atEnd();) {
    const std::string_view line = strutil::trimmedView(reader.read());
    if (line.empty()) continue;
    size_t digits = 0;
    int64_t number = 0;
    while (digits < line.size() && ctype::ISDIGIT(line[digits])) {
      if (number <= std::numeric_limits<int32_t>::max())
        number = number * 10 + (line[digits] - '0');
      ++digits;
    }
    if (digits == 0) {
      say(WRITELOG, 1, "Line " + strutil::str(i) + "is strange [" + std::string(line) + "]");
      continue;
    }
    // The TI finds lines by their numbers, kept in one ascending table of
    // 16-bit values: any other number would give a program that lists and
    // runs otherwise than its text says.
    if (number < 1 || number > kMaxLineNumber) {
      say(WRITELOG, 0,
          "Error: Line number " + std::string(line.substr(0, digits)) + " is outside 1 to 32767 [" +
              std::string(line) + "]");
      continue;
    }
    if (i > 1 && number <= previous) {
      say(WRITELOG, 0,
          "Error: Line number " + strutil::str(number) + " is not above the line before it (" +
              strutil::str(previous) + ") [" + std::string(line) + "]");
      continue;
    }
    const std::string_view statement = strutil::trimmedView(line.substr(digits));
    if (statement.size() > kMaxLineText) {
      say(WRITELOG, 0,
          "Error: Line " + strutil::str(number) + " is longer than " + strutil::str(kMaxLineText) +
              " characters");
      continue;
    }
    TLine& l = PRG[i];
    l.LineNr = static_cast<int32_t>(number);
    l.Text.clear();
    l.Text.append(statement);
    l.Tokens.clear();
    previous = number;
    ++i;
  }
  MAXL = i - 1;
  say(WRITELOG, 2, strutil::str(MAXL) + " lines read.");
}

void CONVERTLINES() {
  PSIZE = 0;
  for (int32_t i = 1; i <= MAXL && i <= kMaxLines; ++i) convertLine(PRG[i]);

  say(WRITELOG, 2, "");
  say(WRITELOG, 2, "Program Statistics in Bytes");
  say(WRITELOG, 2, "  Code-Size:        " + strutil::str(PSIZE - 6 * MAXL));
  say(WRITELOG, 2, "  Line-Nr Table:    " + strutil::str(4 * MAXL) + " for " + strutil::str(MAXL) + " lines.");
  say(WRITELOG, 2, "  Length&Stop Byte: " + strutil::str(2 * MAXL));
  say(WRITELOG, 2, "  Total Size:       " + strutil::str(PSIZE));
  say(WRITELOG, 2, "");
  STATREC.Size = PSIZE;
  logVarList(WRITELOG);
}

std::string HEXOUT(std::string_view bytes) {
  std::string out;
  for (char ch : bytes) {
    const uint8_t b = static_cast<uint8_t>(ch);
    out += hex2(b);
    if (b >= 0x80) {
      if (const char* kw = keywordOf(b)) out += std::string("[") + kw + "]";
    }
    out += ' ';
  }
  out += '(';
  for (char ch : bytes) out += ctype::ISPRINT(static_cast<unsigned char>(ch)) ? ch : '?';
  out += ')';
  return out;
}

}  // namespace utokenize
