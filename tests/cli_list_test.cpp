// velmora-cli list, run as a user runs it: programs the build writes are
// listed and tokenized again into the very same files; damaged, foreign and
// unreadable files end with the documented exit status.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/process.h"
#include "tests/scratch.h"

namespace fs = std::filesystem;

using CliList = ScratchTest;

TEST_F(CliList, ListingWhatTheBuildWroteTokenizesToTheSameFiles) {
  for (const char* name : {"demo.sxb", "demo.cset"})
    fs::copy_file(sourceDir() + "/examples/demo/" + name, dir_ / name);
  // The build must succeed, because the steps that follow read demo, demo-M and demo.xb, which it
  // leaves in the scratch folder.
  ASSERT_EQ(runProgram("velmora-cli", {"build", path("demo.sxb"), "-v", "0"}).status, 0);

  // Without -o the listing goes to standard output, and a clean listing writes nothing to standard
  // error.
  auto program = runProgram("velmora-cli", {"list", path("demo")});
  ASSERT_EQ(program.status, 0) << program.err;
  EXPECT_EQ(program.err, "");
  // The newlines on both sides make this match a whole line, not part of a longer one.
  EXPECT_NE(program.out.find("\n140 SCORE=0 :: MISSED=0 :: QUIT=0 :: X=14\n"), std::string::npos)
      << program.out;
  // With -o standard output stays empty, and the merge-format file must list as exactly the same
  // text as the program file.
  auto merge = runProgram("velmora-cli", {"list", path("demo-M"), "-o", path("merge.xb")});
  ASSERT_EQ(merge.status, 0) << merge.err;
  EXPECT_EQ(merge.out, "");
  EXPECT_EQ(fileutil::readFile(path("merge.xb")).value_or(""), program.out);

  // The listing is written back as source text, to be tokenized next to the text the build
  // produced.
  write("listed.xb", program.out);
  // Each memory setting is checked on its own; the setting is only passed through to tokenize.
  for (const char* mem : {"auto", "IV254"}) {
    ASSERT_EQ(runProgram("velmora-cli", {"tokenize", path("demo.xb"), "--program", path("a"), "--merge",
                                         path("a-M"), "--mem", mem, "-v", "0"})
                  .status,
              0);
    ASSERT_EQ(runProgram("velmora-cli", {"tokenize", path("listed.xb"), "--program", path("b"), "--merge",
                                         path("b-M"), "--mem", mem, "-v", "0"})
                  .status,
              0);
    // The program files and the merge files are compared byte for byte, so listing loses nothing
    // that tokenizing needs.
    EXPECT_EQ(fileutil::readFile(path("a")), fileutil::readFile(path("b"))) << mem;
    EXPECT_EQ(fileutil::readFile(path("a-M")), fileutil::readFile(path("b-M"))) << mem;
    // Listing the rebuilt program gives the first listing again, closing the round trip.
    EXPECT_EQ(runProgram("velmora-cli", {"list", path("a")}).out, program.out) << mem;
  }
}

TEST_F(CliList, ExitStatusTellsDamagedForeignAndUnreadableFiles) {
  write("p.xb", "10 PRINT \"HI\"\n20 GOTO 10\n");
  // Only a program file is written here, with no merge file, so "p" is the single binary the cases
  // below read.
  ASSERT_EQ(runProgram("velmora-cli", {"tokenize", path("p.xb"), "--program", path("p"), "-v", "0"}).status,
            0);
  const std::string good = fileutil::readFile(path("p")).value_or("");
  std::string damaged = good;
  // find locates the first byte with that value, so only that one occurrence is changed.
  damaged[damaged.find('\x86')] = '\xAB';  // GOTO becomes a byte with no keyword
  write("damaged", damaged);
  write("text.xb", "10 PRINT\n");
  // A folder named like a program, to check that it is refused rather than opened.
  fs::create_directories(dir_ / "folder");

  // A damaged token ends the listing part-way with status 1, but the lines before it are still
  // printed; status 2 is kept for files that cannot be read or options that are wrong.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;  // a part of standard error
  } cases[] = {
      {{"list", path("p")}, 0, "10 PRINT \"HI\"\n20 GOTO 10\n", ""},
      {{"list", path("damaged")},
       1,
       "10 PRINT \"HI\"\n20\n",
       path("damaged") + ": line 20: unknown token byte >AB"},
      {{"list", path("text.xb")}, 1, "", path("text.xb") + ": not a TI program"},
      {{"list", path("none")}, 2, "", path("none") + " cannot be opened"},
      {{"list", path("folder")}, 2, "", path("folder") + " is not a regular file"},
      {{"list", "/dev/zero"}, 2, "", "/dev/zero is not a regular file"},
      {{"list", path("p"), "-o", path("p")}, 2, "", "is the program file itself"},
      {{"list", path("p"), path("q")}, 2, "", "list needs exactly one FILE"},
      {{"list", path("p"), "-o"}, 2, "", ""},
  };
  // An empty err always matches, because find("") returns 0, so the last case checks only status
  // and output.
  for (const auto& c : cases) {
    auto r = runProgram("velmora-cli", c.args);
    // Every case has at least two arguments, so c.args[1] is safe to use as the label.
    EXPECT_EQ(r.status, c.status) << c.args[1] << "\n" << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[1];
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  // No case, including "-o" naming the program itself, may change the program file.
  EXPECT_EQ(fileutil::readFile(path("p")).value_or(""), good);
}
