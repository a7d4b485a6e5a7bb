// velmora-cli check, run as a user runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <vector>

#include "common/strutil.h"
#include "tests/process.h"
#include "tests/scratch.h"

using CliCheck = ScratchTest;

TEST_F(CliCheck, XbTextExitStatusAndOneMessageALine) {
  const std::string bad = write("bad.xb", "100 CALL CLEAR\n1230 CALL HCHAR(1,2)\n1240 GOTO 1250\n");
  auto r = runProgram("velmora-cli", {"check", bad});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out,
            "ERROR: SYNTAX ERROR in line 1230: CALL HCHAR(1,2) (HCHAR takes 3 or 4 arguments: row, column, "
            "character [, count]; when the line runs)\n"
            "WARNING: LINE NOT FOUND in line 1240: GOTO 1250 (there is no line 1250; when the line runs)\n");

  // An unknown subprogram is only a warning, so the run still exits 0.
  auto warnings = runProgram("velmora-cli", {"check", write("w.xb", "10 CALL NOSUCH\n")});
  EXPECT_EQ(warnings.status, 0) << "warnings alone are no failure";
  EXPECT_NE(warnings.out.find("WARNING: SUBPROGRAM NOT FOUND in line 10"), std::string::npos);

  // A program with no findings prints nothing at all, not even a summary.
  auto clean = runProgram("velmora-cli", {"check", write("ok.xb", "10 PRINT \"HI\"\n20 END\n")});
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.out, "");

  // With --tibasic given after the path, "10 A=" is an ERROR. Only the start of the message is
  // compared.
  auto tiBasic = runProgram("velmora-cli", {"check", write("tb.xb", "10 A=\n"), "--tibasic"});
  EXPECT_EQ(tiBasic.status, 1);
  EXPECT_TRUE(strutil::startsWith(tiBasic.out, "ERROR: INCORRECT STATEMENT in line 10")) << tiBasic.out;
}

// Status 2 covers a missing path argument, a path that does not exist and an unknown option, as
// distinct from the 1 for findings.
TEST_F(CliCheck, UsageErrorsGiveStatusTwo) {
  EXPECT_EQ(runProgram("velmora-cli", {"check"}).status, 2);
  EXPECT_EQ(runProgram("velmora-cli", {"check", path("missing.xb")}).status, 2);
  EXPECT_EQ(runProgram("velmora-cli", {"check", write("a.xb", ""), "--bogus"}).status, 2);
}

TEST_F(CliCheck, SourceAndProjectNameTheSxbLine) {
  const std::string source = write("game.sxb", "// game\nCALL CLEAR\nPRINT A$+1\nEND\n");
  const std::string expected =
      "ERROR: STRING-NUMBER MISMATCH in line 110 (SXB line 3): PRINT A$+1 (+ takes numbers (& joins strings); "
      "when the line runs)\n";
  auto r = runProgram("velmora-cli", {"check", source});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, expected);
  EXPECT_FALSE(fileutil::fileExists(path("game.xb"))) << "the check writes none of the project's files";

  // The project's numbering applies.
  write("game.xbp", "[Param]\nLineStart=1000\nLineInc=5\n");
  const std::string projectText = fileutil::readFile(path("game.xbp")).value_or("");
  // Checking through the project uses LineStart=1000 and LineInc=5, so CALL CLEAR becomes 1000 and
  // the PRINT becomes 1005.
  auto project = runProgram("velmora-cli", {"check", path("game.xbp")});
  EXPECT_EQ(project.status, 1) << project.err;
  EXPECT_EQ(project.out, std::regex_replace(expected, std::regex("line 110"), "line 1005"));

  // Nothing is written in the project's folder: no XB text, list or
  // cross-reference file, and the project file stays as it was.
  std::vector<std::string> names;
  // directory_iterator gives no fixed order, so the names are sorted before they are compared.
  for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"game.sxb", "game.xbp"}));
  EXPECT_EQ(fileutil::readFile(path("game.xbp")).value_or(""), projectText);
}

// Everything that ships: the demo project and every routine of the libraries
// and packages, called once each, check clean.
TEST_F(CliCheck, ShippedProgramsAndLibrariesCheckClean) {
  const std::string demo = sourceDir() + "/examples/demo/demo.sxb";
  auto r = runProgram("velmora-cli", {"check", demo});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");

  std::string calls;
  std::string package;
  // The package's name is kept for the project's [Lib] key below. StdLib is only scanned for its
  // routines.
  for (const char* lib : {"StdLib.xblib", "FastScreen.xbpkg"}) {
    const std::string text = fileutil::readFile(sourceDir() + "/lib/" + lib).value_or("");
    ASSERT_FALSE(text.empty()) << lib;
    if (strutil::endsWith(lib, ".xbpkg")) package = lib;
    // Matches a line that starts with SUB or CALL, capturing the routine name and, if present, the
    // text inside its parentheses. It is static, so the regex is compiled only once.
    static const std::regex sub(R"(^(?:SUB|CALL) +([A-Z0-9_@]+)(?:\(([^)]*)\))?)", std::regex::icase);
    for (const std::string& line : strutil::splitLines(text)) {
      std::smatch m;
      if (!std::regex_search(line, m, sub)) continue;
      std::string args;
      // Each parameter becomes "A" if its name ends in $ and 1 otherwise; for example, "SUB F(R,
      // T$)" gives CALL F(1,"A"). Blank parts, such as the one from a routine with no parentheses,
      // are skipped.
      for (const std::string& p : strutil::split(m[2].str(), ',')) {
        if (strutil::trim(p).empty()) continue;
        args += args.empty() ? "" : ",";
        args += strutil::endsWith(strutil::trim(p), "$") ? "\"A\"" : "1";
      }
      calls += "CALL " + m[1].str() + (args.empty() ? "" : "(" + args + ")") + "\n";
    }
  }
  // This guards against the regex matching nothing, because an empty list of calls would also
  // check clean.
  ASSERT_NE(calls.find("CALL CENTER(1,\"A\")"), std::string::npos) << calls;
  write("libs.sxb", calls + "END\n");
  write("libs.xbp", "[Lib]\nPackage=./LIB/" + package + "\n");
  auto libs = runProgram("velmora-cli", {"check", path("libs.xbp")});
  // The generated calls are printed on failure so the offending call can be found.
  EXPECT_EQ(libs.status, 0) << libs.err << calls;
  EXPECT_EQ(libs.out, "") << calls;
}
