#include "common/fileutil.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class FileUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("fileutil_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(FileUtilTest, ReadRefusesWhatIsNotARegularFile) {
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  fs::create_directory(path("folder"));
  std::ofstream(path("big")).close();
  fs::resize_file(path("big"), fileutil::kMaxInputBytes + 1);  // sparse: costs no disk
  const struct {
    std::string file, reason;
  } cases[] = {
      {path("fifo"), "is not a regular file"},  // would block forever in open
      {path("folder"), "is not a regular file"},
      {"/dev/zero", "is not a regular file"},  // would be read until memory runs out
      {path("big"), "is larger than 16 MB"},
      {path("missing"), "cannot be opened"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(fileutil::readFile(c.file, &why)) << c.file;
    EXPECT_EQ(why, c.reason) << c.file;
  }
}

TEST_F(FileUtilTest, ReadKeepsEveryByte) {
  const std::string bytes("A\0\xA0\xFF\r\n", 6);
  ASSERT_TRUE(fileutil::writeFile(path("bytes"), bytes));
  EXPECT_EQ(fileutil::readFile(path("bytes")), bytes);
  // Larger than a read block, and empty.
  std::string big(200000, 'x');
  for (size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>(i);
  ASSERT_TRUE(fileutil::writeFile(path("big"), big));
  EXPECT_EQ(fileutil::readFile(path("big")), big);
  ASSERT_TRUE(fileutil::writeFile(path("empty"), ""));
  EXPECT_EQ(fileutil::readFile(path("empty")), "");
  // A file whose size says nothing of its length (the kernel's own files say 0).
  const std::optional<std::string> status = fileutil::readFile("/proc/self/status");
  ASSERT_TRUE(status);
  EXPECT_EQ(status->rfind("Name:", 0), 0u);
  EXPECT_NE(status->find("VmRSS"), std::string::npos);
}

TEST_F(FileUtilTest, WriteReplacesTheFileWholeAndKeepsItsPermissions) {
  ASSERT_TRUE(fileutil::writeFile(path("out"), "old"));
  fs::permissions(path("out"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec);
  ASSERT_TRUE(fileutil::writeFile(path("out"), "new"));
  EXPECT_EQ(fileutil::readFile(path("out")), "new");
  EXPECT_EQ(fs::status(path("out")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec);
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(FileUtilTest, WriteThroughALinkReplacesTheFileItNames) {
  ASSERT_TRUE(fileutil::writeFile(path("real"), "old"));
  fs::create_symlink(path("real"), path("link"));
  ASSERT_TRUE(fileutil::writeFile(path("link"), "new"));
  EXPECT_TRUE(fs::is_symlink(path("link")));
  EXPECT_EQ(fileutil::readFile(path("real")), "new");

  // A link to a file still to be made: the file is made where it points.
  fs::create_symlink("later", path("ahead"));
  ASSERT_TRUE(fileutil::writeFile(path("ahead"), "made"));
  EXPECT_TRUE(fs::is_symlink(path("ahead")));
  EXPECT_EQ(fileutil::readFile(path("later")), "made");
}

TEST_F(FileUtilTest, FailedWriteLeavesTheOldFile) {
  ASSERT_TRUE(fileutil::writeFile(path("keep"), "good"));
  if (::geteuid() != 0) {
    // A folder without write permission, and a file the user protected in
    // a folder that would let it be replaced (root writes both anyway).
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(fileutil::writeFile(path("keep"), "lost"));
    fs::permissions(dir_, fs::perms::owner_all);
    fs::permissions(path("keep"), fs::perms::owner_read);
    EXPECT_FALSE(fileutil::writeFile(path("keep"), "lost"));
    fs::permissions(path("keep"), fs::perms::owner_read | fs::perms::owner_write);
  }
  fs::create_directory(path("folder"));
  EXPECT_FALSE(fileutil::writeFile(path("folder"), "x"));
  EXPECT_FALSE(fileutil::writeFile(path("missing/out"), "x"));
  EXPECT_FALSE(fileutil::writeFile("/dev/full", "x"));
  EXPECT_EQ(fileutil::readFile(path("keep")), "good");
}

TEST_F(FileUtilTest, WriteRefusesWhatIsNotARegularFileWithoutBlocking) {
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);  // no reader: an open for writing would block
  fs::create_symlink(path("fifo"), path("to-fifo"));
  for (const std::string& out : {path("fifo"), path("to-fifo"), std::string("/dev/null")})
    EXPECT_FALSE(fileutil::writeFile(out, "x")) << out;
  EXPECT_TRUE(fs::is_fifo(path("fifo")));
}

TEST_F(FileUtilTest, WriteRemovesTheTemporariesAKilledRunLeftForThatFileOnly) {
  for (const char* name : {".demo.xb.ZVTiOC", ".demo.xb.a1B2c3"})
    ASSERT_TRUE(fileutil::writeFile(path(name), "half"));
  // Names of another pattern, another output, or not a regular file stay.
  const char* kept[] = {".demo.xb.ZVTiO", ".demo.xb.ZVTiOCX", ".demo.xb.ZV-iOC", ".other.xb.ZVTiOC",
                        "demo.xb.ZVTiOC"};
  for (const char* name : kept) ASSERT_TRUE(fileutil::writeFile(path(name), "mine"));
  fs::create_directory(path(".demo.xb.Folder"));
  fs::create_symlink(path("demo.xb.ZVTiOC"), path(".demo.xb.LinkXY"));
  ASSERT_TRUE(fileutil::writeFile(path("demo.xb"), "new"));
  EXPECT_FALSE(fs::exists(path(".demo.xb.ZVTiOC")));
  EXPECT_FALSE(fs::exists(path(".demo.xb.a1B2c3")));
  for (const char* name : kept) EXPECT_EQ(fileutil::readFile(path(name)), "mine") << name;
  EXPECT_TRUE(fs::is_directory(path(".demo.xb.Folder")));
  EXPECT_TRUE(fs::is_symlink(path(".demo.xb.LinkXY")));
  EXPECT_EQ(fileutil::readFile(path("demo.xb")), "new");
}

// A failed write says why, in the system's words.
TEST_F(FileUtilTest, FailedWriteTellsTheReason) {
  fs::create_directory(path("folder"));
  const struct {
    std::string target;
    std::string reason;
  } cases[] = {
      {path("folder"), "is not a regular file"},
      {"/dev/full", "is not a regular file"},
      {path("missing/out"), std::string("cannot be created (") + std::strerror(ENOENT) + ")"},
      {path("folder") + "/sub/out", std::string("cannot be created (") + std::strerror(ENOENT) + ")"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(fileutil::writeFile(c.target, "x", &why)) << c.target;
    EXPECT_EQ(why, c.reason) << c.target;
  }
}

// A file that holds the bytes already is not written again: its time stamp
// stays; other bytes replace it.
TEST_F(FileUtilTest, WriteIfChangedLeavesAnEqualFileAlone) {
  ASSERT_TRUE(fileutil::writeFile(path("same"), "bytes"));
  const auto past = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
  fs::last_write_time(path("same"), past);
  ASSERT_TRUE(fileutil::writeFileIfChanged(path("same"), "bytes"));
  EXPECT_EQ(fs::last_write_time(path("same")), past);
  ASSERT_TRUE(fileutil::writeFileIfChanged(path("same"), "other"));
  EXPECT_EQ(fileutil::readFile(path("same")), "other");
  EXPECT_NE(fs::last_write_time(path("same")), past);
  ASSERT_TRUE(fileutil::writeFileIfChanged(path("new"), ""));
  EXPECT_EQ(fileutil::readFile(path("new")), "");
}

TEST_F(FileUtilTest, SameFileSeesPathsAndLinks) {
  ASSERT_TRUE(fileutil::writeFile(path("a"), "x"));
  fs::create_hard_link(path("a"), path("hard"));
  EXPECT_TRUE(fileutil::sameFile(path("a"), path("a")));
  EXPECT_TRUE(fileutil::sameFile(path("a"), dir_.string() + "/./a"));
  EXPECT_TRUE(fileutil::sameFile(path("a"), path("hard")));
  EXPECT_FALSE(fileutil::sameFile(path("a"), path("b")));
  EXPECT_TRUE(fileutil::sameFile(path("new"), path("new")));  // not yet written: same path
  EXPECT_TRUE(fileutil::sameFile(path("new"), dir_.string() + "/sub/../new"));
  EXPECT_FALSE(fileutil::sameFile(path("new"), path("other")));
  // Names looked up once give the same answers, relative ones taken against
  // the folder given.
  const auto id = [this](const std::string& name) { return fileutil::fileIdentity(name, dir_); };
  EXPECT_TRUE(fileutil::sameFile(id("a"), id(path("a"))));
  EXPECT_TRUE(fileutil::sameFile(id("hard"), id(path("a"))));
  EXPECT_TRUE(fileutil::sameFile(id("sub/../new"), id(path("new"))));
  EXPECT_FALSE(fileutil::sameFile(id("new"), id("other")));
  EXPECT_FALSE(fileutil::sameFile(id("a"), id("b")));
  // Without a working folder only absolute names and links compare.
  EXPECT_FALSE(fileutil::sameFile(fileutil::fileIdentity("new", {}), id(path("new"))));
  EXPECT_TRUE(fileutil::sameFile(fileutil::fileIdentity(path("hard"), {}), id(path("a"))));
}

}  // namespace
