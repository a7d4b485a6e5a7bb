#include "shell/window/ulognav.h"

#include <gtest/gtest.h>

using ulognav::sourceLineOf;

TEST(LogNavigation, FindsTheSourceLineOfAMessage) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"ERROR in Nesting: UNTIL expected in line 6", 6},
      {"Warning: unknown label EXIT in line 12 (GOTO EXIT)", 12},
      {"line 40: String too long.", 40},
      {"ERROR: Line 7: unbalanced quotes", 7},
      {"Error: Line 100 too long.", std::nullopt},  // an XB line number, not a source line
      {"Build Process started.", std::nullopt},
      {"Warning: Line cut to 255 characters: A=1", std::nullopt},
      {"Value in line 0 cannot be", std::nullopt},
      {"beeline 5: no word start", std::nullopt},
      {"in line 99999999", std::nullopt},
  };
  for (const auto& [message, line] : cases) EXPECT_EQ(sourceLineOf(message), line) << message;
}

// F8 and Shift+F8 go from the caret's line, not from the last message
// visited, and wrap around at once at either end.
TEST(LogNavigation, ProblemLinesAreFoundFromTheCaret) {
  const std::vector<int> lines = {6, 3, 9, 3};  // log order; line 3 named twice
  struct Case {
    int caret;
    bool forward;
    int expected;
  };
  const Case cases[] = {
      {1, true, 3}, {3, true, 6}, {4, true, 6}, {6, true, 9}, {9, true, 3},  {12, true, 3},
      {1, false, 9}, {3, false, 9}, {4, false, 3}, {9, false, 6}, {12, false, 9},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ulognav::problemLineFrom(lines, c.caret, c.forward), c.expected)
        << "caret " << c.caret << (c.forward ? " F8" : " Shift+F8");
  EXPECT_EQ(ulognav::problemLineFrom({}, 1, true), std::nullopt);
}
