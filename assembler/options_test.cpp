/*
 * Checks that parseOptions turns the argument list into an Options value, through two tests: one
 * with every flag at once and one on usage, letter case and option values.
 */
#include "options.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

TEST(OvraParseOptions, Values) {
  // "-L" is followed by "-R", so it takes no file name and listName stays empty. "-D longsymbol"
  // and "-dlongsy" both give "LONGSY", yet the expected list holds it once. "stray", "-Z" and "-"
  // leave no trace in the result.
  Options o = parseOptions({"-Imain.a99", "-O", "out.obj", "-L", "-R", "stray", "-S", "-s", "-p", "-c", "-v",
                            "-D", "longsymbol", "-dlongsy", "-dx", "-Z", "-"});
  EXPECT_FALSE(o.usage);
  EXPECT_EQ(o.input, "main.a99");
  EXPECT_EQ(o.object, "out.obj");
  EXPECT_TRUE(o.list);
  EXPECT_EQ(o.listName, "");
  EXPECT_TRUE(o.registers && o.symbolDump && o.segmentDump && o.consoleDump && o.compressed && o.verbose);
  EXPECT_EQ(o.defines, (std::vector<std::string>{"LONGSY", "X"}));
}

TEST(OvraParseOptions, UsageAndLetterCase) {
  EXPECT_TRUE(parseOptions({}).usage);
  EXPECT_TRUE(parseOptions({"?"}).usage);
  Options o = parseOptions({"-i", "a.a99", "-l", "x.lst", "-S"});
  EXPECT_EQ(o.input, "a.a99");
  EXPECT_EQ(o.listName, "x.lst");
  EXPECT_TRUE(o.symbolDump);
  EXPECT_FALSE(o.segmentDump);
  EXPECT_EQ(parseOptions({"-I", "-R"}).input, "");  // a value never begins with "-"
}

}  // namespace
}  // namespace ovra
