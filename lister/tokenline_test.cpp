#include "lister/tokenline.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "common/fileutil.h"
#include "common/strutil.h"
#include "tokenizer/test_support.h"
#include "tokenizer/utokenize.h"

namespace {

using testsupport::bytes;

std::string goldenPath(const std::string& name) {
  const char* root = std::getenv("VELMORA_SOURCE_DIR");
  return std::string(root ? root : "..") + "/tests/golden/lister/" + name;
}

// Tokens of one numbered XB line, as the tokenizer makes them.
std::string tokenize(const std::string& line) {
  utokenize::WRITELOG = nullptr;
  utokenize::TIBAS = false;
  utokenize::clearVars();
  utokenize::loadLines(line);
  utokenize::CONVERTLINES();
  EXPECT_EQ(utokenize::MAXL, 1) << line;
  return utokenize::PRG[1].Tokens;
}

// Lines as a real TI lists them: tokenized and listed again, each comes back
// exactly.
TEST(ListTokens, TiListingsComeBackAsListed) {
  const auto text = fileutil::readFile(goldenPath("ti-list-examples.txt"));
  ASSERT_TRUE(text.has_value());
  int lines = 0;
  for (const std::string& line : strutil::splitLines(*text)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t blank = line.find(' ');
    const lister::LineText listed = lister::listTokens(tokenize(line));
    EXPECT_EQ(line.substr(0, blank + 1) + listed.text, line);
    EXPECT_EQ(listed.error, "") << line;
    ++lines;
  }
  EXPECT_EQ(lines, 104);
}

// More lines as a real TI lists them, each showing one part of the rule for
// blanks: none between punctuation and "::", one before "#" after a name,
// none between OR or BEEP and a string after them.
TEST(ListTokens, TiListingsOfTheBlankRule) {
  for (const std::string line : {
           "7 IF Q=10 THEN DISPLAY AT(R,C):CHR$(I);:: Q=0",
           "3 A=B<C>D(E)F^G #H",
           "14 A\"B\" OR\"C\" THEN \"D\" BEEP\"E\" :: \"F\"",
       }) {
    const lister::LineText listed = lister::listTokens(tokenize(line));
    EXPECT_EQ(line.substr(0, line.find(' ') + 1) + listed.text, line);
    EXPECT_EQ(listed.error, "") << line;
  }
}

struct Case {
  const char* tokens;
  const char* text;
};

TEST(ListTokens, SpacingOfTheTi) {
  const Case cases[] = {
      // A remark is printed as stored, after a blank like a statement separator.
      {"9C 58 83 20 6E 6F 74 65", "PRINT X ! note"},
      {"9A 2B", "REM+"},
      {"B6 83 41", ")!A"},
      {"9A", "REM"},
      // Strings double their quotes; two strings in a row keep apart.
      {"9C C7 03 41 22 42", "PRINT \"A\"\"B\""},
      {"9C C7 01 41 C7 01 42", "PRINT \"A\" \"B\""},
      {"84 41 24 BE C7 01 59 B0 C9 00 64", "IF A$=\"Y\" THEN 100"},
      {"9C 58 C7 01 41", "PRINT X\"A\""},
      // A number that waits for its exponent's sign keeps apart from a minus.
      {"41 BE C8 02 31 45 C2 C8 01 35", "A=1E -5"},
      {"41 BE C8 04 31 45 2D 35", "A=1E-5"},
      {"41 BE 45 C2 C8 01 35", "A=E-5"},
      // Two colons never touch; "::" and "!" follow punctuation without a
      // blank, a name, number, string or lettered keyword with one.
      {"9C B5 B5 B5", "PRINT : : :"},
      {"9C B6 82 B5", "PRINT ):: :"},
      {"9C 41 B5 82 42", "PRINT A: :: B"},
      {"9C 41 B3 82 42", "PRINT A,:: B"},
      {"9C DD 82 42", "PRINT PI :: B"},
      {"9C C7 01 41 82", "PRINT \"A\" ::"},
      {"9C 41 B4 83 20 78", "PRINT A;! x"},
      // "#" after a name, a string or a lettered keyword takes a blank.
      {"9C FD C8 01 31 B5 41 FD 42", "PRINT #1:A #B"},
      {"B7 FD 41 B3 FD 42", "(#A,#B"},
      {"C7 01 41 FD 42", "\"A\" #B"},
      // A string after a lettered keyword that is no statement keeps close;
      // after a statement keyword it stands apart.
      {"BD C7 01 41 B0 C7 01 42", "NOT\"A\" THEN \"B\""},
      {"9C ED C7 01 41", "PRINT USING \"A\""},
      {"", ""},
  };
  for (const Case& c : cases) {
    const lister::LineText listed = lister::listTokens(bytes(c.tokens));
    EXPECT_EQ(listed.text, c.text) << c.tokens;
    EXPECT_EQ(listed.error, "") << c.tokens;
  }
}

TEST(ListTokens, DamagedLinesAreListedUpToTheFault) {
  const struct {
    const char* tokens;
    const char* text;
    const char* error;
  } cases[] = {
      {"9C AB 41", "PRINT", "unknown token byte >AB"},
      {"9C C7 05 41 42", "PRINT", "a string runs past the end of the line"},
      {"9C C7", "PRINT", "a string runs past the end of the line"},
      {"9D C8 09 41", "CALL", "a value runs past the end of the line"},
      {"86 C9 00", "GOTO", "a line number runs past the end of the line"},
      {"41 00 42", "A", "an end mark inside the line"},
      {"FF", "", "unknown token byte >FF"},
  };
  for (const auto& c : cases) {
    const lister::LineText listed = lister::listTokens(bytes(c.tokens));
    EXPECT_EQ(listed.text, c.text) << c.tokens;
    EXPECT_EQ(listed.error, c.error) << c.tokens;
  }
}

}  // namespace
