#include "common/appdirs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A prefix with bin/ and, as each case wants, lib/ beside the program and
// share/velmora/lib/ under the prefix.
class AppDirsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefix_ = fs::temp_directory_path() / ("appdirs_test_" + std::to_string(::getpid()));
    fs::create_directories(prefix_ / "bin");
  }
  void TearDown() override { fs::remove_all(prefix_); }
  std::string bin() const { return (prefix_ / "bin").string() + "/"; }
  std::string share() const { return (prefix_ / "share" / "velmora").string() + "/"; }
  fs::path prefix_;
};

TEST_F(AppDirsTest, LibBesideTheProgramComesFirst) {
  fs::create_directories(prefix_ / "bin" / "lib");
  fs::create_directories(prefix_ / "share" / "velmora" / "lib");
  EXPECT_EQ(appdirs::dataDirFor(bin()), bin());
  EXPECT_FALSE(appdirs::isInstalled(bin()));
}

TEST_F(AppDirsTest, LibBesideTheProgramIsFoundInAnyLetterCase) {
  fs::create_directories(prefix_ / "bin" / "LIB");
  fs::create_directories(prefix_ / "share" / "velmora" / "lib");
  EXPECT_EQ(appdirs::dataDirFor(bin()), bin());
}

TEST_F(AppDirsTest, InstalledProgramFindsTheSharedFolder) {
  fs::create_directories(prefix_ / "share" / "velmora" / "lib");
  EXPECT_EQ(appdirs::dataDirFor(bin()), share());
  // The folder without its trailing separator gives the same answer.
  EXPECT_EQ(appdirs::dataDirFor((prefix_ / "bin").string()), share());
  EXPECT_TRUE(appdirs::isInstalled(bin()));
}

TEST_F(AppDirsTest, WithoutAnyLibTheProgramFolderStays) {
  EXPECT_EQ(appdirs::dataDirFor(bin()), bin());
  EXPECT_FALSE(appdirs::isInstalled(bin()));
  // A file named lib is not a library folder.
  fs::create_directories(prefix_ / "share" / "velmora");
  std::FILE* f = std::fopen((prefix_ / "share" / "velmora" / "lib").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(appdirs::dataDirFor(bin()), bin());
}

}  // namespace
