/*
 * Tests jumpTargets through a helper that flattens its result into one comparable string: each
 * name, then "/G" when Gosub is set and "/J" when Goto is set, joined by single blanks. One table
 * pairs statements with the names expected in their order, line numbers inside lists skipped. The
 * other lists statements in which nothing counts as a line reference, so each expects an empty
 * string.
 */
#include "translator/usxb2xb_jumps.h"

#include <gtest/gtest.h>

using usxb2xb::jumpTargets;

namespace {

// The names found, with G for a GOSUB and J for a jump that enters the line.
std::string found(const std::string& text) {
  std::string result;
  for (const auto& t : jumpTargets(text)) {
    if (!result.empty()) result += " ";
    // A RESTORE, RUN, BREAK, USING or ON ERROR target has neither flag set, so it shows as the
    // bare name, e.g. "L".
    result += t.Name + (t.Gosub ? "/G" : "") + (t.Goto ? "/J" : "");
  }
  return result;
}

}  // namespace

TEST(JumpTargets, NamesInEveryPlaceThatTakesALine) {
  struct Case {
    const char* text;
    const char* names;
  } cases[] = {
      {"GOTO a", "A/J"},
      {"GOSUB B::PRINT", "B/G"},
      {"GO TO C", "C/J"},
      {"GO SUB D", "D/G"},
      {"IF X THEN E ELSE F", "E/J F/J"},
      {"IF X THEN 100 ELSE G", "G/J"},
      {"ON X GOTO H, 100 ,I", "H/J I/J"},
      {"ON X GOSUB J,K", "J/G K/G"},
      {"RESTORE L", "L"},
      {"RUN M", "M"},
      {"BREAK N,100,O", "N O"},
      {"UNBREAK P", "P"},
      {"PRINT USING Q:X", "Q"},
      {"DISPLAY AT(1,1) USING R", "R"},
      {"ON ERROR S", "S"},
      {"IF X>1 THEN PRINT :: GOTO T", "T/J"},
  };
  // The statement goes into the failure message, since every row shares this one test.
  for (const auto& c : cases) EXPECT_EQ(found(c.text), c.names) << c.text;
}

TEST(JumpTargets, StatementsVariablesStringsAndCommentsAreNoLines) {
  const char* texts[] = {
      "IF X THEN PRINT ELSE STOP",
      "IF X THEN X=1 ELSE Y=2",
      "IF X THEN CALL CLEAR",
      "IF X THEN RETURN",
      "ON ERROR STOP",
      "ON BREAK NEXT",
      "ON WARNING PRINT",
      "RUN \"DSK1.GAME\"",
      "RUN A$",
      "PRINT USING \"##.#\":X",
      "PRINT USING A$:X",
      "RESTORE",
      "RESTORE #1",
      "BREAK",
      "PRINT \"GOTO NOWHERE\"",
      "REM GOTO NOWHERE",
      "X=1 :: REM GOTO A",
      "DATA GOTO,NOWHERE",
      "X=1 :: DATA GOTO A",
      "IMAGE GOTO ###",
      "PRINT 1 ! GOTO NOWHERE",
      "PRINT 1 // GOTO NOWHERE",
      "GOTO 100",
      "IF X THEN 100",
      "XGOTO=1 :: GOTOX=2",
      "IF X THEN A@",
      "IF X THEN NEXT I",
  };
  for (const char* text : texts) EXPECT_EQ(found(text), "") << text;
}
