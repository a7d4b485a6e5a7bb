/*
 * Tests the naming rules case by case, the mapping between host file names and TI names in both
 * directions, and the padding and recognition of the 10-byte name field.
 */
#include "disk/tiname.h"

#include <gtest/gtest.h>

namespace {

using namespace disk;

TEST(TiName, RulesOfTheName) {
  struct Case {
    const char* given;
    const char* name;  // nullptr: refused with `reason`
    const char* reason;
  };
  // Lower case is accepted and returned in upper case; exactly 10 characters pass and 11 are
  // refused.
  const Case cases[] = {
      {"game", "GAME", ""},
      {"GAME-M", "GAME-M", ""},
      {"ABCDEFGHIJ", "ABCDEFGHIJ", ""},
      {"ABCDEFGHIJK", nullptr, "\"ABCDEFGHIJK\" is longer than 10 characters"},
      {"", nullptr, "a TI file name cannot be empty"},
      {"MY GAME", nullptr, "\"MY GAME\" holds a blank, which a TI file name cannot hold"},
      {"DSK1.X", nullptr, "\"DSK1.X\" holds a period, which a TI file name cannot hold"},
      {"A\tB", nullptr, "\"A\tB\" holds a control character, which a TI file name cannot hold"},
  };
  for (const Case& c : cases) {
    // A fresh `why` for each case keeps an earlier reason from being mistaken for a new one.
    std::string why;
    auto name = checkedTiName(c.given, &why);
    if (c.name) {
      // value_or gives a readable text in the failure message when a valid name is refused.
      EXPECT_EQ(name.value_or("(refused)"), c.name) << c.given;
    } else {
      EXPECT_FALSE(name) << c.given;
      EXPECT_EQ(why, c.reason);
    }
  }
}

TEST(TiName, FromHostFilesAndBack) {
  EXPECT_EQ(tiNameFromHostFile("/home/me/games/game-M"), "GAME-M");
  EXPECT_EQ(tiNameFromHostFile("hello.tfi"), "HELLO");
  EXPECT_EQ(tiNameFromHostFile("averylongprogramname"), "AVERYLONGP");
  // A name read from a disk never leaves the folder it is extracted to.
  EXPECT_EQ(hostFileName("A/B"), "A_B");
  // Only a leading period gets the prefix; the dots stay, but the name no longer names the parent
  // folder.
  EXPECT_EQ(hostFileName(".."), "_..");
  EXPECT_EQ(hostFileName("X\\Y"), "X_Y");
  EXPECT_EQ(hostFileName("LOAD"), "LOAD");
}

TEST(TiName, PaddingAndRecognition) {
  EXPECT_EQ(paddedName("AB"), "AB        ");
  EXPECT_EQ(unpaddedName("AB        "), "AB");
  // The length argument keeps the embedded NULs, which a plain C string would end at.
  EXPECT_EQ(unpaddedName(std::string("AB\0\0\0\0\0\0\0\0", 10)), "AB");
  // The NUL cuts first, leaving "AB ", and the trailing blank is then stripped.
  EXPECT_EQ(unpaddedName(std::string("AB \0CD    ", 10)), "AB") << "a NUL ends the name";
  EXPECT_EQ(unpaddedName(std::string(10, '\0')), "");
  EXPECT_TRUE(looksLikeName("LOAD      "));
  EXPECT_FALSE(looksLikeName(std::string(10, '\0')));
  EXPECT_FALSE(looksLikeName("          "));
  // Bytes above 0x7E after a valid start still make the field no name.
  EXPECT_FALSE(looksLikeName(std::string("AB\xE5\xE5\xE5\xE5\xE5\xE5\xE5\xE5")));
}

}  // namespace
