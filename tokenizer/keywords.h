// The XB token table and the separator set: which words become single token
// bytes, and which characters end a word.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace utokenize {

struct TKeyword {
  const char* Keyword;  // upper case, at most 15 characters
  int32_t Token;
};

constexpr int kKeywordCount = 113;
extern const std::array<TKeyword, kKeywordCount> KEYWORDS;

// The 17 characters that end a word and stand as atoms of their own.
inline constexpr std::string_view SEPERATOR = " !#&()*+,-/:;<=>^";

// Token bytes the tokenizer itself refers to.
constexpr uint8_t kTokElse = 0x81;
constexpr uint8_t kTokDoubleColon = 0x82;
constexpr uint8_t kTokBang = 0x83;
constexpr uint8_t kTokGo = 0x85;
constexpr uint8_t kTokGoto = 0x86;
constexpr uint8_t kTokGosub = 0x87;
constexpr uint8_t kTokReturn = 0x88;
constexpr uint8_t kTokBreak = 0x8E;
constexpr uint8_t kTokUnbreak = 0x8F;
constexpr uint8_t kTokData = 0x93;
constexpr uint8_t kTokRestore = 0x94;
constexpr uint8_t kTokRem = 0x9A;
constexpr uint8_t kTokCall = 0x9D;
constexpr uint8_t kTokSub = 0xA1;
constexpr uint8_t kTokImage = 0xA3;
constexpr uint8_t kTokError = 0xA5;
constexpr uint8_t kTokRun = 0xA9;
constexpr uint8_t kTokThen = 0xB0;
constexpr uint8_t kTokTo = 0xB1;
constexpr uint8_t kTokComma = 0xB3;
constexpr uint8_t kTokColon = 0xB5;
constexpr uint8_t kTokEquals = 0xBE;
constexpr uint8_t kTokQuoted = 0xC7;
constexpr uint8_t kTokUnquoted = 0xC8;
constexpr uint8_t kTokLineNumber = 0xC9;
constexpr uint8_t kTokUsing = 0xED;
constexpr uint8_t kTokHash = 0xFD;

// Token value of the keyword equal to `word` (trimmed, any case); -1 if none.
int32_t GETTOKEN(std::string_view word);

// Keyword text of a token value, or nullptr when the byte has no entry.
const char* keywordOf(uint8_t token);

namespace detail {
constexpr std::array<bool, 256> separatorTable() {
  std::array<bool, 256> t{};
  for (char c : SEPERATOR) t[static_cast<uint8_t>(c)] = true;
  return t;
}
inline constexpr std::array<bool, 256> kIsSeparator = separatorTable();
}  // namespace detail

// Asked for every character of every line, so it is a table look-up here.
inline bool isSeparator(char c) {
  return detail::kIsSeparator[static_cast<uint8_t>(c)];
}

}  // namespace utokenize
