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
