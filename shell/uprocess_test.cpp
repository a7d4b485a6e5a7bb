/*
 * Tests that splitting honours quotes and drops runs of blanks, and that run bypasses any shell,
 * uses the working folder and exit codes, merges standard error only on request, and throws
 * StartError for an empty or unstartable program.
 */
#include "shell/uprocess.h"

#include <gtest/gtest.h>

using namespace uprocess;

TEST(CommandLine, DoubleQuotesGroupWords) {
  EXPECT_EQ(splitCommandLine("copy  \"a b\" c"), (std::vector<std::string>{"copy", "a b", "c"}));
  // An empty pair of quotes still gives one empty word.
  EXPECT_EQ(splitCommandLine("x \"\" y"), (std::vector<std::string>{"x", "", "y"}));
  EXPECT_TRUE(splitCommandLine("   ").empty());
}

TEST(Process, RunsDirectlyAndCollectsOutput) {
  auto out = run(splitCommandLine("echo \"a;b\" $HOME"));
  EXPECT_EQ(out.standardOutput, "a;b $HOME\n") << "no shell sees the words";
  EXPECT_EQ(out.exitCode, 0);
  EXPECT_EQ(run({"false"}).exitCode, 1);
  EXPECT_EQ(run({"pwd"}, "/tmp").standardOutput, "/tmp\n");
}

TEST(Process, StandardErrorIsMergedOnlyWhenAsked) {
  // A shell serves only as a program that writes both streams in a known order.
  const std::vector<std::string> argv = {"sh", "-c", "echo one; echo two >&2; echo three; exit 4"};
  auto merged = run(argv, "", StandardError::Merge);
  EXPECT_EQ(merged.standardOutput, "one\ntwo\nthree\n") << "in the order written";
  EXPECT_EQ(merged.exitCode, 4);
  auto plain = run(argv);
  EXPECT_EQ(plain.standardOutput, "one\nthree\n");
  EXPECT_EQ(plain.exitCode, 4);
}

TEST(Process, FailureToStartIsAnError) {
  EXPECT_THROW(run({"/no/such/program"}), StartError);
  EXPECT_THROW(run({}), StartError);
  EXPECT_THROW(run({"/no/such/program"}, "", StandardError::Merge), StartError);
}
