/*
 * Checks the Latin-1 text helpers: every byte 0 to 255 going to UTF-8 and back unchanged, UTF-8
 * that Latin-1 cannot hold turned into question marks, memo text split into records at line feeds
 * only and joined back, and cutChars cutting by characters rather than bytes.
 */
#include "tifiles/latin1text.h"

#include <gtest/gtest.h>

namespace {

using namespace latin1text;

TEST(Latin1Text, EveryByteSurvivesTheWayThroughUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = latin1ToUtf8(all);
  // Bytes 0 to 127 stay one byte each, and bytes 128 to 255 become two each, so 128 + 256 = 384
  // bytes.
  EXPECT_EQ(utf8.size(), 128u + 2 * 128u);
  EXPECT_EQ(utf8ToLatin1(utf8), all);
  EXPECT_EQ(latin1ToUtf8("A\xE9\xFF"), "A\xC3\xA9\xC3\xBF");
}

TEST(Latin1Text, TextLatin1CannotHoldBecomesQuestionMarks) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},  // é t é
      {"\xE2\x82\xAC", "?"},               // euro sign, beyond U+00FF
      {"\xF0\x9F\x98\x80x", "?x"},         // four-byte sequence
      {"a\xC3", "a?"},                     // cut sequence at the end
      {"\xC3(", "?("},                     // lead byte without continuation
      {"\xC0\x80", "??"},                  // overlong form of 0
      {"\xED\xA0\x80", "???"},             // surrogate
      {"\x80", "?"},                       // stray continuation byte
  };
  // Each broken sequence gives one '?' per rejected byte, so the overlong form gives two and the
  // surrogate three.
  for (const auto& c : cases) EXPECT_EQ(utf8ToLatin1(c.in), c.out) << c.in;
}

TEST(Latin1Text, MemoTextSplitsAtLineFeedsOnly) {
  const struct {
    std::string text;
    std::vector<std::string> records;
  } cases[] = {
      {"", {}},
      {"A", {"A"}},
      {"A\n", {"A", ""}},
      {"\n", {"", ""}},
      {"A\r\nB", {"A\r", "B"}},
      {"HELLO\n\xC3\xA9", {"HELLO", "\xE9"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(memoRecords(c.text), c.records) << c.text;
    // The empty text splits into no records at all, so that case is checked in one direction only.
    if (!c.records.empty()) {
      EXPECT_EQ(memoText(c.records), c.text);
    }
  }
}

TEST(Latin1Text, CutCharsCountsCharactersNotBytes) {
  EXPECT_EQ(cutChars("\xC3\x84\xC3\x96\xC3\x9C"
                     "abc",
                     2),
            "\xC3\x84\xC3\x96");
  EXPECT_EQ(cutChars("abc", 10), "abc");
  // "\xFF" is not valid UTF-8, yet it still counts as one character and is kept whole.
  EXPECT_EQ(cutChars("a\xFF"
                     "bc",
                     2),
            "a\xFF");
  EXPECT_EQ(cutChars("", 3), "");
}

}  // namespace
