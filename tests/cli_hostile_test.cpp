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

#include "disk/test_images.h"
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

// A downloaded project names outputs outside its folder: nothing at all is
// written unless the user trusts the project.
TEST_F(CliHostile, ProjectOutputsOutsideItsFolderNeedTrust) {
  fs::create_directories(path("prj"));
  fs::create_directories(path("elsewhere"));
  fs::create_directory_symlink("../elsewhere", dir_ / "prj" / "away");
  const std::string victim = write("victim.txt", "mine");
  const std::string victim2 = write("elsewhere/victim2", "mine too");
  const std::string source = write("prj/demo.sxb", "PRINT 1\n");
  const struct {
    std::string files;               // the [Files] keys
    std::vector<std::string> named;  // the paths the refusal names
  } cases[] = {
      {"XBtxt=../victim.txt\nVXRef=" + victim2 + "\n", {path("victim.txt"), victim2}},
      {"XB=away/victim2\n", {path("prj/away/victim2")}},
      {"MERGE=" + path("elsewhere/demo-M") + "\nDisk=../elsewhere/emu.dsk\n",
       {path("elsewhere/demo-M"), path("elsewhere/emu.dsk")}},
  };
  for (const auto& c : cases) {
    write("prj/demo.xbp", "[Files]\n" + c.files);
    const auto before = snapshot(dir_);
    auto r = runProgram("velmora-cli", {"build", source}, path("prj"));
    EXPECT_EQ(r.status, 1) << c.files << r.err;
    for (const std::string& named : c.named)
      EXPECT_NE(r.err.find("Error: The project names an output outside its folder: " + named),
                std::string::npos)
          << named << "\n"
          << r.err;
    EXPECT_NE(r.err.find("--trust-project"), std::string::npos) << r.err;
    EXPECT_EQ(snapshot(dir_), before) << c.files;
  }
  write("prj/demo.xbp", std::string("[Files]\n") + cases[0].files);
  auto trusted = runProgram("velmora-cli", {"build", source, "--trust-project"}, path("prj"));
  EXPECT_EQ(trusted.status, 0) << trusted.err;
  EXPECT_EQ(fileutil::readFile(victim), "100 PRINT 1\n");
  // Outputs inside the folder need nothing.
  write("prj/demo.xbp", "[Files]\nXBtxt=out/../demo.xb\n");
  auto inside = runProgram("velmora-cli", {"build", source}, path("prj"));
  EXPECT_EQ(inside.status, 0) << inside.err;
}

TEST_F(CliHostile, FailingPostProcessingFailsTheBuild) {
  const std::string source = write("game.sxb", "PRINT 1\n");
  write("game.xbp", "[PostProc]\nCommand=sh -c \"exit 3\"\nActive=1\n");
  for (const char* flag : {"--trust-project", "--post-process"}) {
    auto r = runProgram("velmora-cli", {"build", source, flag, "-v", "0"}, dir_.string());
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("Error: Post Processing command failed with exit status 3."), std::string::npos)
        << r.err;
  }
}

// Outputs that are not regular files are refused at once: a FIFO without a
// reader would block an open for writing forever.
TEST_F(CliHostile, OutputsThatAreNotRegularFilesAreRefusedWithoutBlocking) {
  const std::string source = write("game.sxb", "PRINT 1\nEND\n");
  const std::string xb = write("game.xb", "100 PRINT 1\n110 END\n");
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  auto made = runProgram("velmora-cli", {"tokenize", xb, "--program", path("game")});
  ASSERT_EQ(made.status, 0) << made.err;
  ASSERT_EQ(runProgram("velmora-cli", {"disk", "new", path("d.dsk")}).status, 0);
  ASSERT_EQ(runProgram("velmora-cli", {"disk", "add", path("d.dsk"), path("game")}).status, 0);
  const std::string fifo = path("fifo");
  const std::vector<std::string> commands[] = {
      {"translate", source, "-o", fifo},
      {"tokenize", xb, "--program", fifo},
      {"tokenize", xb, "--merge", fifo},
      {"tokenize", xb, "--xref", fifo},
      {"tidbit", source, "-o", fifo},
      {"import", xb, "-o", fifo, "--force"},
      {"list", path("game"), "-o", fifo},
      {"html", source, "-o", fifo},
      {"disk", "extract", path("d.dsk"), "GAME", "-o", fifo, "--force"},
      {"disk", "new", fifo, "--force"},
  };
  const auto before = snapshot(dir_);
  for (const auto& args : commands) {
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    // A run that blocked would hang the test here; none may.
    auto r = runProgram("velmora-cli", args);
    EXPECT_NE(r.status, 0) << shown << r.err;
    EXPECT_TRUE(fs::is_fifo(fifo)) << shown;
    EXPECT_EQ(snapshot(dir_), before) << shown;
  }
}

// Extracting into a folder never writes through a link placed there.
TEST_F(CliHostile, DiskExtractDoesNotFollowLinksInTheFolder) {
  const std::string xb = write("game.xb", "100 END\n");
  ASSERT_EQ(runProgram("velmora-cli", {"tokenize", xb, "--program", path("demo")}).status, 0);
  ASSERT_EQ(runProgram("velmora-cli", {"disk", "new", path("d.dsk")}).status, 0);
  ASSERT_EQ(runProgram("velmora-cli", {"disk", "add", path("d.dsk"), path("demo")}).status, 0);
  fs::create_directories(path("out"));
  fs::create_directories(path("elsewhere"));
  fs::create_symlink(path("elsewhere/new"), path("out/DEMO"));  // to a file still to be made
  auto r = runProgram("velmora-cli", {"disk", "extract", path("d.dsk"), "DEMO", "-d", path("out")});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("is a symbolic link; use --force"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(path("elsewhere/new")));
  auto forced =
      runProgram("velmora-cli", {"disk", "extract", path("d.dsk"), "DEMO", "-d", path("out"), "--force"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_TRUE(fs::exists(path("elsewhere/new")));
}

// Names from an image reach the terminal with their control characters shown.
TEST_F(CliHostile, DiskListShowsControlCharactersInNames) {
  std::string image = testimages::formatted(1, 40, 9, "V\x1B[2J");
  testimages::putDescriptor(image, 2, {"GOOD", 0x01, 0, 0, 0, 0, {{34, 1}}});
  testimages::setIndex(image, {2});
  write("esc.dsk", image);
  auto r = runProgram("velmora-cli", {"disk", "list", path("esc.dsk")});
  EXPECT_EQ(r.out.find('\x1B'), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("V\\x1B[2J: 1 file"), std::string::npos) << r.out;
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
  // A killed run may leave its temporaries behind; the next build that
  // writes the same outputs removes them.
  write("work/.game.xb.AbC123", "left by a killed run");
  auto r = runProgram("velmora-cli", {"build", work + "/game.sxb", "-v", "0"});
  EXPECT_EQ(r.status, 0) << r.err;
  for (const auto& entry : fs::directory_iterator(work))
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}
