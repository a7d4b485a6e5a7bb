/*
 * Tests LogWriter. Showing depends on the verbosity, counting does not. Messages are cut to
 * kMaxLogMessage, and isErrorMessage decides which messages count as errors at any level.
 */
#include "common/ulog.h"

#include <gtest/gtest.h>

#include <vector>

TEST(LogWriter, ShowsUpToVerbosityAndCountsEverything) {
  std::vector<std::string> shown;
  // At verbosity 1, levels up to 1 are shown.
  ulog::LogWriter log([&](int32_t, const std::string& line) { shown.push_back(line); }, 1);
  log.WRITELOGLINE(-1, "heading");
  log.WRITELOGLINE(0, "error");
  log.WRITELOGLINE(1, "warning");
  log.WRITELOGLINE(2, "info");
  // Level 0 is within the verbosity, so this message is shown and counted as the second error.
  log.WRITELOGLINE(0, "hidden?");
  log.setVerbosity(-1);
  // At verbosity -1 this warning is hidden but still counted, making two warnings.
  log.WRITELOGLINE(1, "hidden warning");
  EXPECT_EQ(shown, (std::vector<std::string>{"heading", "error", "warning", "hidden?"}));
  EXPECT_EQ(log.errors(), 2);
  EXPECT_EQ(log.warnings(), 2);
  log.resetCounts();
  EXPECT_EQ(log.errors() + log.warnings(), 0);
}

TEST(LogWriter, CutsMessagesTo255Characters) {
  std::string last;
  ulog::LogWriter log([&](int32_t, const std::string& line) { last = line; }, 5);
  // proc() goes through WRITELOGLINE; level 2 is within verbosity 5, so the cut line is shown.
  log.proc()(2, std::string(300, 'x'));
  EXPECT_EQ(last.size(), 255u);
}

TEST(LogWriter, MessagesThatBeginWithErrorCountAsErrorsAtAnyLevel) {
  struct Case {
    int32_t level;
    const char* message;
    int errors, warnings;
  } cases[] = {
      {1, "ERROR: REPEAT/WHILE nesting error.", 1, 0},
      {1, "ERROR: WHILE condition too long (max 64 char).", 1, 0},
      {3, "ERROR: Unresolved Label in <10 GOTO X>", 1, 0},
      {2, "Error opening file x", 1, 0},
      {5, "ERROR in Nesting: UNTIL expected in line 3", 1, 0},
      {0, "Cannot go on", 1, 0},
      {1, "Warning: Trailing semicolon found: X=1;", 0, 1},
      {1, "WARNING: Library x not found. Check installation.", 0, 1},
      {-1, "Errors:   0", 0, 0},
      {2, "Errors found, RC=3", 0, 0},
      {2, "ERRORS=1", 0, 0},
      // Lines of the variable list: names that begin with ERROR.
      {3, "ERROR$        A  100, 200", 0, 0},
      {3, "ERROR_1          100", 0, 0},
      {3, "ERROR@           100", 0, 0},
      {2, "error in lower case is no marker", 0, 0},
  };
  for (const auto& c : cases) {
    // With a null Show, showUncounted checks show_ before calling it, so only the counts are
    // exercised.
    ulog::LogWriter log(nullptr, 0);
    log.WRITELOGLINE(c.level, c.message);
    EXPECT_EQ(log.errors(), c.errors) << c.message;
    EXPECT_EQ(log.warnings(), c.warnings) << c.message;
  }
}

TEST(LogWriter, UncountedLinesAreShownButNotCounted) {
  std::vector<std::string> shown;
  ulog::LogWriter log([&](int32_t, const std::string& line) { shown.push_back(line); }, 0);
  // A level-0 line is shown here yet adds no error.
  log.showUncounted(0, "Build failed: 2 errors.");
  log.showUncounted(1, "not shown at verbosity 0");
  EXPECT_EQ(shown, (std::vector<std::string>{"Build failed: 2 errors."}));
  EXPECT_EQ(log.errors() + log.warnings(), 0);
}
