/*
 * Checks the keyword table and its two lookups. The table's entries must have distinct texts and
 * distinct token values within 0x81 to 0xFE. GETTOKEN must find whole trimmed words in any letter
 * case, and every entry must round-trip through GETTOKEN and keywordOf. The separator set must be
 * exactly its 17 characters.
 */
#include "tokenizer/keywords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

using utokenize::GETTOKEN;
using utokenize::KEYWORDS;

TEST(Keywords, TableHasDistinctValuesAndNoGaps) {
  std::set<int> values;
  std::set<std::string> words;
  for (const auto& k : KEYWORDS) {
    ASSERT_NE(k.Keyword, nullptr);
    EXPECT_GT(std::strlen(k.Keyword), 0u);
    EXPECT_LE(std::strlen(k.Keyword), 15u);
    EXPECT_GE(k.Token, 0x81);
    EXPECT_LE(k.Token, 0xFE);
    values.insert(k.Token);
    words.insert(k.Keyword);
  }
  // Both sets reaching 113 means no two entries share a token value or a text.
  EXPECT_EQ(values.size(), 113u);
  EXPECT_EQ(words.size(), 113u);
  // Values the TI leaves unused are never produced.
  for (int unused : {0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xB9, 0xC6, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6,
                     0xF2})
    EXPECT_EQ(values.count(unused), 0u) << std::hex << unused;
}

TEST(Keywords, GetTokenComparesWholeTrimmedWordsInAnyCase) {
  const struct {
    const char* word;
    int32_t token;
  } cases[] = {
      {"PRINT", 0x9C},  {"print", 0x9C},    {"  Goto ", 0x86}, {"::", 0x82},   {"!", 0x83},
      {"CHR$", 0xD6},   {"VALIDATE", 0xFE}, {"#", 0xFD},       {"^", 0xC5},    {"EOF", 0xCA},
      {"ELSE", 0x81},   {"GO", 0x85},       {"TO", 0xB1},      {"", -1},       {"   ", -1},
      {"PRIN", -1},     {"PRINTX", -1},     {"GO TO", -1},     {"CHR", -1},
      {"UALPHA", 0xEA}, {"ualpha", 0xEA},
      // The names of the value bytes are never keywords of the text.
      {"Quotedstring", -1}, {"QUOTEDSTRING", -1}, {"unquotedstring", -1}, {"LINENUMBER", -1},
  };
  // PRIN, PRINTX and GO TO all give -1: only whole words match, and only leading and trailing
  // blanks are trimmed.
  for (const auto& c : cases) EXPECT_EQ(GETTOKEN(c.word), c.token) << '"' << c.word << '"';
}

// Every keyword is found through the hash table, in both letter cases, and
// its value byte names it again: a fault in the probing would lose one.
TEST(Keywords, EveryKeywordRoundTrips) {
  for (const auto& k : KEYWORDS) {
    std::string lower = k.Keyword;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // GETTOKEN compares the upper-cased word with the mixed-case text of tokens 0xC7 to 0xC9, so
    // these three never match, yet keywordOf still names them.
    const bool valueName = k.Token == 0xC7 || k.Token == 0xC8 || k.Token == 0xC9;
    EXPECT_EQ(GETTOKEN(k.Keyword), valueName ? -1 : k.Token) << k.Keyword;
    EXPECT_EQ(GETTOKEN(lower), valueName ? -1 : k.Token) << lower;
    EXPECT_STREQ(utokenize::keywordOf(static_cast<uint8_t>(k.Token)), k.Keyword);
  }
}

TEST(Keywords, SeparatorsAreTheSeventeenCharacters) {
  EXPECT_EQ(utokenize::SEPERATOR.size(), 17u);
  for (char c : std::string(" !#&()*+,-/:;<=>^")) EXPECT_TRUE(utokenize::isSeparator(c)) << c;
  // Letters, the string sign, quotes, digits and other punctuation stay inside words.
  for (char c : std::string("A.$_\"'0?@[]")) EXPECT_FALSE(utokenize::isSeparator(c)) << c;
}

TEST(Keywords, KeywordOfNamesValueBytes) {
  EXPECT_STREQ(utokenize::keywordOf(0x9C), "PRINT");
  EXPECT_STREQ(utokenize::keywordOf(0xC9), "Linenumber");
  EXPECT_EQ(utokenize::keywordOf(0xB9), nullptr);
  // 0xB9 lies in the token range but has no entry, and 0x41 is below every token; both give
  // nullptr.
  EXPECT_EQ(utokenize::keywordOf(0x41), nullptr);
}

}  // namespace
