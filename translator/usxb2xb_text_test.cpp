#include "translator/usxb2xb_text.h"

#include <gtest/gtest.h>

#include "translator/usxb2xb_charsheld.h"

using namespace usxb2xb;

TEST(PosUnquoted, SkipsStringsCommentsAndData) {
  struct Case {
    const char* pattern;
    const char* line;
    size_t expected;
  } cases[] = {
      {"GOTO", "PRINT \"GOTO\"::GOTO 100", 15},
      {"GOTO", "DATA GOTO", 0},
      {"X", "A=1 // X", 0},
      {"//", "A=1 // X", 5},
      {"X", "A=1 ! X", 0},
      {"!", "A=1 ! X", 5},
      {"goto", "if a then GOTO 5", 11},
      {"\"", "PRINT \"A\"", 9},  // the opening quote is masked, the closing one kept
      {"X", "PRINT \"A", 0},     // an open string runs to the end
      {"END ", "END", 1},        // the search sees one blank appended
  };
  for (const auto& c : cases) EXPECT_EQ(POSUNQUOTED(c.pattern, c.line), c.expected) << c.line;
}

// The comment search finds what the search for "//" finds, also where the
// comment begins the line.
TEST(PosUnquoted, CommentPosAgreesWithTheSearch) {
  struct Case {
    const char* line;
    size_t expected;
  } cases[] = {
      {"// C", 1},
      {"   // C", 4},
      {"\t\x01// C", 3},
      {"//", 1},
      {"/ / C", 0},
      {"/", 0},
      {"", 0},
      {"X=1 // C", 5},
      {"PRINT \"//\"", 0},
      {"PRINT \"//\" // C", 12},
      {"\"// C", 0},       // an open string runs to the end
      {"X ! // C", 0},      // a "//" inside a remark
      {"! // C", 0},
      {"DATA //", 0},       // nothing is searched in DATA
      {" /// C", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(commentPos(c.line), c.expected) << c.line;
    EXPECT_EQ(commentPos(c.line), POSUNQUOTED("//", c.line)) << c.line;
  }
}

// A list lookup finds what a search for the name framed in blanks finds.
TEST(ListHolds, FindsWholeNamesOnly) {
  const char* const list = " AB ABC C X2 ";
  struct Case {
    const char* name;
    bool expected;
  } cases[] = {
      {"AB", true}, {"ABC", true}, {"C", true},     {"X2", true},  {"B", false},
      {"BC", false}, {"X", false}, {"ABC C", true}, {"", false},   {"AB ABC C X2", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(listHolds(list, c.name), c.expected) << c.name;
    EXPECT_EQ(listHolds(list, c.name), std::string(list).find(" " + std::string(c.name) + " ") != std::string::npos)
        << c.name;
  }
}

// The word search finds what a search for the word framed in blanks finds
// in the line framed in blanks, and nothing in a DATA statement.
TEST(PosUnquoted, WordSearchAgreesWithTheFramedSearch) {
  struct Case {
    const char* word;
    const char* line;
    size_t expected;
  } cases[] = {
      {"END", "END", 1},
      {"END", "END ", 1},
      {"END", "  end else print 1 ", 3},
      {"END", "PRINT 1 END", 9},
      {"END", "ENDCASE END ", 9},
      {"END", "ENDEND", 0},
      {"END", "X=END1", 0},
      {"END", "PRINT \"END\" END ", 13},
      {"END", "PRINT \"A END", 0},  // an open string runs to the end
      {"END", "PRINT \" END", 0},
      {"END", "END\"", 0},  // the opening quote is masked
      {"END", "X=1 // END", 0},
      {"END", "X=1 END// C", 0},  // the blank after the word is cut
      {"END", "X=1 END // C", 5},
      {"END", "X=1 ! END", 0},
      {"END", "X=1 END!", 0},
      {"END", "X=1 END ! C", 5},
      {"END", "PRINT \"//\" END", 12},  // a comment mark inside a string
      {"BEGIN", "DATA BEGIN", 0},
      {"BEGIN", "L: DATA BEGIN", 0},
      {"BEGIN", "100 data begin", 0},
      {"BEGIN", "X=1 :: DATA BEGIN", 13},
      {"CASE", "CASE K OF", 1},
      {"CASE", "\tCASE K", 0},  // a tab is no blank
      {"ELSE", "END ELSE ELSE", 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wordPosUnquoted(c.word, c.line), c.expected) << c.line;
    const std::string framed = " " + std::string(c.word) + " ";
    const size_t byFraming =
        isDataStatement(c.line) ? 0 : POSUNQUOTED(framed, " " + std::string(c.line) + " ");
    EXPECT_EQ(wordPosUnquoted(c.word, c.line), byFraming) << c.line;
  }
}

// The quick test never says no where the word occurs, in any letter case.
TEST(CharsHeld, NeverMissesAWordTheTextHolds) {
  struct Case {
    const char* text;
    const char* word;
    bool held;
  } cases[] = {
      {"Y=Y+0 ", "CASE", false},           {"case k of", "CASE", true}, {"X=1", "", true},
      {"PRINT \"#char1\"", "#CHAR", true}, {"A[1]", "[", true},         {"A(1)", "[", false},
      {"IF X THEN 10", "BEGIN", false},    {"begin", "BEGIN", true},    {"\xff\x80", "\xff", true},
      {"LIMIT2=1", "LIMIT2", true},        {"LIMIT", "LIMIT2", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CharsHeld(c.text).mayHold(c.word), c.held) << c.word << " in " << c.text;
    // Whatever a text holds, it may hold.
    EXPECT_TRUE(CharsHeld(c.text).mayHold(c.text)) << c.text;
  }
}

TEST(IsDataStatement, AfterALineNumberOrALabel) {
  for (const char* line : {"DATA 1", "data", "  Data ,", "L: DATA X", "LOOP_1:DATA X", "100 DATA 1,2"})
    EXPECT_TRUE(isDataStatement(line)) << line;
  for (const char* line : {"DATAX=1", "PRINT 1 :: DATA 2", "A::DATA 1", "100DATA 1", "READ DATA", ""})
    EXPECT_FALSE(isDataStatement(line)) << line;
}

TEST(CmdEnd, EndsTheFirstStatement) {
  EXPECT_EQ(CMDEND("WHILE X<5 "), 10u);
  EXPECT_EQ(CMDEND("UNTIL X=1 :: PRINT "), 10u);
  EXPECT_EQ(CMDEND("PRINT \"::\" "), 11u);
  EXPECT_EQ(CMDEND("DATA 1::2"), 9u);
}

TEST(ReplaceIdent, ReplacesWholeIdentifiersOnly) {
  struct Case {
    const char* name;
    const char* replacement;
    const char* line;
    const char* expected;
  } cases[] = {
      {"MAX", "31", "PRINT MAX;MAXX;XMAX", "PRINT 31;MAXX;XMAX"},
      {"MAX", "31", "PRINT 1MAX", "PRINT 1MAX"},
      {"A", "5", "A$=\"A\"::PRINT A", "A$=\"A\"::PRINT 5"},
      {"A", "5", "X=A_1+A@+_A+@A+A", "X=A_1+A@+_A+@A+5"},
      {"A", "5", "PRINT A // A", "PRINT 5 // A"},
      {"A", "5", "DATA A", "DATA A"},
      {"a", "5", "PRINT A", "PRINT 5"},
      {"MAX", "31", "print max", "print 31"},
      {"A ", "5", "PRINT A", "PRINT 5"},   // the blank the search appends ends the line
      {"N", "N+1", "X=N*N", "X=N+1*N+1"},  // no endless loop when the value holds the name
  };
  for (const auto& c : cases) {
    std::string line = c.line;
    REPLACEIDENT(c.name, c.replacement, line);
    EXPECT_EQ(line, c.expected) << c.line;
  }
}

TEST(ReplaceIdent, WarnsWhenALongLineIsCut) {
  std::vector<std::string> warnings;
  TLOGPROC log = [&](int32_t level, const std::string& m) {
    if (level == 1) warnings.push_back(m);
  };
  std::string untouched(300, 'B');
  REPLACEIDENT("A", "1", untouched, &log);
  EXPECT_EQ(untouched.size(), 300u) << "a line without the name stays whole";
  EXPECT_TRUE(warnings.empty());

  std::string line = "A=" + std::string(298, 'B');
  REPLACEIDENT("A", "1", line, &log);
  EXPECT_EQ(line.size(), 255u);
  EXPECT_EQ(line.substr(0, 2), "1=");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("Warning: Line cut to 255 characters: A=BBB", 0), 0u);
}

TEST(ValList, BuildsComparisonChains) {
  EXPECT_EQ(ValList("K", "1,2,3", "="), "K=1 OR K=2 OR K=3");
  EXPECT_EQ(ValList("K", "1,2,3", "<>"), "K<>1 AND K<>2 AND K<>3");
  EXPECT_EQ(ValList("X", " 5 ", "<>"), "X<>5");
  EXPECT_EQ(ValList(" K", "1 , 2", "="), " K=1 OR  K= 2");
}

TEST(ThreeDigits, PadsToThreeAndGrowsBeyond) {
  EXPECT_EQ(threeDigits(0), "000");
  EXPECT_EQ(threeDigits(42), "042");
  EXPECT_EQ(threeDigits(1000), "1000");
}

TEST(LineStart, FindsALineNumberOrALabel) {
  const struct {
    const char* line;
    size_t number, label;
  } cases[] = {
      {"100 PRINT", 3, 0}, {"100:PRINT", 0, 3}, {"LOOP: X=1", 0, 4}, {"LOOP::X=1", 0, 0},
      {"A_1:", 0, 3},      {"100", 0, 0},       {"PRINT 1", 0, 0},   {"", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lineNumberLength(c.line), c.number) << c.line;
    EXPECT_EQ(labelLength(c.line), c.label) << c.line;
  }
}
