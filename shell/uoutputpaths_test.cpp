#include "shell/uoutputpaths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/scratch.h"

namespace fs = std::filesystem;
using namespace uoutputpaths;

// A project folder "prj" with a subfolder, a sibling folder "other", and
// links that lead out of the project or stay in it.
class OutputPaths : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    fs::create_directories(dir_ / "prj" / "out");
    fs::create_directories(dir_ / "other");
    write("prj/demo.xbp", "");
    write("other/victim", "");
    fs::create_directory_symlink("../other", dir_ / "prj" / "away");        // folder link out
    fs::create_symlink(path("other/victim"), dir_ / "prj" / "victim.xb");   // file link out
    fs::create_symlink("../other/new-file", dir_ / "prj" / "dangling.xb");  // to a file still to be made
    fs::create_symlink("out/demo", dir_ / "prj" / "inner");                 // stays inside
    fs::create_symlink("loop2", dir_ / "prj" / "loop1");
    fs::create_symlink("loop1", dir_ / "prj" / "loop2");
  }
  std::string project() const { return path("prj/demo.xbp"); }
};

TEST_F(OutputPaths, OnlyNamesInsideTheProjectFolderAfterFollowingLinksPass) {
  const struct {
    std::string output;
    bool inside;
  } cases[] = {
      {path("prj/demo.xb"), true},
      {path("prj/out/demo-M"), true},
      {path("prj/new/deeper/file"), true},  // folders still to be made
      {path("prj/inner"), true},            // a link that stays in the folder
      {path("prj/out/../demo.vxr"), true},
      {path("prj/../victim.txt"), false},  // climbs out
      {path("prj/out/../../other/victim"), false},
      {path("other/victim"), false},  // absolute, elsewhere
      {"/etc/passwd", false},
      {path("prj/away/victim"), false},      // through a folder link
      {path("prj/away/../other/x"), false},  // ".." after the link is taken from its target
      {path("prj/victim.xb"), false},        // a file link out
      {path("prj/dangling.xb"), false},      // a link to a file the write would make
      {path("prj/loop1"), false},            // links that never end
      {path("prjx/demo.xb"), false},         // a sibling whose name starts alike
  };
  fs::create_directories(dir_ / "prjx");
  for (const auto& c : cases) {
    EXPECT_EQ(insideFolder(c.output, path("prj")), c.inside) << c.output;
    EXPECT_EQ(outsideProject(project(), {c.output}).empty(), c.inside) << c.output;
  }
}

TEST_F(OutputPaths, ResolvedFollowsEveryLinkOnThePath) {
  EXPECT_EQ(resolved(path("prj/away/victim")), fs::canonical(path("other/victim")).string());
  EXPECT_EQ(resolved(path("prj/dangling.xb")), fs::canonical(path("other")).string() + "/new-file");
  EXPECT_EQ(resolved(path("prj/loop1")), "");
}

TEST_F(OutputPaths, OutsideNamesComeBackOnceInOrderWithEmptyOnesSkipped) {
  const std::string a = path("victim.txt");
  const std::string b = "/tmp/elsewhere/x";
  EXPECT_EQ(outsideProject(project(), {"", path("prj/demo.xb"), a, b, a}), (std::vector<std::string>{a, b}));
}

TEST_F(OutputPaths, RelativeProjectFileIsTakenFromTheWorkingFolder) {
  const fs::path cwd = fs::current_path();
  fs::current_path(dir_ / "prj");
  EXPECT_TRUE(outsideProject("demo.xbp", {"demo.xb", "out/demo"}).empty());
  EXPECT_EQ(outsideProject("demo.xbp", {"../x"}), (std::vector<std::string>{"../x"}));
  fs::current_path(cwd);
}
