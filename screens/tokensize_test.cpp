#include "screens/tokensize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tokenizer/utokenize.h"

namespace screens {
namespace {

// What a build leaves in the tokenizer's tables for the window (the
// Variables tab, the size and counts of the last build).
struct TokenizerTables {
  int32_t maxl;
  uint16_t psize;
  bool tibas;
  bool trace;
  int32_t statErrors, statWarnings, statSize;
  std::vector<std::string> lines;  // number, text and token bytes of PRG[1..MAXL+1]
  std::vector<std::string> vars;   // name, short name and lines of VLIST[1..count+1]

  static TokenizerTables now() {
    TokenizerTables t{utokenize::MAXL, utokenize::PSIZE, utokenize::TIBAS, utokenize::TRACELINES,
                      utokenize::STATREC.Errors, utokenize::STATREC.Warnings, utokenize::STATREC.Size, {}, {}};
    for (int i = 1; i <= utokenize::MAXL + 1; ++i) {
      const utokenize::TLine& l = utokenize::PRG[static_cast<size_t>(i)];
      t.lines.push_back(std::to_string(l.LineNr) + "|" + l.Text + "|" + l.Tokens);
    }
    for (int i = 1; i <= utokenize::varCount() + 1; ++i) {
      const utokenize::TVarRef& v = utokenize::VLIST[static_cast<size_t>(i)];
      t.vars.push_back(v.Name + "|" + v.Short + "|" + v.Lines);
    }
    return t;
  }
  bool operator==(const TokenizerTables&) const = default;
};

// A build's tables, then the Screen tab measures routines that are longer,
// shorter or broken: the build's tables are as the build left them, and the
// next name the build's table meets still gets its own record.
TEST(TokenizedSize, LeavesTheTablesOfTheLastBuildAsTheyWere) {
  int logged = 0;
  utokenize::WRITELOG = [&logged](int32_t, const std::string&) { ++logged; };
  utokenize::TRACELINES = true;
  utokenize::TIBAS = true;
  utokenize::clearVars();
  utokenize::loadLines("10 SCORE=1 :: LIVES=3\n20 PRINT SCORE;LIVES\n30 END\n");
  utokenize::CONVERTLINES();
  utokenize::VLIST[1].Short = "S";
  utokenize::STATREC.Errors = 2;
  utokenize::STATREC.Warnings = 5;
  const TokenizerTables build = TokenizerTables::now();
  ASSERT_EQ(build.maxl, 3);
  ASSERT_EQ(build.vars.size(), 3u);

  const std::string longer = "1 CALL CLEAR\n2 A=1\n3 B=2\n4 C$=\"X\"\n5 CALL HCHAR(1,1,42,A)\n6 RETURN\n";
  const std::string shorter = "1 X=1\n";
  const std::string broken = "1 PRINT \"OPEN\n2 GOTO 99999\n";
  for (const std::string& text : {longer, shorter, broken}) {
    SCOPED_TRACE(text);
    const int before = logged;
    std::string error;
    const int32_t size = tokenizedSize(text, &error);
    EXPECT_EQ(size < 0, text == broken) << error;
    EXPECT_EQ(TokenizerTables::now(), build);
    EXPECT_EQ(logged, before);  // the measure says nothing in the build's log
  }
  const int before = logged;
  utokenize::WRITELOG(1, "still the build's log");
  EXPECT_EQ(logged, before + 1);

  std::string name = "BONUS";
  utokenize::INSERTVAR(name, 40);
  EXPECT_EQ(utokenize::varCount(), 3);
  EXPECT_EQ(utokenize::VLIST[3].Name, "BONUS");
  EXPECT_EQ(utokenize::VLIST[3].Lines, "40");
  name = "SCORE";
  utokenize::INSERTVAR(name, 40);
  EXPECT_EQ(name, "S");  // the short name the build's table pairs with it
  EXPECT_EQ(utokenize::VLIST[1].Lines, "10, 20, 40");
}

}  // namespace
}  // namespace screens
