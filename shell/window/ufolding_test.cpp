#include "shell/window/ufolding.h"

#include <gtest/gtest.h>

using namespace ufolding;

TEST(Folding, BlocksAndCommentRunsFold) {
  const std::vector<std::string> lines = {
      "// the game",                  // 0 header of a comment run
      "// by me",                     // 1
      "  X=1",                        // 2
      "  IF X THEN BEGIN",            // 3 header
      "    REPEAT",                   // 4 header
      "      X=X+1",                  // 5
      "    UNTIL X>9",                // 6
      "  END ELSE BEGIN",             // 7 ends one fold, starts the next
      "    PRINT 1",                  // 8
      "  END",                        // 9
      "SUB PAINT(A)",                 // 10 header
      "  // one comment",             // 11 no header: a run of one
      "SUBEND",                       // 12
      "  PRINT \"BEGIN\"",            // 13 a quoted BEGIN at the end is no block
      "IF X THEN BEGIN // note",      // 14 header: the comment is not the last word
      "  PRINT \"A // B\" // BEGIN",  // 15 no block: "//" in quotes, BEGIN in the comment
      "END // of the note",           // 16
  };
  const int B = kLevelBase, H = kHeaderFlag;
  const std::vector<int> expected = {B | H, B + 1, B,     B | H, (B + 1) | H, B + 2, B + 2, B | H, B + 1,
                                     B + 1, B | H, B + 1, B + 1, B,           B | H, B + 1, B + 1};
  EXPECT_EQ(foldLevels(lines), expected);
}

TEST(Folding, StrayClosersNeverGoBelowTheBase) {
  EXPECT_EQ(foldLevels({"END", "UNTIL X", "PRINT"}), (std::vector<int>{kLevelBase, kLevelBase, kLevelBase}));
}
