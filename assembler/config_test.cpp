/*
 * Checks loading the configuration from a scratch file, from a missing file, and the path derived
 * from the executable.
 */
#include "config.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace ovra {
namespace {

TEST(OvraConfig, ReadsListsAndSubstitutionsInFileOrder) {
  testing::Scratch s;
  // The section [config] is written in lower case against the CONFIG looked up, and the
  // 300-character value must come back cut to 255.
  s.write("ovra.ini",
          "[config]\nextensions = a99;asm\nINCLUDE=.\\lib,.\\..\\common\n"
          "[SUBSTITUTE]\nNOEQUALS\nzz.=/z/\nAA.=/a/\nEXT=" + std::string(300, 'x') + "\n");
  Config c = loadConfig((s / "ovra.ini").string());
  EXPECT_EQ(c.extensions, "a99;asm");
  EXPECT_EQ(c.include, ".\\lib,.\\..\\common");
  ASSERT_EQ(c.substitutes.size(), 3u);  // the line without "=" is no entry
  EXPECT_EQ(c.substitutes[0], (std::pair<std::string, std::string>{"zz.", "/z/"}));
  EXPECT_EQ(c.substitutes[1].first, "AA.");
  EXPECT_EQ(c.substitutes[2].second.size(), 255u);
}

TEST(OvraConfig, MissingFileGivesEmptyValues) {
  // The path is kept even when the file cannot be read.
  Config c = loadConfig("/nonexistent/ovra.ini");
  EXPECT_EQ(c.path, "/nonexistent/ovra.ini");
  EXPECT_TRUE(c.extensions.empty() && c.include.empty() && c.substitutes.empty());
}

TEST(OvraConfig, PathBesideTheExecutable) {
  EXPECT_EQ(configPathFor("/opt/bin/ovra"), "/opt/bin/ovra.ini");
  // Only the file's own extension is replaced: the dot in the folder name stays.
  EXPECT_EQ(configPathFor("/opt/bin.d/ovra.exe"), "/opt/bin.d/ovra.ini");
}

}  // namespace
}  // namespace ovra
