/*
 * Tests strutil and the ctype classes. They pin the 1-based positions, the clipping of
 * out-of-range arguments, the 32-bit integer limits, the line splitting on all three endings and
 * the UTF-8 and control-character rules. Table-driven cases stream the failing input into the
 * assertion message.
 */
#include "common/strutil.h"

#include <gtest/gtest.h>

#include "common/ctype.h"

using namespace strutil;

TEST(StrUtil, PositionsCountFromOne) {
  EXPECT_EQ(pos("B", "ABCB"), 2u);
  // Starting at position 3 skips the B at 2.
  EXPECT_EQ(pos("B", "ABCB", 3), 4u);
  EXPECT_EQ(pos("X", "ABC"), 0u);
  EXPECT_EQ(pos("", "ABC"), 0u);
  // A from past the end of s finds nothing.
  EXPECT_EQ(pos("C", "ABC", 9), 0u);
  // posNoCase: the same positions with ASCII letter case ignored.
  const struct {
    const char* sub;
    const char* s;
    size_t from, expected;
  } noCase[] = {
      {"b", "aBcB", 1, 2},   {"B", "abcb", 3, 4}, {"#char", "X=\"#CHAR1\"", 1, 4},
      {"x", "ABC", 1, 0},    {"", "ABC", 1, 0},   {"C", "ABC", 9, 0},
      {"ABCD", "ABC", 1, 0}, {"bc", "ABC", 0, 2}, {"\xe9", "\xc9\xe9", 1, 2},  // only ASCII letters fold
      {"[", "A[", 1, 2},     {"AB", "aab", 1, 2},
  };
  for (const auto& c : noCase) EXPECT_EQ(posNoCase(c.sub, c.s, c.from), c.expected) << c.sub << " in " << c.s;
}

TEST(StrUtil, CopyAndEditClipToTheString) {
  EXPECT_EQ(copy("HELLO", 2, 3), "ELL");
  EXPECT_EQ(copy("HELLO", 4, 99), "LO");
  // Index 6 is one past "HELLO", so the result is empty.
  EXPECT_EQ(copy("HELLO", 6, 1), "");
  EXPECT_EQ(copyFrom("HELLO", 3), "LLO");
  std::string s = "HELLO";
  erase(s, 2, 2);
  EXPECT_EQ(s, "HLO");
  // Erasing past the end changes nothing.
  erase(s, 9, 1);
  EXPECT_EQ(s, "HLO");
  insert(s, 2, "EL");
  EXPECT_EQ(s, "HELLO");
  // An index far past the end appends.
  insert(s, 99, "!");
  EXPECT_EQ(s, "HELLO!");
}

TEST(StrUtil, TrimCaseAndCompare) {
  // Tab and CR are codes below 33, so they are trimmed like blanks.
  EXPECT_EQ(trim(" \t A B \r"), "A B");
  EXPECT_EQ(trimLeft("  A "), "A ");
  EXPECT_EQ(trimRight("  A "), "  A");
  EXPECT_EQ(upper("abc\xe9z"), "ABC\xe9Z");
  EXPECT_EQ(lower("ABC"), "abc");
  EXPECT_TRUE(equalsNoCase("StdLib.xblib", "STDLIB.XBLIB"));
  EXPECT_TRUE(startsWithNoCase("data 1", "DATA "));
  // A prefix longer than s is false, with no partial compare.
  EXPECT_FALSE(startsWith("DA", "DATA"));
  EXPECT_TRUE(endsWith("a.sxb", ".sxb"));
  EXPECT_TRUE(endsWithNoCase("IF X then", "THEN"));
  // A suffix longer than s is false as well.
  EXPECT_FALSE(endsWithNoCase("HEN", "THEN"));
}

TEST(StrUtil, IntegerConversionRefusesJunkAndOverflow) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  } cases[] = {{"100", 100},  {" -5 ", -5}, {"+7", 7},    {"", std::nullopt}, {"1a", std::nullopt},
               {"-", std::nullopt}, {"2147483647", 2147483647}, {"2147483648", std::nullopt},
               {"-2147483648", INT32_MIN}, {"99999999999999999999", std::nullopt}};
  // The twenty nines are refused inside the digit loop, before the int64 can overflow.
  // "2147483648" passes that loop but fails the range check, while with a minus sign it is exactly
  // INT32_MIN.
  for (const auto& c : cases) EXPECT_EQ(tryInt(c.text), c.value) << c.text;
  EXPECT_EQ(intOr("x", 42), 42);
}

TEST(StrUtil, SplittingAndJoining) {
  EXPECT_EQ(split("a,,b", ','), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(splitLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(splitLines("a\n\nb\n"), (std::vector<std::string>{"a", "", "b"}));
  // An empty text has no lines, while a single newline gives one empty line.
  EXPECT_EQ(splitLines(""), (std::vector<std::string>{}));
  EXPECT_EQ(splitLines("\n"), (std::vector<std::string>{""}));
  // "\r\n" is one line end, and the "\r" after it ends a second, empty line.
  EXPECT_EQ(splitLines("\r\n\rx"), (std::vector<std::string>{"", "", "x"}));
  EXPECT_EQ(splitLines("a\rb\r\n"), (std::vector<std::string>{"a", "b"}));
  // A NUL byte inside a line is kept, so the view must be built with an explicit length.
  EXPECT_EQ(lineViews(std::string_view("x\0y\nz", 5)), (std::vector<std::string_view>{std::string_view("x\0y", 3), "z"}));
  // LineReader gives the same lines one at a time.
  const struct {
    std::string_view text;
    std::vector<std::string_view> lines;
  } reads[] = {
      {"", {}},
      {"a\n", {"a"}},
      {"\n\n", {"", ""}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"\r\r\n\n", {"", "", ""}},
      {"a\r", {"a"}},
      {std::string_view("x\0y\nz", 5), {std::string_view("x\0y", 3), "z"}},
  };
  for (const auto& c : reads) {
    std::vector<std::string_view> read;
    for (LineReader reader(c.text); !reader.atEnd();) read.push_back(reader.read());
    EXPECT_EQ(read, c.lines) << c.text;
  }
  // Line ends at every place in and around the blocks the reader looks at
  // together: lines of 0 to 40 characters, each ending, the last one or not.
  for (const char* end : {"\n", "\r\n", "\r"})
    for (size_t first = 0; first <= 40; ++first)
      for (bool ended : {false, true}) {
        // Texts of up to 44 bytes put the line end at every offset of the first three 16-byte
        // blocks and in the scalar tail. When first is 15, "\r\n" straddles a block border.
        const std::string a(first, 'a'), b(40 - first, 'b');
        const std::string text = a + end + b + (ended ? end : "");
        std::vector<std::string_view> read;
        for (LineReader reader(text); !reader.atEnd();) read.push_back(reader.read());
        const std::vector<std::string_view> lines =
            b.empty() && !ended ? std::vector<std::string_view>{a} : std::vector<std::string_view>{a, b};
        EXPECT_EQ(read, lines) << first << " " << ended << " " << static_cast<int>(end[1]);
      }
  EXPECT_EQ(join({"a", "b"}, ", "), "a, b");
  // Both matches are replaced, including the one at the very end.
  EXPECT_EQ(replaceAll("a%X%b%X%", "%X%", "1"), "a1b1");
  EXPECT_EQ(padLeft("7", 3, '0'), "007");
}

// Codes 128..255 fall into no class. 0 and 127 count as space, and 127 is not printable.
TEST(CharClasses, HighCodesBelongToNoClass) {
  for (int c = 128; c < 256; ++c) {
    EXPECT_FALSE(ctype::ISALNUM(c) || ctype::ISPRINT(c) || ctype::ISSPACE(c) || ctype::ISXDIGIT(c)) << c;
  }
  EXPECT_TRUE(ctype::ISSPACE(0) && ctype::ISSPACE(' ') && ctype::ISSPACE(127));
  EXPECT_FALSE(ctype::ISPRINT(127));
  EXPECT_TRUE(ctype::ISXDIGIT('f') && !ctype::ISXDIGIT('g'));
}

TEST(StrUtil, Utf8AtTakesWellFormedSequencesOnly) {
  const struct {
    std::string bytes;
    size_t length;
    uint32_t codePoint;
  } cases[] = {
      {"A", 1, 0x41},           {"\xC3\xA9", 2, 0xE9},    {"\xE2\x82\xAC", 3, 0x20AC},
      {"\xF0\x9F\x98\x80", 4, 0x1F600},
      {"\xC3", 0, 0},           // cut short
      {"\xC0\x80", 0, 0},       // overlong NUL
      {"\xE0\x80\xAF", 0, 0},   // overlong "/"
      {"\xED\xA0\x80", 0, 0},   // a surrogate
      {"\xF4\x90\x80\x80", 0, 0},  // above U+10FFFF
      {"\xA9", 0, 0},           // a Latin-1 byte alone
  };
  for (const auto& c : cases) {
    uint32_t codePoint = 0;
    EXPECT_EQ(utf8At(c.bytes, 0, codePoint), c.length) << c.bytes;
    // A length of 0 gives codePoint no meaning, so only well-formed cases check it.
    if (c.length > 0) EXPECT_EQ(codePoint, c.codePoint) << c.bytes;
  }
}

TEST(StrUtil, ShowControlsMakesEveryTerminalControlVisible) {
  const struct {
    std::string raw, shown;
  } cases[] = {
      {"GAME", "GAME"},
      {"\x1B[2J", "\\x1B[2J"},
      {std::string("A\0B", 3), "A\\x00B"},
      {"\n\t\x7F", "\\x0A\\x09\\x7F"},
      {"\x9B" "31m\x9F\xA0\xFF", "\\x9B31m\\x9F\xA0\xFF"},  // C1 controls; the rest stays
      {"Ordner-\xC3\xA9\xE2\x82\xAC", "Ordner-\xC3\xA9\xE2\x82\xAC"},  // UTF-8 letters stay whole
      {"\xC2\x9B", "\xC2\\x9B"},  // U+009B: its control byte is shown
  };
  // ESC, NUL and the C1 bytes are escaped. \xA0 and \xFF are not controls and are copied as bytes.
  for (const auto& c : cases) EXPECT_EQ(strutil::showControls(c.raw), c.shown);
}
