/*
 * Tests ScreenStore's save rules against real files in a scratch folder: a file that failed to
 * parse stays byte for byte as it was, an unchanged save at the loaded path writes nothing, and a
 * save to another path writes the screens.
 */
#include "screens/screenstore.h"

#include <gtest/gtest.h>

#include "screens/scrfile.h"
#include "tests/scratch.h"

namespace screens {
namespace {

class ScreenStoreTest : public ScratchTest {};

TEST_F(ScreenStoreTest, AnUnreadableFileIsNeverWrittenOver) {
  const std::string broken = "# Velmora screens 1\nscreen T 2 1\n2020\nscreen T 1 1\n20\n";
  const std::string file = write("game.scr", broken);
  ScreenStore store;
  EXPECT_NE(store.load(file).find("game.scr, line 4: there are two screens named T"), std::string::npos);
  EXPECT_TRUE(store.screens.empty());
  // Unchanged screens over the unreadable file: nothing is written and nothing is thrown.
  EXPECT_NO_THROW(store.save(file, false));
  store.screens.push_back(Screen::blank("NEW"));
  EXPECT_THROW(store.save(file, true), std::runtime_error);
  EXPECT_EQ(fileutil::readFile(file).value_or(""), broken);
  // Under another name the screens are written.
  EXPECT_NO_THROW(store.save(path("other.scr"), true));
  EXPECT_EQ(loadScrFile(path("other.scr")).screens.size(), 1u);
}

TEST_F(ScreenStoreTest, WritesOnlyWhatChangedOrMoved) {
  ScreenStore store;
  // A missing file loads as no screens and no message.
  EXPECT_EQ(store.load(path("none.scr")), "");
  store.save(path("none.scr"), false);
  EXPECT_FALSE(fileutil::fileExists(path("none.scr")));  // no screens, no file

  const std::string file = write("game.scr", renderScr({Screen::blank("A")}));
  ASSERT_EQ(store.load(file), "");
  // The file is edited outside the store after loading, which shows whether an unchanged save
  // rewrites it.
  write("game.scr", "# touched by hand\n" + renderScr({Screen::blank("A")}));
  store.save(file, false);  // unchanged: the file stays as the user left it
  EXPECT_EQ(fileutil::readFile(file).value_or("").rfind("# touched", 0), 0u);
  store.screens[0].set(0, 0, 65);
  store.save(file, true);
  EXPECT_EQ(loadScrFile(file).screens.at(0).at(0, 0), 65);
  store.save(path("renamed.scr"), false);  // Save As takes the screens along
  EXPECT_EQ(loadScrFile(path("renamed.scr")).screens.size(), 1u);
}

}  // namespace
}  // namespace screens
