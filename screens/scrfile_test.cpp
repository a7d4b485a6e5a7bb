/*
 * Tests the text format: a round trip of screens with unusual sizes, extreme codes and shared
 * colours; colour lines applying to the screens after them; each parse error reporting its line
 * and leaving no screens; and loading, saving and error messages on disk. The disk tests use a
 * scratch folder and compare inodes to tell a rewritten file from one left alone.
 */
#include "screens/scrfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/scratch.h"

namespace screens {
namespace {

// Repeats one hex pair `width` times to make a row.
std::string rowOf(const std::string& pair, int width) {
  std::string row;
  for (int i = 0; i < width; ++i) row += pair;
  return row;
}

// Gives `height` rows of code 32.
std::string blankRows(int width, int height) {
  std::string rows;
  for (int r = 0; r < height; ++r) rows += rowOf("20", width) + "\n";
  return rows;
}

TEST(ScrFile, RoundTripKeepsCellsColoursAndOrder) {
  Screen title = Screen::blank("TITLE");
  // Codes 0..248 in steps of 8, plus 255 below, put both hex digits at their extremes.
  for (int c = 0; c < 32; ++c) title.set(0, c, static_cast<uint8_t>(c * 8));
  title.set(23, 31, 255);
  title.colors[0] = {16, 5};
  title.colors[15] = {7, 14};
  title.screenColor = 2;
  Screen level = Screen::blank("level-1", 64, 30);
  level.set(29, 63, 0x8A);
  level.colors = title.colors;  // no colour lines between the two
  Screen last = Screen::blank("x", 1, 1);
  last.set(0, 0, 0x41);

  const std::vector<Screen> screens{title, level, last};
  const std::string text = renderScr(screens);
  // The first screen's colour line follows the header at once, with pair 0 written as 16 5.
  EXPECT_EQ(text.rfind("# Velmora screens 1\ncolors 16 5 2 1", 0), 0u) << text;
  const ScrParse back = parseScr(text);
  ASSERT_TRUE(back.ok()) << back.error;
  EXPECT_EQ(back.screens, screens);
  // Rendering the parsed screens again gives the same text.
  EXPECT_EQ(renderScr(back.screens), text);
}

TEST(ScrFile, ColoursApplyToTheScreensAfterThem) {
  const std::string text = "# Velmora screens 1\n# a comment\n\nscreen A 2 1\n2020\n" +
                           std::string("colors") + [] {
                             std::string s;
                             // Pair k gets foreground 3 and background k+1, so pair 9 is {3, 10}.
                             for (int k = 0; k < 16; ++k) s += " 3 " + std::to_string(k + 1);
                             return s;
                           }() + "\nscreen-color 4\nscreen B 2 2\n4142\nabcd\n";
  const ScrParse p = parseScr(text);
  ASSERT_TRUE(p.ok()) << p.error;
  ASSERT_EQ(p.screens.size(), 2u);
  // Screen A comes before the colour lines, so it keeps the start-up colours.
  EXPECT_EQ(p.screens[0].colors, ColorPairs{});
  EXPECT_EQ(p.screens[0].screenColor, kStartupScreenColor);
  EXPECT_EQ(p.screens[1].colors[9], (ColorPair{3, 10}));
  EXPECT_EQ(p.screens[1].screenColor, 4);
  EXPECT_EQ(p.screens[1].at(1, 0), 0xAB);  // lower-case hex digits
  EXPECT_EQ(p.screens[1].at(1, 1), 0xCD);
}

TEST(ScrFile, FaultsNameTheirLine) {
  const std::string head = "# Velmora screens 1\n";
  struct Case {
    std::string text;
    int line;
    std::string says;
  };
  const Case cases[] = {
      {"# Velmora screens 2\n", 1, "another version"},
      {head + "screen A 2 2\n2020\n20\n", 4, "has 2 hex digits, 4 expected"},
      {head + "screen A 2 1\n20G0\n", 3, "no hex digit"},
      {head + "screen A 1 1\n20\nscreen a 1 1\n20\n", 4, "two screens named a"},
      {head + "screen A 2 3\n2020\n2020\n", 4, "ends after 2 of its 3 rows"},
      {head + "colors 2 1\n", 2, "32 numbers"},
      {head + "screen-color 17\n", 2, "from 1 to 16"},
      {head + "screen A 257 1\n", 2, "from 1 to 256"},
      {head + "screen A 0 1\n", 2, "from 1 to 256"},
      {head + "screen A 32\n", 2, "a name, a width and a height"},
      {head + "picture A\n", 2, "unknown line"},
  };
  for (const Case& c : cases) {
    const ScrParse p = parseScr(c.text);
    EXPECT_FALSE(p.ok()) << c.text;
    EXPECT_EQ(p.errorLine, c.line) << c.text;
    EXPECT_NE(p.error.find(c.says), std::string::npos) << p.error;
    EXPECT_TRUE(p.screens.empty());
  }
}

class ScrFileOnDisk : public ScratchTest {};

TEST_F(ScrFileOnDisk, SavesAndLoadsAndReportsAnUnreadableFileByLine) {
  std::string error;
  const std::vector<Screen> screens{Screen::blank("TITLE")};
  ASSERT_TRUE(saveScrFile(path("demo.scr"), screens, error)) << error;
  const ScrLoad load = loadScrFile(path("demo.scr"));
  ASSERT_TRUE(load.ok()) << load.error;
  EXPECT_EQ(load.screens, screens);

  EXPECT_TRUE(loadScrFile(path("none.scr")).missing);

  write("bad.scr", "# Velmora screens 1\nscreen T 2 1\n" + rowOf("20", 3) + "\n");
  const ScrLoad bad = loadScrFile(path("bad.scr"));
  EXPECT_EQ(bad.error.rfind("bad.scr, line 3: ", 0), 0u) << bad.error;
  EXPECT_TRUE(bad.screens.empty());
  (void)blankRows;
}

// A save that fails says why; a file that holds the screens already is not
// written again (Save after a change undone by another leaves it alone).
TEST_F(ScrFileOnDisk, SaveSaysWhyAndLeavesAnEqualFileAlone) {
  std::string error;
  // Writing into a folder that does not exist fails, and the message names the file.
  EXPECT_FALSE(saveScrFile(path("no/such/folder/demo.scr"), {Screen::blank("T")}, error));
  EXPECT_NE(error.find("demo.scr: cannot be created"), std::string::npos) << error;

  // A written file is a new one renamed into place: another inode.
  const auto inode = [](const std::string& file) {
    // stat from POSIX supplies the inode number.
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    return st.st_ino;
  };
  const std::string file = write("demo.scr", renderScr({Screen::blank("T")}));
  const auto before = inode(file);
  // The bytes are the same, so the file is left alone and keeps its inode.
  EXPECT_TRUE(saveScrFile(file, {Screen::blank("T")}, error)) << error;
  EXPECT_EQ(inode(file), before);
  // A different name changes the bytes, so a new file is renamed into place.
  EXPECT_TRUE(saveScrFile(file, {Screen::blank("U")}, error)) << error;
  EXPECT_NE(inode(file), before);
  EXPECT_EQ(loadScrFile(file).screens.at(0).name, "U");
}

}  // namespace
}  // namespace screens
