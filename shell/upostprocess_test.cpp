#include "shell/upostprocess.h"

#include <gtest/gtest.h>

using upostprocess::commandArgv;

TEST(PostProcessing, PlaceholdersAreReplacedInsideWordsAfterSplitting) {
  uproject::PlaceholderValues values{
      "/home/me/my game.sxb", "x\" y.xb", "GAME", "GAME-M", "p.xbp", "12:34", "15.12.2026"};
  const struct {
    const char* command;
    std::vector<std::string> argv;
  } cases[] = {
      // A name with a blank stays one argument.
      {"cp %SXB% /backup", {"cp", "/home/me/my game.sxb", "/backup"}},
      // A quote inside a value cannot regroup the words that follow it.
      {"tool %XBT% next", {"tool", "x\" y.xb", "next"}},
      // Quotes of the command itself still group its own words.
      {"echo \"%XB% at %TIME%\" %date%", {"echo", "GAME at 12:34", "15.12.2026"}},
      {"  zip %XBM%%XBP%  ", {"zip", "GAME-Mp.xbp"}},
  };
  for (const auto& c : cases) EXPECT_EQ(commandArgv(c.command, values), c.argv) << c.command;
}

TEST(PostProcessing, TrustKeyTellsProjectsAndCommandsApart) {
  const std::string key = upostprocess::trustKey("/a/game.xbp", "make");
  EXPECT_EQ(key.size(), 16u);
  EXPECT_EQ(key, upostprocess::trustKey("/a/game.xbp", "make"));
  EXPECT_NE(key, upostprocess::trustKey("/b/game.xbp", "make"));
  EXPECT_NE(key, upostprocess::trustKey("/a/game.xbp", "make clean"));
  // The separator keeps the two texts from sliding into each other.
  EXPECT_NE(upostprocess::trustKey("ab", "c"), upostprocess::trustKey("a", "bc"));
}
