/*
 * Tests how tidbit::parse rewrites one statement. Each case clears the label table and the log
 * callback, registers LOOP: at 100 and done: at 200, and checks that only whole words in statement
 * position become line numbers. Strings, parenthesised expressions, text after "!" and a label
 * glued to "::" stay as written. A second test installs a log callback and checks that parse names
 * each token kind it meets at level 2.
 */
#include <gtest/gtest.h>

#include "tidbit/tidbit.h"

namespace {

struct ParseCase {
  const char* in;
  const char* out;
};

// Parameter values appear in the registered test names.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.in; }

class TidbitParseTest : public ::testing::TestWithParam<ParseCase> {
 protected:
  // Runs before every case, so each sees the same two labels and no callback left by another test.
  // Labels are stored with their colon, while the statements name them without it and in either
  // case, as "goto loop" and "DONE" show.
  void SetUp() override {
    tidbit::setLog(nullptr);
    tidbit::clearLabels();
    tidbit::ADDLABEL("LOOP:", 100);
    tidbit::ADDLABEL("done:", 200);
  }
};

TEST_P(TidbitParseTest, ReplacesLabelsOnlyAsWholeWords) {
  EXPECT_EQ(tidbit::parse(GetParam().in, 10), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, TidbitParseTest,
    ::testing::Values(ParseCase{"GOTO LOOP", "GOTO 100"},                       //
                      ParseCase{"goto   loop", "goto 100"},                     // blanks collapse, case ignored
                      ParseCase{"ON X GOSUB LOOP,DONE,9", "ON X GOSUB 100,200,9"},
                      ParseCase{"PRINT \"LOOP\"", "PRINT \"LOOP\""},            // strings untouched
                      ParseCase{"PRINT \"A\"\"LOOP\",LOOP", "PRINT \"A\"\"LOOP\",100"},
                      ParseCase{"A(LOOP) = LOOP", "A(LOOP) = 100"},             // expressions untouched
                      ParseCase{"X=F(\"(\",(LOOP))+1", "X=F(\"(\",(LOOP))+1"},  // nesting and quotes
                      ParseCase{"GOTO LOOP ! GOTO LOOP", "GOTO 100 ! GOTO LOOP"},
                      ParseCase{"IF X THEN PRINT ENDIF", "IF X THEN PRINT"},
                      ParseCase{"IF X THEN ENDIF,GOTO LOOP", "IF X THEN GOTO 100"},
                      ParseCase{"GOTO LOOP::PRINT", "GOTO LOOP ::PRINT"},       // copied before "::"
                      ParseCase{"GOTO LOOP :: PRINT", "GOTO 100 ::PRINT"},
                      ParseCase{"::PRINT", "::PRINT"},
                      ParseCase{"LOOPS=LOOP", "LOOPS=LOOP"},                    // no part words
                      ParseCase{"PRINT \"ABC", "PRINT \"ABC"},                  // unterminated string kept
                      ParseCase{"X=(1+LOOP", "X=(1+LOOP"},                      // unbalanced "(" kept
                      ParseCase{"", ""}));

// The expected order shows how parse splits a line: a quoted string is logged as STRING and again
// inside the EXPRESSION that runs up to the next blank, and the blank before "::" yields an empty
// LITERAL.
TEST(TidbitParseLog, NamesEveryTokenKind) {
  std::vector<std::string> log;
  tidbit::setLog([&](int32_t level, const std::string& m) {
    EXPECT_EQ(level, 2);
    log.push_back(m);
  });
  tidbit::clearLabels();
  tidbit::ADDLABEL("L:", 300);
  EXPECT_EQ(tidbit::parse("PRINT \"A\";A(1) :: GOTO L", 10), "PRINT \"A\";A(1) ::GOTO 300");
  EXPECT_EQ(log, (std::vector<std::string>{"LITERAL: [PRINT]", "STRING: \"A\"", "EXPRESSION: \"A\";A(1)",
                                           "LITERAL: []", "LITERAL: [::]", "LITERAL: [GOTO]",
                                           "LABEL: [L] line 300"}));
  // The callback captures the local vector by reference, so it is removed before the vector goes
  // out of scope.
  tidbit::setLog(nullptr);
}

}  // namespace
