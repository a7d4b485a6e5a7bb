/*
 * Tests for the line editing commands: toggling comments on single lines and on ranges,
 * whole-identifier replacement, the sorted Replace list, the per-line replace of the XB view with
 * its case rule, the replace-all confirmation text, and the Special Function log.
 */
#include "shell/editing/ueditlines.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

TEST(ToggleComment, SingleLines) {
  const std::pair<const char*, const char*> cases[] = {
      {"  PRINT 1", "//  PRINT 1"},
      {"//  PRINT 1", "  PRINT 1"},
      {"PRINT 1 // x", "//PRINT 1 // x"},
      {"  // x // y", "   x // y"},
      {"\t//x", "\tx"},
      {"", "//"},
      {"/", "///"},
  };
  for (const auto& [before, after] : cases) {
    EXPECT_EQ(ueditlines::toggleCommentLine(before), after) << before;
  }
  EXPECT_EQ(ueditlines::toggleCommentLine(ueditlines::toggleCommentLine("  PRINT 1")), "  PRINT 1");
}

TEST(ToggleComment, RangeInvertsEachLineOnItsOwn) {
  // Each line is inverted on its own, so a range with mixed lines swaps which lines are commented
  // instead of commenting them all.
  Lines lines = {"a", "//b", "c", "d"};
  ueditlines::toggleComment(lines, 0, 1);
  EXPECT_EQ(lines, (Lines{"//a", "b", "c", "d"}));
  ueditlines::toggleComment(lines, 2, 99);  // past the end: clipped
  EXPECT_EQ(lines, (Lines{"//a", "b", "//c", "//d"}));
  ueditlines::toggleComment(lines, 1, 1);  // the caret line alone
  EXPECT_EQ(lines, (Lines{"//a", "//b", "//c", "//d"}));
}

TEST(ReplaceIdentifier, WholeNamesOutsideStringsAndComments) {
  Lines lines = {"total=total+1 :: print \"total\";total // total", "subtotal=total$&\"x\"", "TOTAL(3)=1"};
  ueditlines::replaceIdentifier(lines, "total", "SUM");
  // "subtotal" and "total$" are different names, and the string and the comment are left alone.
  // "TOTAL(3)" still matches with letter case ignored.
  EXPECT_EQ(lines, (Lines{"SUM=SUM+1 :: print \"total\";SUM // total", "subtotal=total$&\"x\"", "SUM(3)=1"}));

  Lines unchanged = lines;
  ueditlines::replaceIdentifier(lines, "", "X");
  EXPECT_EQ(lines, unchanged);
}

TEST(ReplaceIdentifier, ItemsSortedIgnoringCase) {
  // "a" sorts before "A$" because it is shorter with an equal start.
  EXPECT_EQ(ueditlines::repIdentItems({"b", "A$", "c", "a"}), (Lines{"a", "A$", "b", "c"}));
}

struct XbReplaceCase {
  Lines before;
  const char* search;
  const char* replacement;
  bool all;
  bool matchCase;
  Lines after;
  size_t count;
};

TEST(XbViewReplace, FirstOrAllPerLineWithCaseRule) {
  // The first case replaces only the first match per line, and "20 END" has none, so the count is
  // 1. With matchCase set, "GOTO" is skipped and only the lower-case "goto" is replaced.
  const XbReplaceCase cases[] = {
      {{"10 GOTO 20 :: goto 30", "20 END"},
       "goto",
       "GO TO",
       false,
       false,
       {"10 GO TO 20 :: goto 30", "20 END"},
       1},
      {{"10 GOTO 20 :: goto 30", "20 goto 10"},
       "goto",
       "GO TO",
       true,
       false,
       {"10 GO TO 20 :: GO TO 30", "20 GO TO 10"},
       3},
      {{"10 GOTO 20 :: goto 30"}, "goto", "GO TO", false, true, {"10 GOTO 20 :: GO TO 30"}, 1},
      {{"aXa"}, "a", "aa", true, true, {"aaXaa"}, 2},  // a replacement is not searched again
      {{"aXa"}, "", "b", true, false, {"aXa"}, 0},
  };
  for (const auto& c : cases) {
    Lines lines = c.before;
    EXPECT_EQ(ueditlines::replaceInXbLines(lines, c.search, c.replacement, c.all, c.matchCase), c.count)
        << c.before[0];
    EXPECT_EQ(lines, c.after) << c.before[0];
  }
}

TEST(SxbReplace, AsksOnlyForReplaceAllWithBlankReplacement) {
  // Two blanks trim to empty, so the question is asked. The replacement is quoted untrimmed
  // between > and <.
  EXPECT_EQ(ueditlines::replaceAllQuestion("x", "  ", true),
            "Do you really want to replace all >x< with >  < ?");
  EXPECT_EQ(ueditlines::replaceAllQuestion("goto", "", true),
            "Do you really want to replace all >goto< with >< ?");
  EXPECT_FALSE(ueditlines::replaceAllQuestion("x", "y", true));
  EXPECT_FALSE(ueditlines::replaceAllQuestion("x", "", false));
}

TEST(SpecialFunction, LogsEveryLine) {
  std::vector<std::pair<int32_t, std::string>> logged;
  ueditlines::specialFunction({"A", ""},
                              [&](int32_t level, const std::string& m) { logged.emplace_back(level, m); });
  // The empty line is logged as well, as "FOR IN " with nothing after it.
  EXPECT_EQ(logged, (std::vector<std::pair<int32_t, std::string>>{{4, "FOR IN A"}, {4, "FOR IN "}}));
}

}  // namespace
