// velmora-cli translate, run as a user runs it.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/strutil.h"
#include "tests/process.h"
#include "tests/scratch.h"

namespace fs = std::filesystem;

using CliTranslate = ScratchTest;

TEST_F(CliTranslate, GoldenNumberingExample) {
  std::string golden = sourceDir() + "/tests/golden/translate/";
  // -o points the output at the scratch folder, so the golden folder is never written to.
  auto r = runProgram("velmora-cli", {"translate", golden + "numbering.sxb", "-o", path("out.xb")});
  EXPECT_EQ(r.status, 0) << r.err;
  // The comparison is between optionals, so the output must exist with exactly the golden bytes.
  EXPECT_EQ(fileutil::readFile(path("out.xb")), fileutil::readFile(golden + "numbering.xb"));
  // At the default verbosity, standard error holds exactly the one start message.
  EXPECT_EQ(r.err, "starting to convert SXB to XB ....\n");
}

TEST_F(CliTranslate, DemoGetsLibraryRoutinesAndAutochar) {
  std::string demo = sourceDir() + "/examples/demo/";
  // -v 0 silences all progress messages, so the next assertion expects an empty standard error.
  auto r = runProgram("velmora-cli", {"translate", demo + "demo.sxb", "--charset", demo + "demo.cset", "-o",
                                      path("demo.xb"), "-v", "0"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::string xb = fileutil::readFile(path("demo.xb")).value_or("");
  for (const char* expected : {" SUB CENTER(R,T$)\n", " SUB WAITKEY(K)\n", " SUB PRINTNUM(R,C,N)\n",
                               " SUB AUTOCHAR\n", " CALL CHAR(42,\"1038FE7C386C4400\")\n",
                               " CALL CHAR(128,\"8181C37E3C000000\")\n", "150 PRINT \"DEBUG: GAME STARTS\"\n"}) {
    EXPECT_NE(xb.find(expected), std::string::npos) << expected;
  }
  // Only routines the program calls are copied from the library.
  EXPECT_EQ(xb.find("SUB BOX"), std::string::npos) << "routines nobody calls stay out";
}

TEST_F(CliTranslate, OptionsReachTheTranslator) {
  // write returns the file's path, so src is the scratch copy and the output p.xb lands beside it
  // when no -o is given.
  std::string src = write("p.sxb", "# PRINT 1\nCALL CENTER(1,\"A\")\nCALL CLS\n");
  write("pkg.xbpkg", "CALL CLS -> CALL LINK(\"CLS\")\n");
  auto r = runProgram("velmora-cli", {"translate", src, "--start", "10", "--inc", "5", "--no-debug", "--no-stdlib",
                                      "--package", path("pkg.xbpkg"), "--lclink", "-v", "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  // --no-debug drops the "#" line, --start 10 and --inc 5 give 10 and 15, --no-stdlib leaves
  // CENTER as a plain call, and the package rewrite of CALL CLS comes out as CALL LINK("cls") with
  // --lclink.
  EXPECT_EQ(fileutil::readFile(path("p.xb")), "10 CALL CENTER(1,\"A\")\n15 CALL LINK(\"cls\")\n");
}

TEST_F(CliTranslate, ExitStatusAndMessages) {
  // The second line numbers itself 500 and the third 300, so the numbering runs backwards.
  std::string bad = write("bad.sxb", "PRINT 1\n500\n300 PRINT 2\n");
  auto errors = runProgram("velmora-cli", {"translate", bad, "-v", "0"});
  EXPECT_EQ(errors.status, 1);
  // A translation error exits with 1, and at verbosity 0 its message is the only output.
  EXPECT_EQ(errors.err, "ERROR in line-numbering! 500 larger than 300\n");

  std::string cset = write("bad.cset", "1042,\"1038FE7C386C4400\",0-042:01-01\n5042,\"1038FE7C386C4400\",0-042:01-01\n");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"translate", path("missing.sxb")}, "Cannot open SXB file " + path("missing.sxb")},
      {{"translate", bad, "-o", path("no/dir/x.xb")},
       "Cannot write XB file " + path("no/dir/x.xb") + " (cannot be created (No such file or directory))"},
      {{"translate", bad, "--charset", cset}, "line 2"},
      {{"translate", bad, "--package", path("none.xbpkg")}, "none.xbpkg"},
      {{"translate", bad, "--inc"}, "option --inc needs a value"},
      {{"translate", bad, "--gosub", "x"}, "option --gosub needs a whole number"},
      {{"translate"}, "translate needs exactly one SOURCE.sxb"},
      {{"translate", bad, "--bogus"}, "unknown option --bogus"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
  };
  // Usage and file errors exit with 2, unlike the 1 a translation error gives.
  for (const auto& c : cases) {
    auto r = runProgram("velmora-cli", c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // --help succeeds with status 0 and prints the usage on standard output.
  auto help = runProgram("velmora-cli", {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("translate SOURCE.sxb [-o XBFILE]"), std::string::npos);
}

TEST_F(CliTranslate, ExitStatusIsOneForEveryErrorWhateverItsLevel) {
  struct Case {
    std::string source;
    std::vector<std::string> options;
    int status;
    std::string message;  // expected on standard error at verbosity 0
  } cases[] = {
      {"PRINT 1\n", {}, 0, ""},
      {"PRINT 1\nX=1;\n", {}, 0, ""},
      // Logged at the warning level, so not shown at verbosity 0, and still an error.
      {"PRINT 1\nUNTIL X\n", {}, 1, "ERROR: UNTIL without REPEAT in line 2: <UNTIL X>\n"},
      {"GOTO NOWHERE\n", {}, 1, "ERROR: Unknown label NOWHERE in line 1: <GOTO NOWHERE>\n"},
      {"IF X THEN BEGIN\nPRINT\n", {}, 1, "ERROR: BEGIN without END, opened in line 1.\n"},
      {"PRINT 1\n", {"--start", "0"}, 1, "ERROR: Start line 0 is not 1 to 32767.\n"},
  };
  // p.sxb is rewritten and p.xb removed before each run, so an output left by an earlier case
  // cannot count for a later one.
  for (const auto& c : cases) {
    std::string src = write("p.sxb", c.source);
    fs::remove(path("p.xb"));
    // --no-stdlib keeps library routines out of the way; -v 0 leaves only error lines on standard
    // error.
    std::vector<std::string> args{"translate", src, "--no-stdlib", "-v", "0"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    auto r = runProgram("velmora-cli", args);
    EXPECT_EQ(r.status, c.status) << c.source;
    // The whole of standard error must equal the expected text, so nothing else may be printed.
    EXPECT_EQ(r.err, c.message) << c.source;
  }
  // p.xb was removed before the last case (--start 0), so its absence shows that case wrote no
  // file.
  EXPECT_FALSE(fileutil::fileExists(path("p.xb"))) << "numbering that cannot work writes no XB text";
}

TEST_F(CliTranslate, SourceThatIsNoRegularFileIsRefusedByName) {
  // A folder with a source-like name, so only its kind, not its name, marks it as wrong.
  fs::create_directories(path("dir.sxb"));
  auto r = runProgram("velmora-cli", {"translate", path("dir.sxb")});
  EXPECT_EQ(r.status, 2);
  // The message names the path and says why, with status 2 like the other input errors.
  EXPECT_NE(r.err.find("Cannot open SXB file " + path("dir.sxb") + ": is not a regular file"),
            std::string::npos)
      << r.err;
}
