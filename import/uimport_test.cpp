/*
 * Tests the XB import with gtest. The tests cover single-line conversions after each jump keyword,
 * label definition placement with the sorted list, logging, renaming, the transfer to SXB,
 * findInText, and imports from XB text and from tokenizer-made TI program files. The import keeps
 * its label list and log callback in shared state, so each test first registers its own callback
 * or nullptr. A callback that captures a local or the fixture is removed before that object goes
 * away.
 */
#include "import/uimport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "common/fileutil.h"
#include "tokenizer/utokenize.h"

namespace {

using Lines = std::vector<std::string>;
using Log = std::vector<std::pair<int32_t, std::string>>;

// Current cells of the shared label list in list order, for comparison with expected names.
std::vector<std::string> currentNames() {
  std::vector<std::string> names;
  for (const uimport::TLabelRow& row : uimport::labelList()) names.push_back(row.Current);
  return names;
}

struct LineCase {
  const char* in;
  const char* out;
};

// gtest calls this to print a parameter, so a failing case shows its input line.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.in; }

class UimportLineTest : public ::testing::TestWithParam<LineCase> {};

// Lines whose own number is not a jump target, so no definition is placed.
TEST_P(UimportLineTest, ReplacesNumbersAfterJumpKeywords) {
  // Drops any callback a previous test left registered.
  uimport::REGISTERDBG(nullptr);
  EXPECT_EQ(uimport::convertXb(GetParam().in), Lines{GetParam().out});
}

// Besides the keywords, the cases pin edge behaviour. Numbers inside quotes or after "!" stay, REM
// and DATA lines are converted like any other, and a keyword with no number is left alone. Outer
// blanks are trimmed, and a number too large to parse stays as written.
INSTANTIATE_TEST_SUITE_P(
    Keywords, UimportLineTest,
    ::testing::Values(LineCase{"100 GOTO 200", "100 GOTO LABEL00200"},
                      LineCase{"110 IF A=1 THEN 300 ELSE 400", "110 IF A=1 THEN LABEL00300 ELSE LABEL00400"},
                      LineCase{"120 ON K GOTO 10,20,30", "120 ON K GOTO LABEL00010, LABEL00020, LABEL00030"},
                      LineCase{"130 ON K GOSUB 10, 20", "130 ON K GOSUB LABEL00010, LABEL00020"},
                      LineCase{"140 GO TO 50::GO SUB 60", "140 GO TO LABEL00050 ::GO SUB LABEL00060"},
                      LineCase{"150 IF X THEN 10 :: GOTO 20", "150 IF X THEN LABEL00010 :: GOTO LABEL00020"},
                      LineCase{"160 RESTORE 500", "160 RESTORE LABEL00500"},
                      LineCase{"170 PRINT USING 600:X", "170 PRINT USING LABEL00600 :X"},
                      LineCase{"180 ON ERROR 700", "180 ON ERROR LABEL00700"},
                      LineCase{"190 RETURN 800", "190 RETURN LABEL00800"},
                      LineCase{"200 goto 00040", "200 goto LABEL00040"},
                      LineCase{"210 PRINT \"GOTO 100\"", "210 PRINT \"GOTO 100\""},
                      LineCase{"220 PRINT X ! GOTO 100", "220 PRINT X ! GOTO 100"},
                      LineCase{"230 REM GOTO 100", "230 REM GOTO LABEL00100"},
                      LineCase{"240 DATA GOTO 100", "240 DATA GOTO LABEL00100"},
                      LineCase{"250 ON ERROR STOP", "250 ON ERROR STOP"},
                      LineCase{"  260   PRINT X  ", "260   PRINT X"},
                      LineCase{"270 RETURN", "270 RETURN"},
                      LineCase{"280 GOSUB 99999999999", "280 GOSUB 99999999999"}));

// Labels 110 and 200 get a definition before their lines. The second conversion shows that the
// first list is emptied.
TEST(UimportConvert, PlacesOneDefinitionPerTargetAndSortsTheList) {
  uimport::REGISTERDBG(nullptr);
  Lines lines = uimport::convertXb(
      "100 CALL CLEAR\n110 GOSUB 200\n120 GOTO 110\n130 IF K THEN 110\n200 PRINT \"HI\"\n210 RETURN\n"
      "220 GOTO 999\n");
  EXPECT_EQ(lines, (Lines{"100 CALL CLEAR", "", "LABEL00110:", "110 GOSUB LABEL00200", "120 GOTO LABEL00110",
                          "130 IF K THEN LABEL00110", "", "LABEL00200:", "200 PRINT \"HI\"", "210 RETURN",
                          "220 GOTO LABEL00999"}));
  // Line 999 does not exist: its label is listed but never defined.
  EXPECT_EQ(currentNames(), (std::vector<std::string>{"LABEL00110", "LABEL00200", "LABEL00999"}));

  lines = uimport::convertXb("100 PRINT X\n110 END\n");
  EXPECT_EQ(lines, (Lines{"100 PRINT X", "110 END"}));
  EXPECT_TRUE(uimport::labelList().empty());
}

// The level-3 message falls between the two level-4 lines because FormatLabel runs while the line
// is being converted.
TEST(UimportConvert, LogsEveryLineAndBadNumbers) {
  Log log;
  uimport::REGISTERDBG([&](int32_t level, const std::string& m) { log.emplace_back(level, m); });
  uimport::convertXb("100 GOTO 99999999999\n");
  EXPECT_EQ(log, (Log{{4, "Import: 100 GOTO 99999999999"},
                      {3, "Info : Label Error 99999999999"},
                      {4, "    --> 100 GOTO 99999999999"}}));
  // The callback captures a local by reference, so it is removed before the local goes away.
  uimport::REGISTERDBG(nullptr);
}

class UimportRenameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uimport::REGISTERDBG([this](int32_t level, const std::string& m) { log.emplace_back(level, m); });
    lines = uimport::convertXb("100 X=1\n110 GOTO 100\n120 PRINT \"LABEL00100\";LABEL00100X\n130 GOSUB 200\n"
                               "200 RETURN\n");
  }
  // The callback captures this fixture and must not outlive it.
  void TearDown() override { uimport::REGISTERDBG(nullptr); }

  uimport::TLabelRow& row(size_t i) { return uimport::labelList().at(i); }

  Log log;
  Lines lines;
};

TEST_F(UimportRenameTest, RenamesDefinitionAndReferencesOnly) {
  // The surrounding blanks show that NewLabel is trimmed.
  row(0).NewLabel = " LOOP ";
  EXPECT_EQ(uimport::applyNewLabels(lines), 1);
  EXPECT_EQ(lines, (Lines{"", "LOOP:", "100 X=1", "110 GOTO LOOP", "120 PRINT \"LABEL00100\";LABEL00100X",
                          "130 GOSUB LABEL00200", "", "LABEL00200:", "200 RETURN"}));
  EXPECT_EQ(row(0).Current, "LOOP");
  EXPECT_EQ(row(0).NewLabel, "");
  EXPECT_NE(std::find(log.begin(), log.end(), std::make_pair(3, std::string("Label : LABEL00100 -> LOOP"))),
            log.end());
}

TEST_F(UimportRenameTest, LaterRowsSeeEarlierRenames) {
  row(0).NewLabel = "LOOP";
  row(1).NewLabel = "SHOW";
  EXPECT_EQ(uimport::applyNewLabels(lines), 2);
  // The first call cleared both NewLabel cells, so only row 0 renames now: LOOP becomes AGAIN, and
  // the count is 1.
  row(0).NewLabel = "AGAIN";
  EXPECT_EQ(uimport::applyNewLabels(lines), 1);
  EXPECT_EQ(lines[1], "AGAIN:");
  EXPECT_EQ(lines[3], "110 GOTO AGAIN");
  EXPECT_EQ(lines[5], "130 GOSUB SHOW");
  EXPECT_EQ(currentNames(), (std::vector<std::string>{"AGAIN", "SHOW"}));
}

TEST_F(UimportRenameTest, RefusesANameAnotherLabelCarries) {
  // Lower case still collides with LABEL00200 because the check ignores letter case. Nothing
  // changes and a level-1 message is logged.
  row(0).NewLabel = "label00200";
  const Lines before = lines;
  EXPECT_EQ(uimport::applyNewLabels(lines), 0);
  EXPECT_EQ(lines, before);
  EXPECT_EQ(row(0).Current, "LABEL00100");
  EXPECT_EQ(row(0).NewLabel, "label00200");
  EXPECT_NE(std::find_if(log.begin(), log.end(), [](const auto& e) { return e.first == 1; }), log.end());
}

TEST(UimportTransfer, RemovesNumbersAndIndents) {
  uimport::REGISTERDBG(nullptr);
  // Covers a bare number line, lower-case keywords, a SUB line getting an empty line before it,
  // label lines without numbers, and RETURN or END followed by more text.
  const Lines in = {"100 PRINT X", "100", "110 return", "120 END", "130 subend", "140 SUB FOO(A)", "",
                    "LABEL00100:", "150 RETURN LABEL00100", "160 END IF"};
  EXPECT_EQ(uimport::transferToSxb(in), (Lines{"  PRINT X", "100", "RETURN", "END", "SUBEND", "", "SUB FOO(A)",
                                               "", "LABEL00100:", "  RETURN LABEL00100", "  END IF"}));
}

TEST(UimportFile, ImportGivesSxbTextAndReportsMissingFile) {
  namespace fs = std::filesystem;
  // The process id in the directory name keeps concurrent test runs apart.
  const fs::path dir = fs::temp_directory_path() / ("uimport_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string xb = (dir / "prog.xb").string();
  // CRLF line ends are used; the result holds no carriage returns.
  ASSERT_TRUE(fileutil::writeFile(xb, "100 CALL CLEAR\r\n110 GOSUB 200\r\n120 GOTO 110\r\n200 RETURN\r\n"));
  Log log;
  const std::string sxb = uimport::importXbFile(xb, [&](int32_t level, const std::string& m) {
    if (level == 3) log.emplace_back(level, m);
  });
  EXPECT_EQ(sxb, "  CALL CLEAR\n\nLABEL00110:\n  GOSUB LABEL00200\n  GOTO LABEL00110\n\nLABEL00200:\nRETURN\n");
  EXPECT_EQ(uimport::XBFILE, xb);
  // 8 is the number of converted lines handed to the transfer: four program lines, two empty lines
  // and two definitions.
  EXPECT_EQ(log, (Log{{3, "Remove line-numbers and adjust indention."}, {3, "Lines transfered to SXB: 8"}}));
  EXPECT_THROW(uimport::importXbFile((dir / "missing.xb").string(), nullptr), std::runtime_error);
  fs::remove_all(dir);
}

// A TI program file is listed first and then imported like its text.
TEST(UimportFile, TiProgramFilesAreListedFirst) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("uimport_ti_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string xb = (dir / "prog.xb").string(), prg = (dir / "prog").string(),
                    mrg = (dir / "prog-M").string();
  ASSERT_TRUE(fileutil::writeFile(xb, "100 CALL CLEAR\n110 GOSUB 200\n120 GOTO 110\n200 RETURN\n"));
  // The tokenizer turns the text into the two program files imported below.
  ASSERT_EQ(utokenize::TOKENIZE(xb, prg, mrg, "", nullptr, "-mem=IV254 "), 0);
  const std::string expected =
      "  CALL CLEAR\n\nLABEL00110:\n  GOSUB LABEL00200\n  GOTO LABEL00110\n\nLABEL00200:\nRETURN\n";
  for (const std::string& file : {prg, mrg}) {
    Log log;
    EXPECT_EQ(uimport::importXbFile(file,
                                    [&](int32_t level, const std::string& m) {
                                      if (level <= 2) log.emplace_back(level, m);
                                    }),
              expected);
    // Only the level-2 notice that the file was listed arrives, so the listing reported no errors
    // or warnings.
    ASSERT_EQ(log.size(), 1u);
    // 8 and 9 are the lengths of "Import: " and " is a TI "; the kind name after them is not
    // compared.
    EXPECT_EQ(log[0].second.substr(0, 8 + file.size() + 9), "Import: " + file + " is a TI ");
  }
  // Damage is logged as an error; the rest is imported.
  std::string damaged = *fileutil::readFile(mrg);
  damaged[damaged.find('\x86')] = '\xAB';
  ASSERT_TRUE(fileutil::writeFile(mrg, damaged));
  Log log;
  EXPECT_EQ(uimport::importXbFile(mrg,
                                  [&](int32_t level, const std::string& m) {
                                    if (level == 0) log.emplace_back(level, m);
                                  }),
            "  CALL CLEAR\n  GOSUB LABEL00200\n120\n\nLABEL00200:\nRETURN\n");
  EXPECT_EQ(log, (Log{{0, mrg + ": line 120: unknown token byte >AB"}}));
  fs::remove_all(dir);
}

TEST(UimportFind, FindsFromAPosition) {
  const std::string text = "100 X\nLABEL00100:\n110 GOTO LABEL00100\n";
  // "100 X\n" is six characters, so the definition starts at 7. From 8 on, only the reference at
  // 28 matches, and only when the colon is left off.
  EXPECT_EQ(uimport::findInText(text, "LABEL00100:", 1), 7);
  EXPECT_EQ(uimport::findInText(text, "LABEL00100:", 8), 0);
  EXPECT_EQ(uimport::findInText(text, "LABEL00100", 8), 28);
}

}  // namespace
