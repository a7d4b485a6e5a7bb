#include "common/ulog.h"

#include <gtest/gtest.h>

#include <vector>

TEST(LogWriter, ShowsUpToVerbosityAndCountsEverything) {
  std::vector<std::string> shown;
  ulog::LogWriter log([&](int32_t, const std::string& line) { shown.push_back(line); }, 1);
  log.WRITELOGLINE(-1, "heading");
  log.WRITELOGLINE(0, "error");
  log.WRITELOGLINE(1, "warning");
  log.WRITELOGLINE(2, "info");
  log.WRITELOGLINE(0, "hidden?");
  log.setVerbosity(-1);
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
  log.proc()(2, std::string(300, 'x'));
  EXPECT_EQ(last.size(), 255u);
}
