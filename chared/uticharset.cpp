// The character-set model and its ".cset" file.
#include "chared/uticharset.h"

#include <optional>

#include "common/ctype.h"
#include "common/fileutil.h"
#include "common/strutil.h"

namespace uTICharset {

// Made by the compiler, not by code at start-up: a command that never uses
// the character sets does not touch their 84 KB.
constinit std::array<CharSet, kSetCount> CSET;
constinit PreviewBitmap CSPREV;

namespace {
uint32_t generation = 0;
}  // namespace

uint32_t modelGeneration() { return generation; }

namespace {
uint32_t patternChanges = 0;
}
uint32_t patternGeneration() { return patternChanges; }

const std::array<const char*, kTICharLast - kTICharFirst + 1> TICHAR = {
    "0000000000000000", "0010101010100010", "0028282800000000", "0028287C287C2828",  // 32
    "0038545038145438", "0060640810204C0C", "0020505020544834", "0008081000000000",  // 36
    "0008102020201008", "0020100808081020", "000028107C102800", "000010107C101000",  // 40
    "0000000000301020", "000000007C000000", "0000000000003030", "0000040810204000",  // 44
    "0038444444444438", "0010301010101038", "003844040810207C", "0038440418044438",  // 48
    "00081828487C0808", "007C407804044438", "0018204078444438", "007C040810202020",  // 52
    "0038444438444438", "003844443C040830", "0000303000303000", "0000303000301020",  // 56
    "0008102040201008", "0000007C007C0000", "0020100804081020", "0038440408100010",  // 60
    "0038445C545C4038", "003844447C444444", "0078242438242478", "0038444040404438",  // 64
    "0078242424242478", "007C40407840407C", "007C404078404040", "003C40405C444438",  // 68
    "004444447C444444", "0038101010101038", "0004040404044438", "0044485060504844",  // 72
    "004040404040407C", "00446C5454444444", "00446464544C4C44", "007C44444444447C",  // 76
    "0078444478404040", "0038444444544834", "0078444478504844", "0038444038044438",  // 80
    "007C101010101010", "0044444444444438", "0044444428281010", "0044444454545428",  // 84
    "0044442810284444", "0044442810101010", "007C04081020407C", "0038202020202038",  // 88
    "0000402010080400", "0038080808080838", "0000102844000000", "000000000000007C",  // 92
    "0000201008000000", "00000038447C4444", "0000007824382478", "0000003C4040403C",  // 96
    "0000007824242478", "0000007C4078407C", "0000007C40784040", "0000003C405C4438",  // 100
    "00000044447C4444", "0000003810101038", "0000000808084830", "0000002428302824",  // 104
    "000000404040407C", "000000446C544444", "0000004464544C44", "0000007C4444447C",  // 108
    "0000007844784040", "0000003844544834", "0000007844784844", "0000003C40380478",  // 112
    "0000007C10101010", "0000004444444438", "0000004444282810", "0000004444545428",  // 116
    "0000004428102844", "0000004428101010", "0000007C0810207C", "0018202040202018",  // 120
    "0010101000101010", "0030080804080830", "0000205408000000",  // 124
};

namespace {

bool validSet(int set) { return set >= 0 && set < kSetCount; }
bool validCode(int code) { return code >= 0 && code < kCodeCount; }

// A field of the file: only decimal digits, all of them present.
std::optional<int32_t> digits(std::string_view field, size_t width) {
  if (field.size() != width) return std::nullopt;
  int32_t v = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

// One definition line in fixed columns; returns the reason when it is malformed.
std::optional<std::string> readLine(const std::string& line) {
  using strutil::copy;
  auto set = digits(copy(line, 1, 1), 1);
  if (!set || *set < 1 || *set > kSetCount) return "set number is not 1..3";
  auto code = digits(copy(line, 2, 3), 3);
  if (!code || *code > 255) return "character code is not 0..255";
  CharEntry e;
  e.Pattern = copy(line, 7, kPatternLength);
  if (copy(line, 25, 2) == "-1") {
    // Written by a version that saved ungrouped characters as kind -1, which
    // shifts the group fields; such a character simply stays ungrouped.
  } else {
    auto kind = digits(copy(line, 25, 1), 1);
    auto base = digits(copy(line, 27, 3), 3);
    auto cols = digits(copy(line, 31, 2), 2);
    auto rows = digits(copy(line, 34, 2), 2);
    if (!kind || !base || !cols || !rows) return "group fields are not decimal numbers";
    // The editor walks groups from their base, so keep them inside the set.
    if (*kind > kGroupColumnRow || *base > 255 || *cols > 16 || *rows > 8)
      return "group fields out of range";
    e.GroupKind = *kind;
    e.GroupBase = *base;
    e.GroupCols = *cols;
    e.GroupRows = *rows;
  }
  CSET[*set - 1][*code] = std::move(e);
  CALLCHARUPDATE(*set - 1, *code);
  return std::nullopt;
}

// Gives the entry these values, writing only when it has others: the table
// starts out in the program file's pages, and the first write to each page
// makes a private copy of it (a page fault apiece), while a run that loads no
// character set of its own finds most entries as they should be already.
void resetEntry(CharEntry& e, std::string_view pattern, int32_t kind, int32_t base, int32_t cols, int32_t rows) {
  if (e.Pattern == pattern && e.GroupKind == kind && e.GroupBase == base && e.GroupCols == cols &&
      e.GroupRows == rows)
    return;
  e.Pattern.assign(pattern);
  e.GroupKind = kind;
  e.GroupBase = base;
  e.GroupCols = cols;
  e.GroupRows = rows;
}

}  // namespace

void INITCSET() {
  ++generation;
  const CharEntry blank{};
  for (int s = 0; s < kSetCount; ++s)
    for (int c = 0; c < kCodeCount; ++c) {
      const bool standard = s < 2 && c >= kTICharFirst && c <= kTICharLast;
      resetEntry(CSET[s][c], standard ? TICHAR[c - kTICharFirst] : "", blank.GroupKind, blank.GroupBase,
                 blank.GroupCols, blank.GroupRows);
    }
  // The editor starts on this character, so it is a valid group from the start.
  resetEntry(CSET[2][0], "", kGroupChar8x8, 0, 1, 1);
  ++patternChanges;
  CSPREV.invalidateAll();
}

void CALLCHARUPDATE(int set, int code) {
  if (!validSet(set) || !validCode(code)) return;
  ++patternChanges;
  CSPREV.invalidate(set, code);
}

void PreviewBitmap::draw(int set, int code) const {
  stale_[static_cast<size_t>(set) * kCodeCount + code] = false;
  // Row j is drawn from hex digits 2j and 2j+1, the high bit first; a digit
  // that is missing or no hex digit draws white (as hex2bin reads it).
  const std::string& pattern = CSET[set][code].Pattern;
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 8; ++i) {
      const size_t digit = static_cast<size_t>(2 * j + i / 4);
      const int value = digit < pattern.size() ? ctype::XDIGITVALUE(pattern[digit]) : -1;
      const bool black = value > 0 && (value >> (3 - i % 4)) & 1;
      pixels_[static_cast<size_t>(8 * code + j) * kWidth + 8 * set + i] = black ? kBlack : kWhite;
    }
}

void setPattern(int set, int code, std::string_view pattern) {
  if (!validSet(set) || !validCode(code)) return;
  CSET[set][code].Pattern = std::string(pattern.substr(0, kPatternLength));
  CALLCHARUPDATE(set, code);
}

std::string GetTIChar(int code) {
  if (code < kTICharFirst || code > kTICharLast) return {};
  return TICHAR[code - kTICharFirst];
}

std::string GetChar(std::string_view placeholder) {
  const std::string rest = strutil::copyFrom(placeholder, 6);
  auto setNr = digits(strutil::copy(rest, 1, 1), 1);
  auto code = digits(strutil::copy(rest, 2, 3), 3);
  if (!setNr || *setNr < 1 || *setNr > kSetCount || !code || *code > 255) return {};
  int32_t count = 1;
  if (strutil::copy(rest, 5, 1) == ":") {
    auto n = digits(strutil::copy(rest, 6, 1), 1);
    if (!n || *n < 1) return {};
    count = *n;
  }
  std::string result;
  for (int32_t c = *code; c < *code + count && c < kCodeCount; ++c) result += CSET[*setNr - 1][c].Pattern;
  return result;
}

std::string GetCharIfDefined(int set, int code) {
  if (!validSet(set) || !validCode(code)) return {};
  std::string pattern = CSET[set][code].Pattern;
  if (set == 1) pattern = strutil::trim(pattern);
  if (pattern == GetTIChar(code)) return {};
  return pattern;
}

std::string renderCset() {
  std::string text;
  for (int s = 0; s < kSetCount; ++s)
    for (int c = 0; c < kCodeCount; ++c) {
      const CharEntry& e = CSET[s][c];
      if (e.Pattern.empty() || e.Pattern == GetTIChar(c)) continue;
      // An ungrouped character is written as a group of its own, so that every
      // line keeps the fixed columns the reader expects.
      const bool grouped = e.GroupKind >= 0;
      text += strutil::str((s + 1) * 1000 + c);
      // A short pattern is filled with blank rows for the same reason.
      text += ",\"" + strutil::padRight(e.Pattern, kPatternLength, '0') + "\",";
      text += strutil::str(grouped ? e.GroupKind : kGroupChar8x8);
      text += "-" + inttostrfix(grouped ? e.GroupBase : c, 3);
      text += ":" + inttostrfix(grouped ? e.GroupCols : 1, 2);
      text += "-" + inttostrfix(grouped ? e.GroupRows : 1, 2);
      text += "\n";
    }
  text += "\n";
  return text;
}

CsetResult SAVECSET(const std::string& fileName) {
  std::string why;
  if (!fileutil::writeFileIfChanged(fileName, renderCset(), &why))
    return {false, "Cannot write charset file " + fileName + ": " + why + "."};
  return {true, {}};
}

CsetResult LOADCSET(const std::string& fileName) {
  if (!fileutil::fileExists(fileName)) return {false, {}};
  auto text = fileutil::readFile(fileName);
  if (!text) return {false, "Cannot read charset file " + fileName + "."};
  ++generation;
  const auto lines = strutil::splitLines(*text);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (strutil::trim(lines[i]).empty()) continue;
    if (auto why = readLine(lines[i]))
      return {false, "Charset file " + fileName + ", line " + strutil::str(static_cast<int64_t>(i + 1)) + ": " +
                         *why + "."};
  }
  return {true, {}};
}

std::string hex2bin(std::string_view text) {
  static const char* const kNibbles[16] = {"0000", "0001", "0010", "0011", "0100", "0101", "0110", "0111",
                                           "1000", "1001", "1010", "1011", "1100", "1101", "1110", "1111"};
  std::string bits;
  bits.reserve(text.size() * 4);
  for (char c : text) {
    const int value = ctype::XDIGITVALUE(c);
    bits += kNibbles[value < 0 ? 0 : value];
  }
  return bits;
}

char NIBBLE2HEX(std::string_view bits) {
  if (bits.size() != 4) return 'X';
  int v = 0;
  for (char b : bits) {
    if (b != '0' && b != '1') return 'X';
    v = v * 2 + (b - '0');
  }
  return "0123456789ABCDEF"[v];
}

std::string inttostrfix(int32_t value, int width) {
  std::string s = strutil::padLeft(strutil::str(value), width < 0 ? 0 : static_cast<size_t>(width));
  for (char& c : s)
    if (c == ' ') c = '0';
  return s;
}

}  // namespace uTICharset
