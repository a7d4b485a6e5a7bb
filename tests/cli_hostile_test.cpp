// velmora-cli against inputs that are not source files and outputs that would
// destroy an input: each run ends at once with exit status 2, and nothing on
// disk changes. A build killed at any moment leaves each output old or new.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include "tests/process.h"
#include "tests/scratch.h"

namespace fs = std::filesystem;

namespace {

// Every file below `dir` with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file())
      files[entry.path().string()] = fileutil::readFile(entry.path().string()).value_or("?");
    else
      files[entry.path().string()] = "<not a file>";
  }
  return files;
}

}  // namespace

using CliHostile = ScratchTest;

TEST_F(CliHostile, InputsThatAreNotFilesAndOutputsThatAreInputsChangeNothing) {
  const std::string source = write("game.sxb", "PRINT \"HI\"\nEND\n");
  const std::string xb = write("game.xb", "100 PRINT \"HI\"\n110 END\n");
  fs::create_directory(path("folder"));
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  std::ofstream(path("huge.sxb")).close();
  fs::resize_file(path("huge.sxb"), 17u * 1024 * 1024);  // sparse
  fs::create_hard_link(source, path("alias.sxb"));

  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"translate", path("folder")}, "is not a regular file"},
      {{"translate", path("fifo")}, "is not a regular file"},  // used to block forever
      {{"translate", "/dev/zero"}, "is not a regular file"},   // used to read until memory ran out
      {{"translate", path("huge.sxb")}, "is larger than 16 MB"},
      {{"translate", source, "--package", path("fifo")}, "is not a regular file"},
      {{"translate", source, "-o", source}, "is the input"},
      {{"translate", source, "-o", path("alias.sxb")}, "is the input"},  // same inode
      {{"tokenize", path("fifo"), "--program", path("P")}, "is not a regular file"},
      {{"tokenize", xb, "--program", xb}, "is the input"},
      {{"tokenize", xb, "--program", path("P"), "--merge", path("P")}, "are the same file"},
      {{"build", path("folder")}, "is not a regular file"},
      {{"build", path("fifo")}, "is not a regular file"},
      {{"tidbit", path("folder")}, "is not a regular file"},  // used to exit 0 with an empty output
      {{"tidbit", source, "-o", source}, "is the input"},
      {{"import", path("folder")}, "is not a regular file"},
      {{"import", xb, "-o", xb, "--force"}, "is the input"},
  };
  const auto before = snapshot(dir_);
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    auto r = runProgram("velmora-cli", c.args);
    EXPECT_EQ(r.status, 2) << shown << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << shown << r.err;
    EXPECT_EQ(snapshot(dir_), before) << shown;
  }
}

TEST_F(CliHostile, ProjectOutputNamedLikeItsSourceIsRefused) {
  const std::string source = write("game.sxb", "PRINT 1\n");
  write("game.xbp", "[Files]\nXBtxt=" + source + "\n");
  const auto before = snapshot(dir_);
  auto r = runProgram("velmora-cli", {"build", source});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(snapshot(dir_), before);
}

TEST_F(CliHostile, FailedWriteToStandardOutputIsAnError) {
  std::string command =
      shellQuote(binDir() + "/velmora-cli") + " --help >/dev/full 2>" + shellQuote(path("err"));
  int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_NE(fileutil::readFile(path("err")).value_or("").find("write error"), std::string::npos);
}

TEST_F(CliHostile, PostProcessingRunsOnlyWhenAllowed) {
  const std::string source = write("game.sxb", "PRINT 1\n");
  // The command touches a file whose name has a blank: one argument.
  write("game.xbp", "[PostProc]\nCommand=touch \"%XB%-post\"\nActive=1\n");
  auto skipped = runProgram("velmora-cli", {"build", source}, dir_.string());
  EXPECT_EQ(skipped.status, 0) << skipped.err;
  EXPECT_NE(skipped.err.find("--post-process"), std::string::npos) << skipped.err;
  EXPECT_FALSE(fs::exists(path("game-post")));

  auto ran = runProgram("velmora-cli", {"build", source, "--post-process"}, dir_.string());
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_TRUE(fs::exists(path("game-post"))) << ran.err;
}

// A build killed anywhere leaves each output either as the last good build
// wrote it or as the new build writes it, never empty or cut.
TEST_F(CliHostile, KilledBuildLeavesEachOutputOldOrNew) {
  std::string oldSource, newSource;
  for (int i = 0; i < 2000; ++i) {
    oldSource += "LET A" + std::to_string(i % 50) + "=" + std::to_string(i) + "\n";
    newSource += "LET B" + std::to_string(i % 40) + "=" + std::to_string(i + 1) + "\n";
  }
  const char* outputs[] = {"game.xb", "game", "game-M", "game.vxr"};
  auto buildInto = [&](const std::string& folder, const std::string& text) {
    fs::create_directories(dir_ / folder);
    write(folder + "/game.sxb", text);
    auto r = runProgram("velmora-cli", {"build", path(folder + "/game.sxb"), "-v", "0"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::map<std::string, std::string> files;
    for (const char* name : outputs) files[name] = fileutil::readFile(path(folder + "/" + name)).value_or("");
    return files;
  };
  const auto oldFiles = buildInto("old", oldSource);
  const auto newFiles = buildInto("new", newSource);
  for (const char* name : outputs) ASSERT_NE(oldFiles.at(name), newFiles.at(name)) << name;

  std::mt19937 random(20261215);
  const std::string program = binDir() + "/velmora-cli";
  const std::string work = path("work");
  fs::create_directories(work);
  int killed = 0;  // rounds that ended by the kill, while the build ran
  for (int round = 0; round < 60; ++round) {
    for (const char* name : outputs) ASSERT_TRUE(fileutil::writeFile(work + "/" + name, oldFiles.at(name)));
    write("work/game.sxb", newSource);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int devnull = ::open("/dev/null", O_WRONLY);
      ::dup2(devnull, 2);
      const std::string sxb = work + "/game.sxb";
      ::execl(program.c_str(), program.c_str(), "build", sxb.c_str(), "-v", "0", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    killed += WIFSIGNALED(status);
    for (const char* name : outputs) {
      const std::string now = fileutil::readFile(work + "/" + name).value_or("<missing>");
      EXPECT_TRUE(now == oldFiles.at(name) || now == newFiles.at(name))
          << name << " in round " << round << " is neither old nor new (" << now.size() << " bytes)";
    }
  }
  // The waits are spread over several build times: some kills must have hit
  // a running build, or nothing was tested.
  EXPECT_GT(killed, 0);
}
