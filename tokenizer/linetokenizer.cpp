#include "tokenizer/linetokenizer.h"

#include <array>
#include <limits>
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
// All of them exist from the start, empty, so references to atoms stay valid
// while later ones are made. A list serves line after line: clear() empties
// the atoms the last line used and keeps their buffers.
class AtomList {
 public:
  AtomList() : atoms_(kMaxAtoms + 1) {}
  std::string& operator[](int k) {
    if (k < 1 || k > kMaxAtoms) throw AtomOverflow("more than " + strutil::str(kMaxAtoms) + " atoms");
    if (k > used_) used_ = k;
    return atoms_[static_cast<size_t>(k)];
  }
  void clear() {
    for (int k = 1; k <= used_; ++k) atoms_[static_cast<size_t>(k)].clear();
    used_ = 0;
  }

 private:
  std::vector<std::string> atoms_;
  int used_ = 0;
};

// An emptied list that lives as long as the program: each kind of use has its
// own, as one line may need two at once.
template <int Use>
AtomList& reusedAtoms() {
  static AtomList atoms;
  atoms.clear();
  return atoms;
}

// Empty, or blanks and control characters only (what trimming removes).
bool isBlank(const std::string& s) {
  return strutil::trimmedView(s).empty();
}

std::string byteStr(uint8_t b) { return std::string(1, static_cast<char>(b)); }

// Appends a token byte followed by the length byte and the text.
void appendLengthPrefixed(std::string& out, uint8_t token, std::string_view text) {
  out += static_cast<char>(token);
  out += static_cast<char>(static_cast<uint8_t>(text.size()));
  out += text;
}

// The same with the text's letters in upper case.
void appendLengthPrefixedUpper(std::string& out, uint8_t token, std::string_view text) {
  out += static_cast<char>(token);
  out += static_cast<char>(static_cast<uint8_t>(text.size()));
  for (char c : text) out += ctype::TOUPPER(c);
}

std::string hex2(uint8_t b) {
  static const char kDigits[] = "0123456789ABCDEF";
  return {kDigits[b >> 4], kDigits[b & 15]};
}

// True when the text holds BIN$(" in any letter case: most lines do not, and
// they are spared the expansion's work.
bool hasBinCall(const std::string& s) {
  for (size_t p = s.find("$(\""); p != std::string::npos; p = s.find("$(\"", p + 1))
    if (p >= 3 && strutil::equalsNoCase(std::string_view(s).substr(p - 3, 3), "BIN")) return true;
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
std::string firstWord(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && s[i] != '"' && !isSeparator(s[i])) ++i;
  return strutil::upper(s.substr(0, i));
}

// "1E" or "2.5e": a number waiting for the sign of its exponent. The TI keeps
// 1E-5 as one number; splitting the sign off would compute 1E minus 5.
bool awaitsExponentSign(const std::string& atom) {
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
bool isNumeric(const std::string& atom) {
  for (size_t i = 0; i < atom.size(); ++i) {
    const char c = atom[i];
    if (ctype::ISDIGIT(c) || c == '.') continue;
    if ((c == 'E' || c == 'e') && i > 0) continue;
    if ((c == '+' || c == '-') && i > 1 && (atom[i - 1] == 'E' || atom[i - 1] == 'e')) continue;
    return false;
  }
  return !atom.empty();
}

// The value of a numeric atom used as a line reference: its leading digits.
uint32_t lineRefValue(const std::string& atom) {
  uint32_t v = 0;
  for (char c : atom) {
    if (!ctype::ISDIGIT(c)) break;
    v = v * 10 + static_cast<uint32_t>(c - '0');
    if (v > 65535) throw std::runtime_error("Line number reference " + atom + " above 65535");
  }
  return v;
}

// Upper-case text of the atom before atom k that is not a blank.
std::string previousWord(AtomList& atoms, int k) {
  for (int j = k - 1; j >= 1; --j)
    if (atoms[j] != " ") return strutil::upper(atoms[j]);
  return {};
}

// REM starts a remark, unless it is the name of a subprogram (CALL REM).
bool startsRemark(AtomList& atoms, int k) {
  if (!strutil::equalsNoCase(atoms[k], "REM")) return false;
  const std::string before = previousWord(atoms, k);
  return before != "CALL" && before != "SUB";
}

// The remark of a statement line: its "!" or REM keyword stands at `at`,
// and `text` is the rest of the line exactly as written, blanks and quotes
// included.
struct Remark {
  size_t at = 0;
  std::string text;
};

// C3: quoted strings, separators and words become atoms 1..n. A remark ends
// the scan: its keyword is the last atom.
int atomize(const std::string& s, AtomList& atoms, std::optional<Remark>& remark) {
  int n = 1;
  size_t i = 0;
  size_t wordStart = 0;
  remark.reset();
  while (i < s.size()) {
    const char c = s[i];
    const bool exponentSign = (c == '-' || c == '+') && awaitsExponentSign(atoms[n]);
    const bool endsWord = c == '"' || (isSeparator(c) && !exponentSign);
    if (endsWord && !atoms[n].empty() && startsRemark(atoms, n)) {
      remark = Remark{wordStart, s.substr(i)};
      return n;
    }
    if (c == '"') {
      if (!atoms[n].empty()) ++n;
      const size_t close = s.find('"', i + 1);
      const size_t end = close == std::string::npos ? s.size() : close;
      std::string& literal = atoms[n];
      literal = '"';
      literal.append(s, i + 1, end - i - 1);
      literal += '"';
      ++n;
      i = end + 1;
      continue;
    }
    if (exponentSign) {
      atoms[n] += c;
    } else if (isSeparator(c)) {
      if (!atoms[n].empty()) ++n;
      atoms[n] = c;
      if (c == '!') {
        remark = Remark{i, s.substr(i + 1)};
        return n;
      }
      ++n;
    } else {
      if (atoms[n].empty()) wordStart = i;
      atoms[n] += c;
    }
    ++i;
  }
  if (n > kMaxAtoms) throw AtomOverflow("more than " + strutil::str(kMaxAtoms) + " atoms");
  if (!atoms[n].empty() && startsRemark(atoms, n)) remark = Remark{wordStart, {}};
  return n;
}

// Where the remark of a statement line starts, or the line's length: the
// text from there on is never rewritten.
size_t remarkStart(const std::string& s) {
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
// a row stand for one. Returns the inner text; i ends past the closing quote.
std::string readQuotedItem(const std::string& s, size_t& i) {
  std::string inner;
  ++i;
  while (i < s.size()) {
    if (s[i] == '"') {
      if (i + 1 < s.size() && s[i + 1] == '"') {
        inner += '"';
        i += 2;
        continue;
      }
      ++i;
      return inner;
    }
    inner += s[i++];
  }
  return inner;
}

// C4: a DATA statement is a list of items, quoted or taken as written.
std::string convertData(const std::string& s) {
  AtomList& atoms = reusedAtoms<2>();
  int n = 2;
  size_t i = 4;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    if (i < s.size() && s[i] == '"') {
      atoms[n] = '"' + readQuotedItem(s, i) + '"';
      // A blank between the closing quote and its comma is not an item.
      while (i < s.size() && s[i] == ' ') ++i;
    } else {
      while (i < s.size() && s[i] != ',') atoms[n] += s[i++];
    }
    ++n;
    if (i < s.size()) {
      atoms[n] = ",";
      ++n;
      ++i;
    }
  }
  std::string tokens = byteStr(kTokData);
  for (int k = 2; k < n; ++k) {
    const std::string item = strutil::trim(atoms[k]);
    say(WRITELOG, 5, "  DATA [" + item + "]");
    if (item.empty()) continue;
    if (item == ",")
      tokens += byteStr(kTokComma);
    else if (item[0] == '"')
      appendLengthPrefixed(tokens, kTokQuoted, std::string_view(item).substr(1, item.size() - 2));
    else
      appendLengthPrefixed(tokens, kTokUnquoted, item);
  }
  return tokens;
}

// IMAGE keeps its format as one value, the way PRINT USING reads it back.
std::string convertImage(const std::string& s) {
  const std::string format = strutil::trim(strutil::copyFrom(s, 6));
  std::string tokens = byteStr(kTokImage);
  if (format.empty()) return tokens;
  if (format.size() >= 2 && format.front() == '"' && format.back() == '"') {
    size_t i = 0;
    const std::string inner = readQuotedItem(format, i);
    if (i == format.size()) {
      appendLengthPrefixed(tokens, kTokQuoted, inner);
      return tokens;
    }
  }
  appendLengthPrefixed(tokens, kTokUnquoted, format);
  return tokens;
}

bool isLineRefToken(std::string_view atom) {
  if (atom.size() != 1) return false;
  switch (static_cast<uint8_t>(atom[0])) {
    case kTokElse: case kTokGoto: case kTokGosub: case kTokReturn: case kTokBreak:
    case kTokUnbreak: case kTokRestore: case kTokError: case kTokRun: case kTokThen:
    case kTokUsing: case kTokSub:
      return true;
    default:
      return false;
  }
}

bool isToken(std::string_view atom, uint8_t token) {
  return atom.size() == 1 && static_cast<uint8_t>(atom[0]) == token;
}

// C5-C7 for statements other than DATA and IMAGE; returns the token bytes
// and appends every atom to the trace text. The remark, if any, follows its
// keyword byte as written.
std::string convertStatement(AtomList& atoms, int n, const std::optional<Remark>& remark, int32_t lineNr,
                             std::string& trace) {
  // C5.1 "::" is one token only when the colons touch.
  for (int k = 1; k < n; ++k) {
    if (atoms[k] == ":" && atoms[k + 1] == ":") {
      atoms[k] = "::";
      atoms[k + 1].clear();
    }
  }
  // C5.3 "AB""CD": adjacent literals are one literal with a quote inside.
  for (int k = 1; k < n; ++k) {
    const std::string& a = atoms[k];
    std::string& b = atoms[k + 1];
    if (!a.empty() && a.back() == '"' && !b.empty() && b.front() == '"') {
      b = a + b.substr(1);
      atoms[k].clear();
    }
  }
  // C6 blank and cleared atoms drop out.
  std::array<int, kMaxAtoms + 1> kept;
  int count = 0;
  for (int k = 1; k <= n; ++k)
    if (!isBlank(atoms[k])) kept[static_cast<size_t>(count++)] = k;

  // C7 each atom becomes its bytes; the rules look back at the bytes the two
  // atoms before it became, found through where each one starts.
  std::string tokens;
  std::array<size_t, kMaxAtoms + 1> starts;
  const auto bytesOf = [&](int j) {
    return std::string_view(tokens).substr(starts[static_cast<size_t>(j)],
                                           starts[static_cast<size_t>(j) + 1] - starts[static_cast<size_t>(j)]);
  };
  for (int k = 0; k < count; ++k) {
    std::string& atom = atoms[kept[static_cast<size_t>(k)]];
    starts[static_cast<size_t>(k)] = tokens.size();
    if (TRACELINES) {
      trace += atom;
      trace += '|';
    }
    const std::string_view prev = k >= 1 ? bytesOf(k - 1) : std::string_view();
    const std::string_view prev2 = k >= 2 ? bytesOf(k - 2) : std::string_view();
    if (atom.size() >= 2 && atom.front() == '"' && atom.back() == '"') {
      appendLengthPrefixed(tokens, kTokQuoted, std::string_view(atom).substr(1, atom.size() - 2));
      continue;
    }
    if (isNumeric(atom)) {
      const bool lineRef =
          k >= 1 && (isLineRefToken(prev) ||
                     (k >= 2 && isToken(prev, kTokTo) && isToken(prev2, kTokGo)) ||
                     (k >= 2 && isToken(prev, kTokComma) && !prev2.empty() &&
                      static_cast<uint8_t>(prev2[0]) == kTokLineNumber));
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
    if (k >= 1 && (isToken(prev, kTokCall) || isToken(prev, kTokSub))) {
      appendLengthPrefixedUpper(tokens, kTokUnquoted, atom);
      continue;
    }
    const int32_t token = GETTOKEN(atom);
    if (token >= 0) {
      tokens += static_cast<char>(static_cast<uint8_t>(token));
      continue;
    }
    // Names start below "{"; lower-case names are the same names as upper-case ones.
    if (static_cast<unsigned char>(atom[0]) <= 'z') {
      for (char& c : atom) c = ctype::TOUPPER(c);
      INSERTVAR(atom, lineNr);
    }
    tokens += atom;
  }
  if (remark && !remark->text.empty()) {
    if (TRACELINES) trace += remark->text + "|";
    tokens += remark->text;
    if (TIBAS) tokens += ' ';
  }
  return tokens;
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
// DATA ends what is looked at.
void checkUnresolved(const TLine& line) {
  const std::string& t = line.Tokens;
  for (size_t j = 0; j + 1 < t.size(); j = tokenEnd(t, j)) {
    const uint8_t b = static_cast<uint8_t>(t[j]);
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
  std::string s = line.Text.substr(0, kMaxLineText);
  std::string trace;
  AtomList& atoms = reusedAtoms<0>();
  int n = 1;
  std::optional<Remark> remark;
  enum class Kind { Statement, Data, Image } kind = Kind::Statement;
  try {
    const std::string word = firstWord(s);
    // DATA and IMAGE take the rest of the line as their own operand, so the
    // general atomizing (and its atom limit) does not apply to them.
    if (word == "DATA" || word == "IMAGE") {
      kind = word == "DATA" ? Kind::Data : Kind::Image;
      if (hasBinCall(s)) s = expandBin(s);
    } else {
      if (hasBinCall(s)) {
        // A remark keeps even a BIN$ call as typed.
        const size_t code = remarkStart(s);
        s = expandBin(s.substr(0, code)) + s.substr(code);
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

  switch (kind) {
    case Kind::Data:
      try {
        line.Tokens = convertData(s);
      } catch (const AtomOverflow&) {
        say(WRITELOG, 0, "Error: Line " + strutil::str(line.LineNr) + " too long.");
        throw std::runtime_error("Line " + strutil::str(line.LineNr) + " has more than " +
                                 strutil::str(kMaxAtoms) + " atoms");
      }
      break;
    case Kind::Image:
      line.Tokens = convertImage(s);
      trace = "IMAGE|" + strutil::trim(strutil::copyFrom(s, 6)) + "|";
      break;
    case Kind::Statement:
      line.Tokens = convertStatement(atoms, n, remark, line.LineNr, trace);
      break;
  }

  checkUnresolved(line);

  const uint32_t size = uint32_t{PSIZE} + line.Tokens.size() + 6;
  if (size > 65535) throw std::runtime_error("Program larger than 65535 bytes");
  PSIZE = static_cast<uint16_t>(size);

  if (WRITELOG && TRACELINES) {
    std::string msg = strutil::str(line.LineNr) + " " + s + " -> " + trace + " -> " + HEXOUT(line.Tokens);
    for (char& c : msg)
      if (c == 0) c = '#';
    WRITELOG(5, msg);
  }
}

}  // namespace

void loadLines(std::string_view text) {
  int32_t i = 1;
  for (const std::string_view raw : strutil::lineViews(text)) {
    const std::string_view line = strutil::trimmedView(raw);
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
    const std::string shown = "[" + std::string(line) + "]";
    if (number < 1 || number > kMaxLineNumber) {
      say(WRITELOG, 0,
          "Error: Line number " + std::string(line.substr(0, digits)) + " is outside 1 to 32767 " + shown);
      continue;
    }
    if (i > 1 && number <= PRG[i - 1].LineNr) {
      say(WRITELOG, 0,
          "Error: Line number " + strutil::str(number) + " is not above the line before it (" +
              strutil::str(PRG[i - 1].LineNr) + ") " + shown);
      continue;
    }
    const std::string_view text = strutil::trimmedView(line.substr(digits));
    if (text.size() > kMaxLineText) {
      say(WRITELOG, 0,
          "Error: Line " + strutil::str(number) + " is longer than " + strutil::str(kMaxLineText) +
              " characters");
      continue;
    }
    TLine& l = PRG[i];
    l.LineNr = static_cast<int32_t>(number);
    l.Text = std::string(text);
    l.Tokens.clear();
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
