/*
 * Tests findForeignChars on allowed line ends and tabs, a NUL, Latin-1 bytes, valid and cut UTF-8,
 * and the singular, plural and empty forms of foreignCharsMessage.
 */
#include "shell/window/utextcheck.h"

#include <gtest/gtest.h>

using namespace utextcheck;

TEST(ForeignChars, CountedOncePerCharacterWithTheFirstLine) {
  struct Case {
    std::string text;
    size_t count, firstLine;
    bool utf8;
  };
  // The NUL case is built with explicit lengths, since a literal would end at the NUL. The five
  // UTF-8 bytes count as two characters, and a lone lead byte fails the UTF-8 pass, so it counts
  // as one plain byte.
  const Case cases[] = {
      {"PRINT 1\r\n\tX=2\n", 0, 0, false},                                 // line ends and tabs are fine
      {std::string("A\nB\nC", 5) + std::string("\0D\n", 3), 1, 3, false},  // NUL in line 3
      {"A\n\xA0\xFF\n", 2, 2, false},                                      // Latin-1 bytes
      {"OK\nCALL \xC3\xA4\xE2\x82\xAC\n", 2, 2, true},                     // two UTF-8 characters, five bytes
      {"\x7F", 1, 1, false},
      {"\xC3", 1, 1, false},  // a cut UTF-8 sequence is a plain byte
  };
  for (const Case& c : cases) {
    ForeignChars f = findForeignChars(c.text);
    // Streaming the text adds it to any failure message.
    EXPECT_EQ(f.count, c.count) << c.text;
    EXPECT_EQ(f.firstLine, c.firstLine) << c.text;
    EXPECT_EQ(f.utf8, c.utf8) << c.text;
  }
}

TEST(ForeignChars, Message) {
  EXPECT_EQ(foreignCharsMessage("a.sxb", findForeignChars("X\n\x01\x02")),
            "File a.sxb holds 2 characters the TI cannot show, the first in line 2.");
  EXPECT_EQ(foreignCharsMessage("a.sxb", findForeignChars("\xC3\xA4")),
            "File a.sxb holds 1 character the TI cannot show (UTF-8 text), the first in line 1.");
  EXPECT_EQ(foreignCharsMessage("a.sxb", findForeignChars("PRINT")), "");
}
