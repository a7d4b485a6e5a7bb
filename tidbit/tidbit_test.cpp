/*
 * Tests the whole translation from labelled source to numbered BASIC lines through
 * tidbit::translateText. Pass one numbers code lines and records labels, and pass two replaces
 * label words. The translate helper gathers every log message with its level and the completion
 * flag into an Outcome, which the parameterised suites compare against expected text, expected
 * messages and table limits. Other tests reach the label table directly (IDXLABEL, labelAt,
 * labelCount, Getlabel) and the file-level EXPORTXB. The label table outlives a call, and each
 * translation starts it empty.
 */
#include "tidbit/tidbit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <unistd.h>

#include "common/fileutil.h"

namespace {

using Log = std::vector<std::pair<int32_t, std::string>>;

struct Outcome {
  std::string xb;
  Log log;
  bool complete = false;

  // Level and message must both match exactly; the same text logged at another level does not
  // count.
  bool logged(int32_t level, const std::string& message) const {
    return std::find(log.begin(), log.end(), std::make_pair(level, message)) != log.end();
  }
};

// The defaults 100 and 10 are the first line number and the step. complete stays false when
// translation stops early, as in the limit tests below.
Outcome translate(const std::string& source, int32_t start = 100, int32_t increment = 10) {
  Outcome r;
  r.xb = tidbit::translateText(
      source, start, increment, [&r](int32_t level, const std::string& m) { r.log.emplace_back(level, m); },
      &r.complete);
  return r;
}

struct TranslateCase {
  const char* name;
  const char* source;
  int32_t start;
  int32_t increment;
  const char* xb;
};

// Parameter values appear in the registered test names, so they print as their name.
void PrintTo(const TranslateCase& c, std::ostream* os) { *os << c.name; }

class TidbitTranslateTest : public ::testing::TestWithParam<TranslateCase> {};

TEST_P(TidbitTranslateTest, WritesNumberedLines) {
  const TranslateCase& c = GetParam();
  Outcome r = translate(c.source, c.start, c.increment);
  EXPECT_EQ(r.xb, c.xb);
  EXPECT_TRUE(r.complete);
  // A clean translation logs only at level 2, the same level the warning cases below use; fatal
  // errors are logged at level 0.
  for (const auto& [level, message] : r.log) EXPECT_EQ(level, 2) << message;
}

// Some cases show the numbering rules. Start 0 with step 500, and start 32768 with step 0, both
// fall back to 100 and 10. Start 32757 with step 10 is kept because the second line lands exactly
// on 32767. Labels A and B waiting for code both take 500, the number the next code line gives
// itself. A typed 50 is below the next number 120 and is ignored.
INSTANTIATE_TEST_SUITE_P(
    Sources, TidbitTranslateTest,
    ::testing::Values(
        TranslateCase{"LabelOnItsOwnLine", "LOOP:\nPRINT \"A\"\nGOTO LOOP\n", 100, 10,
                      "100 PRINT \"A\"\n110 GOTO 100\n"},
        TranslateCase{"LabelInFrontOfCode", "START: CALL CLEAR\nGOTO start\n", 10, 5,
                      "10 CALL CLEAR\n15 GOTO 10\n"},
        TranslateCase{"ThenJoinsNextLine", "IF X=1 THEN\nGOTO DONE\nDONE: END\n", 100, 10,
                      "100 IF X=1 THEN GOTO 110\n110 END\n"},
        TranslateCase{"DotsJoinWithoutBlank", "PRINT \"A\";..\n\"B\"\n", 100, 10, "100 PRINT \"A\";\"B\"\n"},
        TranslateCase{"ElseLookAhead", "IF X=1 THEN GOTO A\nELSE GOTO B\nA: PRINT 1\nB: PRINT 2\n", 100, 10,
                      "100 IF X=1 THEN GOTO 110 ELSE GOTO 120\n110 PRINT 1\n120 PRINT 2\n"},
        TranslateCase{"LookAheadSkipsBlankCommentEndif",
                      "IF X=1 THEN\n\n  // why\nPRINT 1\nendif\nEND\n", 100, 10,
                      "100 IF X=1 THEN PRINT 1\n110 END\n"},
        TranslateCase{"DoubleColonContinues", "PRINT 1::\nPRINT 2\n", 100, 10, "100 PRINT 1 ::PRINT 2\n"},
        TranslateCase{"DoubleColonKeepsGluedLabel", "LOOP: PRINT 1\nGOTO LOOP::PRINT 2\nGOTO LOOP :: PRINT 3\n",
                      100, 10, "100 PRINT 1\n110 GOTO LOOP ::PRINT 2\n120 GOTO 100 ::PRINT 3\n"},
        TranslateCase{"BangCommentKept", "PRINT X ! show x\nPRINT Y!raw\n", 100, 10,
                      "100 PRINT X ! show x\n110 PRINT Y!raw\n"},
        TranslateCase{"SlashCommentDropped", "PRINT X // note\nPRINT \"//\"\n", 100, 10,
                      "100 PRINT X\n110 PRINT \"//\"\n"},
        TranslateCase{"CommentOnlyLineIsCode", "! header\nPRINT 1\n", 100, 10, "100 ! header\n110 PRINT 1\n"},
        TranslateCase{"CommentOfContinuedLineMovesToEnd", "IF A THEN ! first\nPRINT 1 ! second\n", 100, 10,
                      "100 IF A THEN PRINT 1 ! first ! second\n"},
        TranslateCase{"RemNeitherCutNorContinued", "REM a ! b // c THEN\nPRINT 1\n", 100, 10,
                      "100 REM a ! b // c THEN\n110 PRINT 1\n"},
        TranslateCase{"TabsBecomeBlanks", "\tPRINT\tX\n", 100, 10, "100 PRINT X\n"},
        TranslateCase{"PendingLabelTakesOverriddenNumber", "A:\nB:\n500 PRINT 1\nGOTO A\nGOTO B\n", 100, 10,
                      "500 PRINT 1\n510 GOTO 500\n520 GOTO 500\n"},
        TranslateCase{"OverrideForward", "PRINT 1\nPRINT 2\n500 PRINT X\nPRINT Y\n", 100, 10,
                      "100 PRINT 1\n110 PRINT 2\n500 PRINT X\n510 PRINT Y\n"},
        TranslateCase{"OverrideBackwardIgnored", "PRINT 1\nPRINT 2\n50 PRINT X\n", 100, 10,
                      "100 PRINT 1\n110 PRINT 2\n120 PRINT X\n"},
        TranslateCase{"ContinuedLineKeepsLeadingDigits", "IF X THEN\n200\nPRINT 1..\n23\n", 100, 10,
                      "100 IF X THEN 200\n110 PRINT 123\n"},
        TranslateCase{"DuplicateLabelKeepsText", "A: PRINT 1\na: PRINT 2\nGOTO A\n", 100, 10,
                      "100 PRINT 1\n110 a: PRINT 2\n120 GOTO 100\n"},
        TranslateCase{"ReservedLabelKeepsText", "PRINT: X=1\n", 100, 10, "100 PRINT: X=1\n"},
        TranslateCase{"StartZeroIncrementTooLarge", "PRINT 1\nPRINT 2\n", 0, 500, "100 PRINT 1\n110 PRINT 2\n"},
        TranslateCase{"StartTooLargeIncrementZero", "PRINT 1\nPRINT 2\n", 32768, 0, "100 PRINT 1\n110 PRINT 2\n"},
        TranslateCase{"LastLineMayUseHighestNumber", "PRINT 1\nPRINT 2\n", 32757, 10,
                      "32757 PRINT 1\n32767 PRINT 2\n"},
        TranslateCase{"UndefinedLabelStaysAWord", "GOTO NOWHERE\n", 100, 10, "100 GOTO NOWHERE\n"},
        TranslateCase{"EmptySource", "", 100, 10, ""}),
    [](const ::testing::TestParamInfo<TranslateCase>& info) { return std::string(info.param.name); });

// Pass one logs each label, its fixup once the next code line has a number, and each code line,
// then prints both tables. Pass two logs the tokens of each line and the line as rewritten.
TEST(TidbitLog, LoopExampleLogsBothPasses) {
  Outcome r = translate("LOOP:\nPRINT \"A\"\nGOTO LOOP\n");
  std::vector<std::string> messages;
  for (const auto& entry : r.log) messages.push_back(entry.second);
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "Pass 1, find all labels and assign line numbers", "Label: [LOOP:] on line: 100",
                          "Needs fixup: [LOOP:]", "Fixup: [LOOP:] = 100", "Code: 100 PRINT \"A\"",
                          "Code: 110 GOTO LOOP", " ", "Labels:", "LOOP: 100", " ", "Program Code:",
                          "100 PRINT \"A\"", "110 GOTO LOOP", " ", "Pass 2, replace labels with line numbers...",
                          "LITERAL: [PRINT]", "STRING: \"A\"", "LITERAL: [\"A\"]", "100 PRINT \"A\"",
                          "LITERAL: [GOTO]", "LABEL: [LOOP] line 100", "110 GOTO 100"}));
}

struct MessageCase {
  std::string source;
  const char* message;
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.message; }

class TidbitMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(TidbitMessageTest, LogsAtLevelTwo) {
  Outcome r = translate(GetParam().source);
  // On failure the source is printed, because the message alone may match several cases.
  EXPECT_TRUE(r.logged(2, GetParam().message)) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    Messages, TidbitMessageTest,
    ::testing::Values(
        MessageCase{"\nPRINT 1", "Skipping blank line, comment, or pseudo token."},
        MessageCase{"PRINT 1\n\nPRINT 2", "Look-ahead skipping blank line, comment, or pseudo token."},
        MessageCase{"IF X=1 THEN\nGOTO 9", "Continuation text: [IF X=1 THEN ]"},
        MessageCase{"IF X=1 THEN\nGOTO 9", "Found line: [IF X=1 THEN GOTO 9]"},
        MessageCase{"PRINT 1\nPRINT 2\n500 PRINT X", "Overriding line number: [120] with [500]."},
        MessageCase{"PRINT 1\nPRINT 2\n50 PRINT X",
                    "Ignoring line number override: [50].  keeping line number: [120]."},
        // The warning names the line the label stands on, not the last line read.
        MessageCase{"A: PRINT 1\nA: PRINT 2\n\n\nEND", "WARNING: Ignoring duplicate label [A:] on line [2]"},
        MessageCase{"\nprint: X=1", "WARNING: Ignoring reserved word label [print:] on line [2]"},
        MessageCase{"REM " + std::string(134, 'X'),
                    "WARNING: Source line [1], BASIC line [100] is too long"}));

// Start 32760 with step 10 puts the second line at 32770, past 32767. Pass one stops, only the
// first line is written, and the fatal message is logged at level 0. A typed number of 40000 ends
// the run the same way.
TEST(TidbitLimits, LineNumberPastMaximumEndsPassOne) {
  Outcome r = translate("PRINT 1\nPRINT 2\nPRINT 3\n", 32760, 10);
  EXPECT_EQ(r.xb, "32760 PRINT 1\n");
  EXPECT_FALSE(r.complete);
  EXPECT_TRUE(r.logged(0, "FATAL ERROR: line number exceeds maximum of 32767"));

  r = translate("PRINT 1\n40000 PRINT 2\n");
  EXPECT_EQ(r.xb, "100 PRINT 1\n");
  EXPECT_FALSE(r.complete);
}

struct OverflowCase {
  const char* name;
  std::string source;
  const char* message;
};

void PrintTo(const OverflowCase& c, std::ostream* os) { *os << c.name; }

class TidbitOverflowTest : public ::testing::TestWithParam<OverflowCase> {};

// Builds count lines, calling line with 1 through count, each line ended by a newline.
std::string repeated(int count, const std::function<std::string(int)>& line) {
  std::string s;
  for (int i = 1; i <= count; ++i) s += line(i) + "\n";
  return s;
}

TEST_P(TidbitOverflowTest, StopsWithErrorAndWritesNothing) {
  // Start and step of 1 keep line numbers far below 32767, so only the table limits can stop these
  // sources, and then nothing is written.
  Outcome r = translate(GetParam().source, 1, 1);
  EXPECT_EQ(r.xb, "");
  EXPECT_FALSE(r.complete);
  EXPECT_TRUE(r.logged(0, GetParam().message));
}

// Each source exceeds one limit by one: 1001 code lines, 101 labels, or 11 labels in a row before
// the END that would give them a number.
INSTANTIATE_TEST_SUITE_P(
    Tables, TidbitOverflowTest,
    ::testing::Values(
        OverflowCase{"CodeTable", repeated(1001, [](int) { return std::string("PRINT 1"); }),
                     "Error: More than 1000 code lines used!"},
        OverflowCase{"LabelTable", repeated(101, [](int i) { return "L" + std::to_string(i) + ": PRINT 1"; }),
                     "Error: More than 100 labels used!"},
        OverflowCase{"PendingLabels", repeated(11, [](int i) { return "L" + std::to_string(i) + ":"; }) + "END",
                     "Error: More than 10 labels without code in a row!"}),
    [](const ::testing::TestParamInfo<OverflowCase>& info) { return std::string(info.param.name); });

// The other side of each limit. Ten labels P1 to P10 wait for the first L line, 90 more labels
// make 100, and 90 plus 910 code lines make exactly 1000 numbered lines.
TEST(TidbitLimits, FullTablesStillTranslate) {
  std::string source = repeated(10, [](int i) { return "P" + std::to_string(i) + ":"; });
  source += repeated(90, [](int i) { return "L" + std::to_string(i) + ": PRINT 1"; });
  source += repeated(910, [](int) { return std::string("GOTO P10"); });
  Outcome r = translate(source, 1, 1);
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(tidbit::labelCount(), 100);
  EXPECT_EQ(std::count(r.xb.begin(), r.xb.end(), '\n'), 1000);
}

// IDXLABEL finds "a:" under the stored "A:" and returns its line, and returns -1 for a name not in
// the table. labelAt counts from 1, and the second run replaces rather than adds to the first
// run's label.
TEST(TidbitLabels, TableComparesInUpperCaseAndRunsStartEmpty) {
  translate("A: PRINT 1\n");
  EXPECT_EQ(tidbit::IDXLABEL("a:"), 100);
  EXPECT_EQ(tidbit::IDXLABEL("B:"), -1);
  Outcome again = translate("A: PRINT 1\n", 200);
  EXPECT_EQ(again.xb, "200 PRINT 1\n");
  EXPECT_EQ(tidbit::labelCount(), 1);
  EXPECT_EQ(tidbit::labelAt(1).LabelName, "A:");
  EXPECT_EQ(tidbit::labelAt(1).LabelLine, 200);
}

TEST(TidbitLabels, Getlabel) {
  // The expected results show which inputs count as labels. A leading name of letters, digits and
  // underscores ending in one colon is a label. "::", a "$", a blank inside the name, no colon, or
  // an empty name give an empty string.
  const std::pair<const char*, const char*> cases[] = {
      {"LOOP: PRINT", "LOOP:"}, {"My_Label1:X=1", "My_Label1:"}, {"LOOP:", "LOOP:"},
      {"A::B", ""},             {"X$: PRINT", ""},                {"IF A:B", ""},
      {"PRINT", ""},            {": PRINT", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(tidbit::Getlabel(in), out) << in;
}

TEST(TidbitExport, WritesFileAndReportsUnreadableSource) {
  namespace fs = std::filesystem;
  // The process id in the folder name keeps concurrent runs of this test from sharing files.
  const fs::path dir = fs::temp_directory_path() / ("tidbit_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string src = (dir / "prog.tb").string();
  const std::string xb = (dir / "prog.xb").string();
  // The source uses CR LF line ends while the expected output has plain LF, so EXPORTXB drops the
  // carriage returns.
  ASSERT_TRUE(fileutil::writeFile(src, "LOOP: PRINT 1\r\nGOTO LOOP\r\n"));
  // A null log callback is accepted, and 0 is returned on success.
  EXPECT_EQ(tidbit::EXPORTXB(src, xb, 100, 10, nullptr, "Any Options"), 0);
  EXPECT_EQ(fileutil::readFile(xb).value_or("?"), "100 PRINT 1\n110 GOTO 100\n");
  // A source that cannot be read throws std::runtime_error instead of returning a status.
  EXPECT_THROW(tidbit::EXPORTXB((dir / "missing.tb").string(), xb, 100, 10, nullptr), std::runtime_error);
  fs::remove_all(dir);
}

}  // namespace
