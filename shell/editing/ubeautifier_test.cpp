/*
 * Tests for the uppercase beautifier. They check the word list's size, order and word lengths, how
 * single lines are rewritten, and the exact sequence of level-5 log lines that beautifyLines
 * writes.
 */
#include "shell/editing/ubeautifier.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using ubeautifier::beautifyLine;
using ubeautifier::WORDLIST;

TEST(BeautifierWordList, HoldsKeywordsThenCallsInOrder) {
  const auto& words = WORDLIST();
  // 133 words fit within kMaxWords (150), so none is dropped. The 93 keywords fill indexes 0 to 92
  // and the CALL names start at 93. HCHAR appears twice because kCallsAndSxb lists it twice.
  ASSERT_EQ(words.size(), 133u);
  EXPECT_EQ(words.front(), "SEQUENTIAL");
  EXPECT_EQ(words[92], "TO");  // last of the 93 keywords
  EXPECT_EQ(words[93], "CHAR");
  EXPECT_NE(std::find(words.begin(), words.end(), "UALPHA"), words.end());
  EXPECT_EQ(words.back(), "BEGIN");
  EXPECT_EQ(std::count(words.begin(), words.end(), "HCHAR"), 2);
  for (const auto& w : words) EXPECT_LE(w.size(), ubeautifier::kMaxWordLength) << w;
}

struct LineCase {
  const char* before;
  const char* after;
};

TEST(BeautifierLine, RewritesListWordsOutsideStringsAndComments) {
  // Only runs of letters are compared. "chr$" stays lower case because its word is "CHR", which is
  // not in the list. "print2" becomes PRINT2, and "_" ends a word. After "!", "//", REM or DATA,
  // and after an opening quote with no closing one, everything stays as written.
  const LineCase cases[] = {
      {"print chr$(65):: call hchar(1,2,42) // call clear",
       "PRINT chr$(65):: CALL HCHAR(1,2,42) // call clear"},
      {"x=1 ! print x", "x=1 ! print x"},
      {"data print,goto", "DATA print,goto"},
      {"x=1 :: data print", "x=1 :: DATA print"},
      {"a$=\"goto\" :: goto 100", "a$=\"goto\" :: GOTO 100"},
      {"print\"goto\"", "PRINT\"goto\""},
      {"total=total+1", "total=total+1"},
      {"print2", "PRINT2"},
      {"accept at(1,1) validate(ualpha,digit):a$", "ACCEPT AT(1,1) VALIDATE(UALPHA,DIGIT):a$"},
      {"if a then print ! goto", "IF a THEN PRINT ! goto"},
      {"x=1 :: rem goto", "x=1 :: rem goto"},
      {"print \"open string goto", "PRINT \"open string goto"},
      {"while k<>0 :: wend", "WHILE k<>0 :: WEND"},
      {"case n of", "CASE n OF"},
      {"call Sound(100,440,0)::Call clear", "CALL SOUND(100,440,0)::CALL CLEAR"},
      {"a_goto=1", "a_GOTO=1"},  // "_" ends a word
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(beautifyLine(c.before), c.after) << c.before;
}

TEST(BeautifierLines, LogsWordListAndEachStep) {
  std::vector<std::pair<int32_t, std::string>> logged;
  TLOGPROC log = [&](int32_t level, const std::string& m) { logged.emplace_back(level, m); };
  std::vector<std::string> lines = {"go 1", "//x"};
  ubeautifier::beautifyLines(lines, &log);

  EXPECT_EQ(lines, (std::vector<std::string>{"GO 1", "//x"}));
  // 133 lines for the word list, a before and an after line for each of the two lines, and two
  // word lines for "go 1": "GO", then an empty word once the letters run out. "//x" is cut to
  // length 0, so it logs no words.
  ASSERT_EQ(logged.size(), 133u + 4 + 2);
  EXPECT_EQ(logged[0], std::make_pair(5, std::string("SEQUENTIAL")));
  const std::vector<std::string> steps = {"before : go 1", "       : GO",  "       : ",
                                          "after  : GO 1", "before : //x", "after  : //x"};
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(logged[133 + i].first, 5);
    EXPECT_EQ(logged[133 + i].second, steps[i]);
  }
}

}  // namespace
