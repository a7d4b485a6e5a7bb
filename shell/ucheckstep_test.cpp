#include "shell/ucheckstep.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "tests/scratch.h"
#include "translator/usxb2xb.h"

namespace {

namespace fs = std::filesystem;

using CheckStep = ScratchTest;

std::set<std::string> namesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// The editor's check writes its scratch files in a folder of its own and
// leaves nothing behind; a link another user put under a name they could
// guess does not lead its writes to the user's files.
TEST_F(CheckStep, SourceCheckUsesAFolderOfItsOwnAndLeavesNothing) {
  const fs::path temp = path("tmp");
  fs::create_directories(temp);
  const std::string mine = path("mine");
  fs::create_directories(mine);
  write("mine/source.sxb", "my own source");
  write("mine/source.xb", "my own XB text");
  const std::string guessed = "velmora-livecheck-" + std::to_string(::getpid());
  fs::create_directory_symlink(mine, temp / guessed);

  const char* before = std::getenv("TMPDIR");
  const std::string kept = before ? before : "";
  ::setenv("TMPDIR", temp.c_str(), 1);
  const std::vector<ucheckstep::Finding> findings =
      ucheckstep::checkSourceText("CALL CLEAR\nPRINT A$+1\n", uproject::TProject{}, "");
  if (before) ::setenv("TMPDIR", kept.c_str(), 1);
  else ::unsetenv("TMPDIR");

  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].sourceLine, 2);
  EXPECT_EQ(namesIn(temp), std::set<std::string>{guessed});
  EXPECT_EQ(fileutil::readFile(path("mine/source.sxb")).value_or("(gone)"), "my own source");
  EXPECT_EQ(fileutil::readFile(path("mine/source.xb")).value_or("(gone)"), "my own XB text");
}

// The log's messages are about the last translation the user ran: the
// editor's check translates the text being typed without replacing its map.
TEST_F(CheckStep, SourceCheckKeepsTheLineMapOfTheUsersTranslation) {
  usxb2xb::SXBTOXB(write("game.sxb", "PRINT 1\n\nPRINT 2\n"), path("game.xb"), 100, 10, 20000, 30000,
                   [](int32_t, const std::string&) {}, "", "", "");
  const std::vector<usxb2xb::LineOrigin> users = usxb2xb::lastLineOrigins();
  ASSERT_FALSE(users.empty());

  const std::vector<ucheckstep::Finding> findings =
      ucheckstep::checkSourceText("\n\n\nPRINT 1\nPRINT 2\nPRINT A$+1\n", uproject::TProject{}, "");
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].sourceLine, 6) << "the typed text's own lines name the finding";
  EXPECT_EQ(usxb2xb::lastLineOrigins(), users);
}

}  // namespace
