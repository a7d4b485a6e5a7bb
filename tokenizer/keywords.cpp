#include "tokenizer/keywords.h"

#include "common/ctype.h"
#include "common/strutil.h"

namespace utokenize {

// Longest keyword first, then alphabetical. Lookups compare whole words, so
// the order only matters to a reader. The three mixed-case entries name the
// bytes that introduce a value; an upper-cased word never equals them.
// clang-format off
const std::array<TKeyword, kKeywordCount> KEYWORDS = {{
    {"Unquotedstring", 0xC8}, {"Quotedstring", 0xC7}, {"Linenumber", 0xC9},
    {"SEQUENTIAL", 0xF6},     {"PERMANENT", 0xFB},    {"RANDOMIZE", 0x95},
    {"INTERNAL", 0xF5},       {"RELATIVE", 0xF4},     {"VALIDATE", 0xFE},
    {"VARIABLE", 0xF3},       {"DISPLAY", 0xA2},      {"NUMERIC", 0xE8},
    {"RESTORE", 0x94},        {"SUBEXIT", 0xA7},      {"UNBREAK", 0x8F},
    {"UNTRACE", 0x91},        {"WARNING", 0xA6},      {"ACCEPT", 0xA4},
    {"APPEND", 0xF9},         {"DELETE", 0x99},       {"LINPUT", 0xAA},
    {"OPTION", 0x9E},         {"OUTPUT", 0xF7},       {"RETURN", 0x88},
    {"SUBEND", 0xA8},         {"UALPHA", 0xEA},       {"UPDATE", 0xF8},
    {"ALPHA", 0xE7},
    {"BREAK", 0x8E},          {"CLOSE", 0xA0},        {"DIGIT", 0xE9},
    {"ERASE", 0xEF},          {"ERROR", 0xA5},        {"FIXED", 0xFA},
    {"GOSUB", 0x87},          {"IMAGE", 0xA3},        {"INPUT", 0x92},
    {"PRINT", 0x9C},          {"TRACE", 0x90},        {"USING", 0xED},
    {"BASE", 0xF1},           {"BEEP", 0xEE},         {"CALL", 0x9D},
    {"CHR$", 0xD6},           {"DATA", 0x93},         {"ELSE", 0x81},
    {"GOTO", 0x86},           {"NEXT", 0x96},         {"OPEN", 0x9F},
    {"READ", 0x97},           {"RPT$", 0xE1},         {"SEG$", 0xD8},
    {"SIZE", 0xEB},           {"STEP", 0xB2},         {"STOP", 0x98},
    {"STR$", 0xDB},           {"THEN", 0xB0},         {"ABS", 0xCB},
    {"ALL", 0xEC},            {"AND", 0xBB},          {"ASC", 0xDC},
    {"ATN", 0xCC},            {"COS", 0xCD},          {"DEF", 0x89},
    {"DIM", 0x8A},            {"END", 0x8B},          {"EOF", 0xCA},
    {"EXP", 0xCE},            {"FOR", 0x8C},          {"INT", 0xCF},
    {"LEN", 0xD5},            {"LET", 0x8D},          {"LOG", 0xD0},
    {"MAX", 0xDF},            {"MIN", 0xE0},          {"NOT", 0xBD},
    {"POS", 0xD9},            {"REC", 0xDE},          {"REM", 0x9A},
    {"RND", 0xD7},            {"RUN", 0xA9},          {"SGN", 0xD1},
    {"SIN", 0xD2},            {"SQR", 0xD3},          {"SUB", 0xA1},
    {"TAB", 0xFC},            {"TAN", 0xD4},          {"VAL", 0xDA},
    {"XOR", 0xBC},            {"::", 0x82},           {"AT", 0xF0},
    {"GO", 0x85},             {"IF", 0x84},           {"ON", 0x9B},
    {"OR", 0xBA},             {"PI", 0xDD},           {"TO", 0xB1},
    {"!", 0x83},              {"#", 0xFD},            {"&", 0xB8},
    {"(", 0xB7},              {")", 0xB6},            {"*", 0xC3},
    {"+", 0xC1},              {",", 0xB3},            {"-", 0xC2},
    {"/", 0xC4},              {":", 0xB5},            {";", 0xB4},
    {"<", 0xBF},              {"=", 0xBE},            {">", 0xC0},
    {"^", 0xC5},
}};
// clang-format on

namespace {

// Keywords by hash of their upper-case text, and keyword texts by token
// value: built once, on the first lookup. Open addressing in a table four
// times the keyword count keeps the probe sequences short.
constexpr size_t kSlots = 512;
constexpr size_t kLongestKeyword = 15;

uint32_t hashOf(std::string_view upperWord) {
  uint32_t h = 2166136261u;
  for (char c : upperWord) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}

// The tables hold small numbers instead of pointers: a few kilobytes less
// for a short run to touch, page by page, when it builds them.
static_assert(kKeywordCount < 256);

// A keyword's place in KEYWORDS plus one; 0 marks an empty slot.
struct Slot {
  uint8_t keyword = 0;
  uint8_t length = 0;
};

uint32_t firstBit(char c) {
  return uint32_t{1} << (static_cast<uint8_t>(c) & 31);
}

struct Lookup {
  std::array<Slot, kSlots> byHash{};
  // KEYWORDS index plus one by token value, 0 for none.
  std::array<uint8_t, 256> byToken{};
  // The one-character keywords (the separators): most atoms are one.
  std::array<int16_t, 256> byChar{};
  // By length, the first characters (their low five bits) keywords of that
  // length have: most names are ruled out by these two before any hashing.
  std::array<uint32_t, kLongestKeyword + 1> firstsByLength{};
  Lookup() {
    byChar.fill(-1);
    for (size_t i = 0; i < KEYWORDS.size(); ++i) {
      const TKeyword& k = KEYWORDS[i];
      const std::string_view text(k.Keyword);
      size_t slot = hashOf(text) % kSlots;
      while (byHash[slot].keyword) slot = (slot + 1) % kSlots;
      byHash[slot] = {static_cast<uint8_t>(i + 1), static_cast<uint8_t>(text.size())};
      byToken[static_cast<size_t>(k.Token)] = static_cast<uint8_t>(i + 1);
      if (text.size() == 1) byChar[static_cast<uint8_t>(text[0])] = static_cast<int16_t>(k.Token);
      firstsByLength[text.size()] |= firstBit(text[0]);
    }
  }
};

const Lookup& lookup() {
  static const Lookup table;
  return table;
}

}  // namespace

int32_t GETTOKEN(std::string_view word) {
  const std::string_view trimmed = strutil::trimmedView(word);
  const size_t length = trimmed.size();
  if (length == 0 || length > kLongestKeyword) return -1;
  const Lookup& table = lookup();
  if (length == 1) return table.byChar[static_cast<uint8_t>(ctype::TOUPPER(trimmed[0]))];
  if (!(table.firstsByLength[length] & firstBit(ctype::TOUPPER(trimmed[0])))) return -1;
  // The word is upper-cased and hashed in one pass (the hash of hashOf), and
  // compared in place: keywords are a few characters, less than a call costs.
  char upper[kLongestKeyword];
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < length; ++i) {
    upper[i] = ctype::TOUPPER(trimmed[i]);
    h = (h ^ static_cast<uint8_t>(upper[i])) * 16777619u;
  }
  for (size_t slot = h % kSlots; table.byHash[slot].keyword; slot = (slot + 1) % kSlots) {
    const Slot& entry = table.byHash[slot];
    if (entry.length != length) continue;
    const TKeyword& keyword = KEYWORDS[entry.keyword - 1u];
    size_t i = 0;
    while (i < length && keyword.Keyword[i] == upper[i]) ++i;
    if (i == length) return keyword.Token;
  }
  return -1;
}

const char* keywordOf(uint8_t token) {
  const uint8_t entry = lookup().byToken[token];
  return entry ? KEYWORDS[entry - 1u].Keyword : nullptr;
}

}  // namespace utokenize
