// velmora-cli import and build on the user's own files: an imported XB file
// is never overwritten by the build that follows, and a copied project
// folder builds into itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/process.h"
#include "tests/scratch.h"

namespace fs = std::filesystem;

namespace {

// Every file under `folder` with its content.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), folder).string()] =
          fileutil::readFile(entry.path().string()).value_or("?");
  }
  return files;
}

}  // namespace

using CliProject = ScratchTest;

TEST_F(CliProject, ImportThenBuildKeepsTheImportedFile) {
  const std::string numbered = "100 PRINT \"GUESS\"\n110 INPUT A\n120 IF A<>5 THEN 100\n";
  write("guess.xb", numbered);
  auto r = runProgram("velmora-cli", {"import", path("guess.xb")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("guess-sxb.xb"), std::string::npos) << r.err;
  r = runProgram("velmora-cli", {"build", path("guess.sxb"), "-v", "0"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(fileutil::readFile(path("guess.xb")).value_or(""), numbered);
  EXPECT_EQ(fileutil::readFile(path("guess-sxb.xb")).value_or("").substr(0, 4), "100 ");
  EXPECT_TRUE(fs::exists(path("guess")));

  // Imported again over the old source, and from a name that does not clash.
  r = runProgram("velmora-cli", {"import", path("guess.xb"), "--force"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = runProgram("velmora-cli", {"build", path("guess.sxb"), "-v", "0"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(fileutil::readFile(path("guess.xb")).value_or(""), numbered);
  write("other.txt", numbered);
  r = runProgram("velmora-cli", {"import", path("other.txt")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(fs::exists(path("other.xbp"))) << "no project needed when the names do not clash";
}

// The same from the folder above, naming the files relative to it: the
// project the import writes must name them from its own folder.
TEST_F(CliProject, ImportAndBuildInASubfolderByRelativeNames) {
  fs::create_directories(dir_ / "sub");
  const std::string numbered = "100 PRINT \"GUESS\"\n110 GOTO 100\n";
  write("sub/guess.xb", numbered);
  auto r = runProgram("velmora-cli", {"import", "sub/guess.xb"}, dir_.string());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string project = fileutil::readFile(path("sub/guess.xbp")).value_or("");
  EXPECT_NE(project.find("\nSXB=guess.sxb\n"), std::string::npos) << project;
  EXPECT_NE(project.find("\nXBtxt=guess-sxb.xb\n"), std::string::npos) << project;
  for (const char* given : {"sub/guess.xbp", "sub/guess.sxb"}) {
    r = runProgram("velmora-cli", {"build", given, "-v", "0"}, dir_.string());
    ASSERT_EQ(r.status, 0) << given << ": " << r.err;
  }
  EXPECT_EQ(fileutil::readFile(path("sub/guess.xb")).value_or(""), numbered);
  EXPECT_TRUE(fs::exists(path("sub/guess-sxb.xb")));
  EXPECT_TRUE(fs::exists(path("sub/guess")));
}

// Imported by bare names inside its folder, the project names its files from
// that folder: a copy of the folder builds into the copy.
TEST_F(CliProject, AProjectImportedByBareNamesMovesWithItsFolder) {
  const fs::path original = dir_ / "orig", copy = dir_ / "copy";
  fs::create_directories(original);
  ASSERT_TRUE(fileutil::writeFile((original / "guess.xb").string(), "100 PRINT 1\n110 GOTO 100\n"));
  auto r = runProgram("velmora-cli", {"import", "guess.xb"}, original.string());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string project = fileutil::readFile((original / "guess.xbp").string()).value_or("");
  EXPECT_NE(project.find("\nXBtxt=guess-sxb.xb\n"), std::string::npos) << project;
  fs::copy(original, copy, fs::copy_options::recursive);
  const auto before = snapshot(original);
  r = runProgram("velmora-cli", {"build", "guess.sxb", "-v", "0"}, copy.string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(snapshot(original), before);
  EXPECT_TRUE(fs::exists(copy / "guess-sxb.xb"));
  EXPECT_TRUE(fs::exists(copy / "guess"));
}

// The original folder holds a project file written with absolute paths (as
// older versions did) and one with relative paths; a copy of either builds
// into the copy and leaves the original as it was.
TEST_F(CliProject, ACopiedProjectFolderBuildsIntoItself) {
  for (const bool absolute : {true, false}) {
    SCOPED_TRACE(absolute ? "absolute" : "relative");
    const fs::path original = dir_ / (absolute ? "abs" : "rel");
    fs::create_directories(original);
    for (const char* name : {"demo.sxb", "demo.cset"})
      fs::copy_file(sourceDir() + "/examples/demo/" + name, original / name);
    const std::string in = absolute ? original.string() + "/" : "";
    ASSERT_TRUE(fileutil::writeFile((original / "demo.xbp").string(),
                                    "[Files]\nXBtxt=" + in + "demo.xb\nXB=" + in + "demo\nSXB=" + in +
                                        "demo.sxb\nMerge=" + in + "demo-M\nVXRef=" + in +
                                        "demo.vxr\nCharSet=" + in + "demo.cset\n"));
    const auto before = snapshot(original);
    const fs::path copy = dir_ / (absolute ? "abs-copy" : "rel-copy");
    fs::copy(original, copy, fs::copy_options::recursive);

    for (const std::string& given : {(copy / "demo.sxb").string(), (copy / "demo.xbp").string()}) {
      auto r = runProgram("velmora-cli", {"build", given, "-v", "0"});
      ASSERT_EQ(r.status, 0) << r.err;
    }
    EXPECT_EQ(snapshot(original), before);
    for (const char* name : {"demo.xb", "demo", "demo-M", "demo.vxr"})
      EXPECT_TRUE(fs::exists(copy / name)) << name;
  }
}
