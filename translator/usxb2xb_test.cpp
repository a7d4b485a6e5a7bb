/*
 * Runs end-to-end tests of the SXB-to-XB translator through the TranslatorTest fixture: source
 * text goes into translate(), and the written XB lines and the log entries are checked by level.
 * The cases cover BEGIN blocks and CASE rewritten into GOSUB blocks, REPEAT and WHILE loops,
 * continuation lines, labels and line numbering, constants and set tests, DATA items, limits and
 * error reporting. A few tests call SXBTOXB directly to check IoError on bad paths. With the
 * default parameters the expectations number from 100 by 10, the GOSUB block from 20000 and the
 * SUB section from 30000. Level 0 messages are errors and level 1 messages are warnings.
 */
#include "translator/usxb2xb.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/ulog.h"
#include "translator/translate_fixture.h"

using Lines = std::vector<std::string>;

// The BEGIN block moves to 20000 and gains a RETURN, the SUB section starts at 30000, and the END
// at 130 keeps the main program from running on into the block.
TEST_F(TranslatorTest, NumbersProgramBlockAndSubSection) {
  auto t = translate(
      "PRINT \"A\"\n"
      "IF X=1 THEN BEGIN\n"
      "  PRINT \"B\"\n"
      "  PRINT \"C\"\n"
      "END\n"
      "CALL FOO\n"
      "SUB FOO\n"
      "PRINT \"D\"\n"
      "SUBEND\n");
  EXPECT_EQ(t.xb, (Lines{"100 PRINT \"A\"", "110 IF X=1 THEN GOSUB 20000", "120 CALL FOO", "130 END",
                         "20000 PRINT \"B\"", "20010 PRINT \"C\"", "20020 RETURN", "30000 SUB FOO",
                         "30010 PRINT \"D\"", "30020 SUBEND"}));
  EXPECT_EQ(t.count(0), 0);
}

// END ELSE keeps its statement on the IF line, and END ELSE BEGIN becomes a second GOSUB to the
// block after the first one (20040, after 20020–20030). A BEGIN ... END written on one line is
// inlined with no block.
TEST_F(TranslatorTest, BlockWithEndElseStatementAndEndElseBegin) {
  auto t = translate(
      "IF X THEN BEGIN\nPRINT 1\nEND ELSE PRINT 2\n"
      "IF Y THEN BEGIN\nPRINT 3\nEND ELSE BEGIN\nPRINT 4\nEND\n"
      "IF Z THEN BEGIN PRINT 5 END\n"
      "END\n");
  EXPECT_EQ(t.xb,
            (Lines{"100 IF X THEN GOSUB 20000 ELSE PRINT 2", "110 IF Y THEN GOSUB 20020 ELSE GOSUB 20040",
                   "120 IF Z THEN PRINT 5", "130 END", "20000 PRINT 1", "20010 RETURN", "20020 PRINT 3",
                   "20030 RETURN", "20040 PRINT 4", "20050 RETURN"}));
}

// A true comparison counts as -1, so the ON index 1-(K=1)-2*(K=2 OR K=3) is 2 for K=1 (giving
// 20000), 3 for K=2 or 3 (giving 20010) and 1 otherwise (giving the ELSE block at 20030). The
// label SEL resolves to the CASE line, 100.
TEST_F(TranslatorTest, CaseWithValuesBlockAndElse) {
  auto t = translate(
      "SEL: CASE K OF\n1: PRINT 1\n2,3: BEGIN\nPRINT 2\nEND\nELSE PRINT 3\nENDCASE\n"
      "GOTO SEL\n");
  EXPECT_EQ(t.xb,
            (Lines{"100 ON 1-(K=1)-2*(K=2 OR K=3) GOSUB 20030, 20000, 20010", "110 GOTO 100", "120 END",
                   "20000 PRINT 1:: RETURN", "20010 PRINT 2", "20020 RETURN", "20030 PRINT 3:: RETURN"}));
  EXPECT_TRUE(t.logged(4, "CASE found. Variable: K"));
}

// Without ELSE the index starts at 0 instead of 1, and a one-statement branch gets ":: RETURN" on
// its own line.
TEST_F(TranslatorTest, CaseWithoutElse) {
  auto t = translate("CASE A$ OF\n\"Y\": PRINT 1\n\"N\",\"Q\": STOP\nENDCASE\n");
  EXPECT_EQ(t.xb, (Lines{"100 ON -(A$=\"Y\")-2*(A$=\"N\" OR A$=\"Q\") GOSUB 20000, 20010", "110 END",
                         "20000 PRINT 1:: RETURN", "20010 STOP:: RETURN"}));
}

// A branch ending in a remark would take the RETURN into it and run on into
// the next branch: the RETURN gets its own line.
TEST_F(TranslatorTest, CaseBranchWithARemarkReturnsOnItsOwnLine) {
  // The "!" remark and the "::REM" remark both push the RETURN onto its own line, while the ELSE
  // branch keeps it inline.
  auto t = translate("CASE K OF\n1: PRINT 1 ! one\n2: PRINT 2::REM two\nELSE PRINT 3\nENDCASE\n");
  EXPECT_EQ(t.xb, (Lines{"100 ON 1-(K=1)-2*(K=2) GOSUB 20040, 20000, 20020", "110 END", "20000 PRINT 1 ! one",
                         "20010 RETURN", "20020 PRINT 2::REM two", "20030 RETURN", "20040 PRINT 3:: RETURN"}));

  // The same for a comment, an IF without blanks, an open string and DATA;
  // a name that holds REM or IF keeps the RETURN on its line.
  const struct {
    std::string branch;
    Lines block;
  } cases[] = {
      {"PRINT 1 // one", {"20000 PRINT 1", "20010 RETURN"}},
      {"IF(X>1)THEN PRINT 1", {"20000 IF(X>1)THEN PRINT 1", "20010 RETURN"}},
      {"PRINT \"A", {"20000 PRINT \"A", "20010 RETURN"}},
      {"DATA 1,2", {"20000 DATA 1,2", "20010 RETURN"}},
      {"PREMIUM=1", {"20000 PREMIUM=1:: RETURN"}},
      {"GIFT=\"IF\"", {"20000 GIFT=\"IF\":: RETURN"}},
  };
  // Each branch is translated alone; xb[0] is the ON line and xb[1] the END, so the block starts
  // at index 2.
  for (const auto& c : cases) {
    const Translation one = translate("CASE K OF\n1: " + c.branch + "\nENDCASE\n");
    const Lines block(one.xb.begin() + 2, one.xb.end());
    EXPECT_EQ(block, c.block) << c.branch;
  }
}

// Both structures are errors in the SUB section; their collected lines then arrive after the SUB
// section has opened, which explains the two warnings.
TEST_F(TranslatorTest, CaseAndBeginInSubSectionAreErrors) {
  auto t = translate("SUB S\nCASE K OF\n1: PRINT\nENDCASE\nIF X THEN BEGIN\nPRINT\nEND\nSUBEND\n");
  EXPECT_TRUE(t.logged(0, "ERROR: CASE not allowed in SUB-Routine: <CASE K OF >"));
  EXPECT_TRUE(t.logged(0, "ERROR: BEGIN/END not allowed in SUB-Routine: <IF X THEN BEGIN >"));
  // The collected block lines reach the end of the source with the SUB
  // section already open: no second GOSUB block or SUB base is placed.
  EXPECT_TRUE(t.logged(1, "WARNING: Second GOSUB Block after SUB not allowed."));
  EXPECT_TRUE(t.logged(1, "WARNING: Second SUB Block not allowed."));
}

TEST_F(TranslatorTest, SetTestsConstantsAndDebugLines) {
  auto t = translate(
      "CONST MAXX=31\n"
      "PRINT MAXX;MAXX2\n"
      "IF K IN[1,2] THEN 100\n"
      "IF K NOT IN[1,2] THEN 100\n"
      "IF A IN[1] AND B IN[2,3] THEN 100\n"
      "# PRINT \"DEBUG\"\n");
  EXPECT_EQ(t.xb, (Lines{"100 PRINT 31;MAXX2", "110 IF K=1 OR K=2 THEN 100", "120 IF K<>1 AND K<>2 THEN 100",
                         "130 IF A=1 AND B=2 OR B=3 THEN 100", "140 PRINT \"DEBUG\""}));
  // With empty options the "#" line is dropped entirely and takes no number, so PRINT Y gets 100.
  Params noDebug;
  noDebug.options = "";
  auto t2 = translate("# PRINT X\nPRINT Y\n", noDebug);
  EXPECT_EQ(t2.xb, (Lines{"100 PRINT Y"}));
}

// The items of a DATA statement are data: no word in them, quoted or not,
// opens or closes a block, a CASE or a loop, defines a constant or is a set
// test, with or without a label in front.
TEST_F(TranslatorTest, WordsInDataStatementsAreData) {
  // In each source below, a keyword appears only as a DATA item, and each translation must log no
  // error. A label in front of DATA still names the line (RESTORE L gives 100), and constant C is
  // replaced only outside DATA.
  const struct {
    std::string source;
    Lines xb;
  } cases[] = {
      {"DATA 1, BEGIN\nREAD A$,B$\nPRINT A$;B$\n",
       {"100 DATA 1, BEGIN", "110 READ A$,B$", "120 PRINT A$;B$"}},
      {"IF X THEN BEGIN\nDATA 1, END\nPRINT 2\nEND\nPRINT 3\n",
       {"100 IF X THEN GOSUB 20000", "110 PRINT 3", "120 END", "20000 DATA 1, END", "20010 PRINT 2",
        "20020 RETURN"}},
      {"DATA 7, CASE\nREAD A\n", {"100 DATA 7, CASE", "110 READ A"}},
      {"DATA 1, ENDCASE\n", {"100 DATA 1, ENDCASE"}},
      {"data \"case\" x of,end else print\n", {"100 data \"case\" x of,end else print"}},
      {"L: DATA 1,BEGIN\nRESTORE L\n", {"100 DATA 1,BEGIN", "110 RESTORE 100"}},
      {"CONST C=5\nL: DATA C\nDATA C\nREAD X::PRINT C\n", {"100 DATA C", "110 DATA C", "120 READ X::PRINT 5"}},
      {"DATA REPEAT,UNTIL X,WHILE,WEND,ENDWHILE,SUB S,SUBEND,CONST C=1,K IN[1,2]\nPRINT C\n",
       {"100 DATA REPEAT,UNTIL X,WHILE,WEND,ENDWHILE,SUB S,SUBEND,CONST C=1,K IN[1,2]", "110 PRINT C"}},
      {"DATA IF,THEN\nL: DATA 1,ELSE\nREAD A$,B$\n",
       {"100 DATA IF,THEN", "110 DATA 1,ELSE", "120 READ A$,B$"}},
      {"CASE K OF\n1: BEGIN\nDATA END,ENDCASE\nEND\nENDCASE\n",
       {"100 ON -(K=1) GOSUB 20000", "110 END", "20000 DATA END,ENDCASE", "20010 RETURN"}},
  };
  // The level-0 count shows that no keyword inside DATA opened a structure that was then left
  // unclosed.
  for (const auto& c : cases) {
    const Translation t = translate(c.source);
    EXPECT_EQ(t.xb, c.xb) << c.source;
    EXPECT_EQ(t.count(0), 0) << c.source;
  }
}

// The statement after END ELSE joins the IF line: a set test in it is
// expanded like one anywhere else.
TEST_F(TranslatorTest, SetTestAfterEndElseIsExpanded) {
  // The set test after END ELSE expands on the joined IF line just as it would at the start of a
  // line.
  const Translation t = translate("IF X THEN BEGIN\nPRINT 1\nEND ELSE IF K IN[1,2] THEN PRINT 2\n");
  EXPECT_EQ(t.xb, (Lines{"100 IF X THEN GOSUB 20000 ELSE IF K=1 OR K=2 THEN PRINT 2", "110 END",
                         "20000 PRINT 1", "20010 RETURN"}));
  EXPECT_EQ(t.count(0), 0);
}

// After the error the line is written unchanged, still holding the incomplete set test.
TEST_F(TranslatorTest, SetTestWithoutClosingBracketIsAnError) {
  auto t = translate("IF K IN[1,2 THEN 100\n");
  EXPECT_TRUE(t.logged(0, "ERROR: Missing ] in set test: <IF K IN[1,2 THEN 100 >"));
  EXPECT_EQ(t.xb, (Lines{"100 IF K IN[1,2 THEN 100"}));
}

// REPEAT produces no line, and UNTIL becomes IF NOT (cond) THEN followed by the first body line.
// WHILE becomes a GOTO to the test at the loop's end (120 GOTO 140), and the test jumps back to
// the body (130). An empty REPEAT makes UNTIL jump to itself (150).
TEST_F(TranslatorTest, RepeatAndWhileLoops) {
  auto t =
      translate("REPEAT\nX=X+1\nUNTIL X=5\nWHILE Y<3\nY=Y+1\nENDWHILE\nREPEAT\nUNTIL X=1 :: PRINT \"A\"\n");
  EXPECT_EQ(t.xb, (Lines{"100 X=X+1", "110 IF NOT (X=5) THEN 100", "120 GOTO 140", "130 Y=Y+1",
                         "140 IF Y<3 THEN 130", "150 IF NOT (X=1) THEN 150", "160 PRINT \"A\""}));
}

// What follows a loop statement after "::" runs where the source puts it: in
// the loop after REPEAT and WHILE, after the loop after UNTIL, ENDWHILE and
// WEND. Left on the loop's own line it would be dropped or never reached; a
// remark left inside a condition would swallow the jump.
TEST_F(TranslatorTest, StatementsAfterALoopStatementKeepTheirPlace) {
  // Each case puts statements after "::" and checks that they land inside or after the generated
  // loop lines. "::" inside a string or after a "!" remark does not split, a "//" comment is
  // removed with what follows it, and WHILE1=2 is an assignment.
  struct Case {
    std::string source;
    Lines xb;
  } cases[] = {
      {"REPEAT :: X=X+1\nUNTIL X>5 :: PRINT \"DONE\"\n",
       {"100 X=X+1", "110 IF NOT (X>5) THEN 100", "120 PRINT \"DONE\""}},
      {"WHILE Y<3 :: PRINT \"W\"\nY=Y+1\nENDWHILE :: PRINT \"AFTER\" :: END\n",
       {"100 GOTO 130", "110 PRINT \"W\"", "120 Y=Y+1", "130 IF Y<3 THEN 110", "140 PRINT \"AFTER\" :: END"}},
      {"REPEAT\nWHILE Y<3 :: X=1\nWEND :: UNTIL X :: PRINT 2\n",
       {"100 GOTO 120", "110 X=1", "120 IF Y<3 THEN 110", "130 IF NOT (X) THEN 100", "140 PRINT 2"}},
      {"REPEAT\nL: UNTIL S$=\"A::B\"\n", {"100 IF NOT (S$=\"A::B\") THEN 100"}},
      {"WHILE1=2 :: PRINT 5\n", {"100 WHILE1=2 :: PRINT 5"}},  // a name, no loop
      // A "!" remark ends the generated line; a "::" after it is part of it.
      {"WHILE X<5 ! count\nX=X+1\nENDWHILE ! done\n",
       {"100 GOTO 120 ! count", "110 X=X+1", "120 IF X<5 THEN 110 ! done"}},
      {"REPEAT\nUNTIL Y>5 ! enough :: PRINT\n", {"100 IF NOT (Y>5) THEN 100 ! enough :: PRINT"}},
      {"REPEAT\nUNTIL Y>5 // enough :: PRINT\n", {"100 IF NOT (Y>5) THEN 100"}},
      {"WHILE A$=\"!\" :: PRINT 1\nWEND\n", {"100 GOTO 120", "110 PRINT 1", "120 IF A$=\"!\" THEN 110"}},
  };
  // The loop also requires no level-0 message, so no split may leave a loop unbalanced.
  for (const Case& c : cases) {
    const Translation t = translate(c.source);
    EXPECT_EQ(t.xb, c.xb) << c.source;
    EXPECT_EQ(t.count(0), 0) << c.source;
  }
}

TEST_F(TranslatorTest, LoopErrors) {
  // REPEAT loops are rewritten before WHILE loops, so a REPEAT left open is
  // what a later ENDWHILE finds on the stack.
  // A long WHILE condition is kept whole.
  auto t = translate("WHILE " + std::string(65, 'A') + "\nX=1\nWEND\nUNTIL X\nREPEAT\nENDWHILE\n");
  // The 65-character condition survives whole in the WEND test, which jumps back to 110.
  EXPECT_EQ(t.xb[2], "120 IF " + std::string(65, 'A') + " THEN 110");
  EXPECT_EQ(t.count(1), 1);
  EXPECT_TRUE(t.logged(1, "ERROR: REPEAT/WHILE nesting error."));
  EXPECT_TRUE(t.logged(0, "ERROR: UNTIL without REPEAT in line 4: <UNTIL X>"));
  EXPECT_TRUE(t.logged(0, "ERROR in Nesting: UNTIL expected in line 6"));
  // The ENDWHILE that closed the REPEAT jumps to a WHILE label nobody
  // defined; that belongs to the nesting error.
  EXPECT_EQ(t.count(0), 2);
}

// A line ending "::", a bare IF ... THEN, and a trailing ".." each join the next line; ".." leaves
// two blanks. Empty lines are skipped, and a "//" comment ends the joining and is removed, leaving
// "D=4::".
TEST_F(TranslatorTest, ContinuationLines) {
  auto t = translate("A=1::\nB=2\nIF X THEN\nPRINT 1\nPRINT ..\n\"A\"\n\n\nC=3\nD=4:: // note\nE=5\n");
  EXPECT_EQ(t.xb, (Lines{"100 A=1:: B=2", "110 IF X THEN PRINT 1", "120 PRINT  \"A\"", "130 C=3",
                         "140 D=4::", "150 E=5"}));
  // A remark in a joined line ends the joining, even when it ends in "::".
  t = translate("A=1::\nB=2 ! x ::\nC=3\n");
  EXPECT_EQ(t.xb, (Lines{"100 A=1:: B=2 ! x ::", "110 C=3"}));
}

// "LOOP:" alone labels the next line, and "500 PRINT X" restarts numbering so GOTO gets 510. A
// bare "20000" numbers the next line, and "300 PRINT" comes below the expected 20010, so it is
// logged but still written as 300.
TEST_F(TranslatorTest, ExplicitNumbersAndLabels) {
  auto t = translate("PRINT 1\nLOOP:\n500 PRINT X\nGOTO LOOP\n20000\nA::B=1\n300 PRINT\n");
  EXPECT_EQ(t.xb, (Lines{"100 PRINT 1", "500 PRINT X", "510 GOTO 500", "20000 A::B=1", "300 PRINT"}));
  EXPECT_TRUE(t.logged(0, "ERROR in line-numbering! 20010 larger than 300"));
}

// LOOP is not replaced inside LOOPS or inside the quoted "LOOP", the forward label END1 resolves
// to 140, and the numeric label 123 refers to its own line, 150.
TEST_F(TranslatorTest, LabelsReplaceWholeReferencesOnly) {
  auto t = translate(
      "LOOP: PRINT LOOPS\nGOTO LOOP\nGOTO LOOP::PRINT\nON X GOTO LOOP,END1\nEND1: PRINT \"LOOP\"\n"
      "123: GOTO 123\n");
  EXPECT_EQ(t.xb, (Lines{"100 PRINT LOOPS", "110 GOTO 100", "120 GOTO 100::PRINT", "130 ON X GOTO 100,140",
                         "140 PRINT \"LOOP\"", "150 GOTO 150"}));
}

// A label at the end of the source has no following line, so it is warned about and produces
// nothing.
TEST_F(TranslatorTest, LabelWithoutLineIsReported) {
  auto t = translate("PRINT\nEXIT:\n");
  EXPECT_EQ(t.xb, (Lines{"100 PRINT"}));
  EXPECT_TRUE(t.logged(1, "Warning: Label EXIT has no line to stand for."));
}

// Only four warnings are counted, so the trailing semicolons in PRINT "A"; and DATA 1; raise none.
TEST_F(TranslatorTest, ChecksCommonXbMistakes) {
  auto t = translate("A=1::::B=2\nX=1;\nCALL CHAR(65,\"ff00\")\nPRINT \"A\";\nDATA 1;\nY=2::\n");
  EXPECT_TRUE(t.logged(1, "Warning: Double-Double-Colon: A=1::::B=2 "));
  EXPECT_TRUE(t.logged(1, "Warning: Trailing semicolon found: X=1; "));
  EXPECT_TRUE(t.logged(1, "Warning: Trailing double-colon found: Y=2:: "));
  EXPECT_TRUE(t.logged(1, "Warning: Lower-Case used in CALL CHAR: CALL CHAR(65,\"ff00\") "));
  EXPECT_EQ(t.count(1), 4);
}

// The position is 1-based: 'PRINT "' is 7 characters, so the byte after it is Pos.8.
TEST_F(TranslatorTest, NonAsciiCharactersAreErrors) {
  auto t = translate("PRINT \"\xe4\"\n");
  EXPECT_TRUE(t.logged(0, "ERROR: Unrecognized character in Pos.8 <PRINT \"\xe4\" >"));
}

// When a GOSUB block exists, the library SUB goes to the SUB base at 30000. In the plain program
// it follows the main program directly at 120, with no END placed before it.
TEST_F(TranslatorTest, GosubBlockWithoutSubStartsLibrarySubsAtSubBase) {
  write("user.xblib", "// helpers\nSUB HELLO\nPRINT \"HI\"\nSUBEND\n");
  Params p;
  p.userLib = path("user.xblib");
  auto t = translate("IF X THEN BEGIN\nCALL HELLO\nEND\n", p);
  EXPECT_EQ(t.xb, (Lines{"100 IF X THEN GOSUB 20000", "110 END", "20000 CALL HELLO", "20010 RETURN",
                         "30000 SUB HELLO", "30010 PRINT \"HI\"", "30020 SUBEND"}));
  auto plain = translate("CALL HELLO\nPRINT\n", p);
  EXPECT_EQ(plain.xb,
            (Lines{"100 CALL HELLO", "110 PRINT", "120 SUB HELLO", "130 PRINT \"HI\"", "140 SUBEND"}));
}

// Empty input is logged as an error and yields no XB lines, yet prog.xb is still created.
TEST_F(TranslatorTest, EmptySourceIsAnError) {
  auto t = translate("");
  EXPECT_TRUE(t.logged(0, "Error reading SXB input file"));
  EXPECT_TRUE(t.xb.empty());
  EXPECT_TRUE(fileutil::fileExists(path("prog.xb")));
}

// A missing source and a target in a missing folder both throw IoError instead of being logged.
TEST_F(TranslatorTest, MissingSourceOrUnwritableTargetRaises) {
  auto noLog = [](int32_t, const std::string&) {};
  EXPECT_THROW(usxb2xb::SXBTOXB(path("none.sxb"), path("x.xb"), 100, 10, 20000, 30000, noLog, "", "", ""),
               usxb2xb::IoError);
  write("a.sxb", "PRINT\n");
  EXPECT_THROW(
      usxb2xb::SXBTOXB(path("a.sxb"), path("no/such/dir/x.xb"), 100, 10, 20000, 30000, noLog, "", "", ""),
      usxb2xb::IoError);
}

// The TI's own limit is the only one: lines numbered up to 32767. Programs
// far larger than the tables once held, loops nested deeper and more labels
// translate; one XB line more than the TI numbers stops the translation.
TEST_F(TranslatorTest, OnlyTheTisLineNumbersLimitAProgram) {
  // Builds n copies of the same line.
  auto repeated = [](int n, const std::string& line) {
    std::string s;
    for (int i = 0; i < n; ++i) s += line;
    return s;
  };
  // Builds n lines whose prefix is followed by the index 0..n-1.
  auto numbered = [](int n, const std::string& prefix, const std::string& suffix) {
    std::string s;
    for (int i = 0; i < n; ++i) s += prefix + std::to_string(i) + suffix;
    return s;
  };
  // With 2100 lines numbered from 100 by 10, the last line is 100+2099*10 = 21090.
  const auto lines = translate(repeated(2100, "PRINT\n"));
  ASSERT_EQ(lines.xb.size(), 2100u);
  EXPECT_EQ(lines.xb.back(), "21090 PRINT");

  // Forty nested REPEATs produce no lines, giving 40 body lines and 40 UNTILs = 80 lines, the last
  // at 100+79*10 = 890. The outermost UNTIL jumps to the first body line, 100.
  const auto loops = translate(repeated(40, "REPEAT\nX=X+1\n") + repeated(40, "UNTIL X\n"));
  ASSERT_EQ(loops.xb.size(), 80u);
  EXPECT_EQ(loops.xb.back(), "890 IF NOT (X) THEN 100");

  // L299 is the 300th line, at 100+299*10 = 3090, and the GOTO follows at 3100.
  const auto labels = translate(numbered(300, "L", ": PRINT\n") + "GOTO L299\n");
  ASSERT_EQ(labels.xb.size(), 301u);
  EXPECT_EQ(labels.xb.back(), "3100 GOTO 3090");

  // Blocks and the loop labels they generate count as labels too.
  const auto blocks =
      translate(repeated(600, "IF X THEN BEGIN\nWHILE Y\nY=Y-1\nWEND\nEND\n"), {1, 1, 10000, 0});
  EXPECT_EQ(blocks.xb.back(), "12399 RETURN");
  for (const auto* t : {&lines, &loops, &labels, &blocks}) EXPECT_EQ(t->count(0) + t->count(1), 0);

  // Comments, constants and bare REPEATs produce no line and take no number.
  const auto full =
      translate("// start\nCONST A=1\nREPEAT\n" + repeated(32766, "PRINT\n") + "UNTIL A\n", {1, 1, 0, 0});
  ASSERT_EQ(full.xb.size(), 32767u);
  EXPECT_EQ(full.xb.back(), "32767 IF NOT (1) THEN 1");
  EXPECT_EQ(full.count(0), 0);

  // prog.xb is removed first, so an empty result shows that the stopped translation wrote nothing.
  std::filesystem::remove(path("prog.xb"));
  // 32768 lines numbered from 1 by 1 need the number 32768, one more than allowed.
  const auto tooMany = translate(repeated(32768, "PRINT\n"), {1, 1, 0, 0});
  EXPECT_TRUE(tooMany.logged(0, "ERROR: Program too large (max 32767 lines)."));
  EXPECT_EQ(tooMany.count(0), 1);
  EXPECT_TRUE(tooMany.xb.empty());
}

// Only the absence of a crash is checked for the byte soup, the 10000-character line, 100000 lines
// and 100000 joined "::" lines.
TEST_F(TranslatorTest, HostileInputNeverCrashes) {
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37) & 0xFF);
  std::string longLine = "PRINT \"" + std::string(10000, 'X') + "\"\n";
  std::string manyLines;
  for (int i = 0; i < 100000; ++i) manyLines += "X=1\n";
  std::string endless;
  for (int i = 0; i < 100000; ++i) endless += "A=1::\n";
  for (const std::string* input : {&binary, &longLine, &manyLines, &endless}) {
    auto t = translate(*input);
    (void)t;
  }
  // The long line is written whole: "100 " adds 4 characters and the newline is dropped.
  auto t = translate(longLine);
  ASSERT_EQ(t.xb.size(), 1u);
  EXPECT_EQ(t.xb[0].size(), 4u + longLine.size() - 1);
}

// Programs whose every jump must land: labels that share a line, loops in
// loops, CASE branches with IF, runs of empty lines.
TEST_F(TranslatorTest, ProgramsTranslateIntoRunnableXb) {
  // Each case must produce the exact lines with no error at any level. The WHILE test at 140 jumps
  // to 110, where the WHILE body and the REPEAT both begin.
  struct Case {
    std::string name, source;
    Lines xb;
  } cases[] = {
      {"REPEAT first in a WHILE body",
       "WHILE X<5\nREPEAT\nY=Y+1\nUNTIL Y>3\nX=X+1\nWEND\n",
       {"100 GOTO 140", "110 Y=Y+1", "120 IF NOT (Y>3) THEN 110", "130 X=X+1", "140 IF X<5 THEN 110"}},
      {"empty WHILE body", "WHILE X\nWEND\n", {"100 GOTO 110", "110 IF X THEN 110"}},
      {"user label on REPEAT",
       "C: REPEAT\nX=X+1\nUNTIL X>2\nGOTO C\n",
       {"100 X=X+1", "110 IF NOT (X>2) THEN 100", "120 GOTO 100"}},
      {"two plain labels",
       "A:\nB:\nPRINT 1\nGOTO A\nGOTO B\n",
       {"100 PRINT 1", "110 GOTO 100", "120 GOTO 100"}},
      {"labels on the ENDWHILE and after the WHILE",
       "WHILE X\nTOP: X=X-1\nBOTTOM: WEND\nGOTO TOP\nGOTO BOTTOM\n",
       {"100 GOTO 120", "110 X=X-1", "120 IF X THEN 110", "130 GOTO 110", "140 GOTO 120"}},
      {"three loops sharing one line",
       "REPEAT\nREPEAT\nWHILE A\nX=1\nWEND\nUNTIL B\nUNTIL C\n",
       {"100 GOTO 120", "110 X=1", "120 IF A THEN 110", "130 IF NOT (B) THEN 100",
        "140 IF NOT (C) THEN 100"}},
      {"CASE branch with IF returns on its own line",
       "CASE K OF\n1: IF X THEN Y=1\n2: PRINT\nELSE IF Z THEN 9\nENDCASE\n9: END\n",
       {"100 ON 1-(K=1)-2*(K=2) GOSUB 20030, 20000, 20020", "110 END", "20000 IF X THEN Y=1", "20010 RETURN",
        "20020 PRINT:: RETURN", "20030 IF Z THEN 110", "20040 RETURN"}},
      {"runs of empty lines cost no line",
       std::string(4100, '\n') + "PRINT 1\n\n\nPRINT 2\nIF X THEN\n\n\nPRINT 3\n",
       {"100 PRINT 1", "110 PRINT 2", "120 IF X THEN PRINT 3"}},
      {"jumps inside a block and out of it",
       "IF X THEN BEGIN\nIN: PRINT\nGOTO IN\nGOTO OUT\nEND\nOUT: END\n",
       {"100 IF X THEN GOSUB 20000", "110 END", "20000 PRINT", "20010 GOTO 20000", "20020 GOTO 110",
        "20030 RETURN"}},
      {"nested block calls a label of its enclosing block",
       "IF X THEN BEGIN\nA: PRINT\nIF Y THEN BEGIN\nGOSUB A\nEND\nEND\nGOSUB A\n",
       {"100 IF X THEN GOSUB 20000", "110 GOSUB 20000", "120 END", "20000 PRINT",
        "20010 IF Y THEN GOSUB 20030", "20020 RETURN", "20030 GOSUB 20000", "20040 RETURN"}},
  };
  // A message counts as an error at level 0, or at any level when its text starts like an error.
  for (const Case& c : cases) {
    auto t = translate(c.source);
    EXPECT_EQ(t.xb, c.xb) << c.name;
    int errors = 0;
    for (const auto& l : t.log) errors += l.level == 0 || ulog::isErrorMessage(l.text);
    EXPECT_EQ(errors, 0) << c.name;
  }
}

// Programs that cannot run as written: each gives exactly one error line.
TEST_F(TranslatorTest, ProgramsThatCannotRunAreErrors) {
  // Each source has one fault that must yield exactly one error. The first-opened unclosed
  // structure is named, a label jump into a sibling block or up into an enclosing block is
  // refused, and crossing loops are named with both lines.
  struct Case {
    std::string source, error;
  } cases[] = {
      {"IF X THEN BEGIN\nPRINT\n", "ERROR: BEGIN without END, opened in line 1."},
      {"PRINT\nIF X THEN BEGIN\nPRINT\nSUB S\nSUBEND\n", "ERROR: BEGIN without END, opened in line 2."},
      {"PRINT\nCASE K OF\n1: PRINT\n2: PRINT\n", "ERROR: CASE without ENDCASE, opened in line 2."},
      {"IF X THEN BEGIN\nCASE K OF\n1: PRINT\nEND\nPRINT\n",
       "ERROR: CASE without ENDCASE, opened in line 2."},
      {"REPEAT\nPRINT\n", "ERROR: REPEAT without UNTIL, opened in line 1."},
      {"PRINT\nWHILE X\nPRINT\n", "ERROR: WHILE without WEND/ENDWHILE, opened in line 2."},
      {"SUB A\nPRINT\n", "ERROR: SUB without SUBEND, opened in line 1."},
      {"SUB A\nSUB B\nSUBEND\n", "ERROR: SUB without SUBEND, opened in line 1."},
      {"PRINT\nSUBEND\n", "ERROR: SUBEND without SUB in line 2."},
      {"PRINT\nENDCASE\n", "ERROR: ENDCASE without CASE in line 2: <ENDCASE>"},
      {"END ELSE PRINT 1\n", "ERROR: END ELSE without BEGIN in line 1: <END ELSE PRINT 1>"},
      {"PRINT\nGOTO NOWHERE\n", "ERROR: Unknown label NOWHERE in line 2: <GOTO NOWHERE>"},
      {"GOSUB NOWHERE::PRINT\n", "ERROR: Unknown label NOWHERE in line 1: <GOSUB NOWHERE::PRINT>"},
      {"IF X THEN NOWHERE\n", "ERROR: Unknown label NOWHERE in line 1: <IF X THEN NOWHERE>"},
      {"L: IF X THEN L ELSE NOWHERE\n",
       "ERROR: Unknown label NOWHERE in line 1: <IF X THEN 100 ELSE NOWHERE>"},
      {"L: ON X GOTO L,NOWHERE\n", "ERROR: Unknown label NOWHERE in line 1: <ON X GOTO 100,NOWHERE>"},
      {"ON X GOSUB 100, NOWHERE\n", "ERROR: Unknown label NOWHERE in line 1: <ON X GOSUB 100, NOWHERE>"},
      {"RESTORE NOWHERE\n", "ERROR: Unknown label NOWHERE in line 1: <RESTORE NOWHERE>"},
      {"RUN NOWHERE\n", "ERROR: Unknown label NOWHERE in line 1: <RUN NOWHERE>"},
      {"BREAK 100,NOWHERE\n", "ERROR: Unknown label NOWHERE in line 1: <BREAK 100,NOWHERE>"},
      {"UNBREAK NOWHERE\n", "ERROR: Unknown label NOWHERE in line 1: <UNBREAK NOWHERE>"},
      {"PRINT USING NOWHERE:X\n", "ERROR: Unknown label NOWHERE in line 1: <PRINT USING NOWHERE:X>"},
      {"ON ERROR NOWHERE\n", "ERROR: Unknown label NOWHERE in line 1: <ON ERROR NOWHERE>"},
      {"IF X THEN BEGIN\nIN: PRINT 1\nEND\nGOTO IN\n",
       "ERROR: Jump into a BEGIN block: label IN in line 2 is entered from line 4: <GOTO 20000>"},
      {"IF X THEN BEGIN\nPRINT\nEND ELSE BEGIN\nIN: PRINT 2\nEND\nIF Y THEN IN\n",
       "ERROR: Jump into a BEGIN block: label IN in line 4 is entered from line 6: <IF Y THEN 20020>"},
      {"CASE K OF\n1: BEGIN\nIN: PRINT\nEND\nENDCASE\nON K GOTO 100,IN\n",
       "ERROR: Jump into a BEGIN block: label IN in line 3 is entered from line 6: <ON K GOTO 100,20000>"},
      {"IF X THEN BEGIN\nA: PRINT\nEND\nIF Y THEN BEGIN\nGOTO A\nEND\n",
       "ERROR: Jump into a BEGIN block: label A in line 2 is entered from line 5: <GOTO 20000>"},
      // The enclosing block's RETURN would go back into the nested block's
      // caller, and PRINT 2 would run twice.
      {"IF X THEN BEGIN\nA: PRINT 1\nIF Y THEN BEGIN\nGOTO A\nEND\nPRINT 2\nEND\n",
       "ERROR: Jump out of a nested BEGIN block: label A in line 2 lies in an enclosing block, entered from "
       "line 4: <GOTO 20000>"},
      {"CASE K OF\n1: BEGIN\nA: PRINT 1\nIF Y THEN BEGIN\nIF Z THEN A\nEND\nEND\nENDCASE\n",
       "ERROR: Jump out of a nested BEGIN block: label A in line 3 lies in an enclosing block, entered from "
       "line 5: <IF Z THEN 20000>"},
      // Loops of the two kinds that cross instead of nesting.
      {"REPEAT\nWHILE X\nUNTIL Y\nWEND\n",
       "ERROR in Nesting: loops interleaved: REPEAT in line 1 ends with UNTIL in line 3 inside WHILE in line "
       "2."},
      {"WHILE X\nA=1\nREPEAT\nWEND\nUNTIL Y\n",
       "ERROR in Nesting: loops interleaved: WHILE in line 1 ends with WEND in line 4 inside REPEAT in line "
       "3."},
      {"REPEAT\nREPEAT\nWHILE X\nUNTIL Y\nWEND\nUNTIL Z\n",
       "ERROR in Nesting: loops interleaved: REPEAT in line 2 ends with UNTIL in line 4 inside WHILE in line "
       "3."},
      {std::string(33, 'L') + ": PRINT\nGOTO " + std::string(33, 'L') + "\n",
       "ERROR: Label longer than 32 characters in line 1: " + std::string(33, 'L')},
      {"32760 PRINT\nPRINT\n", "ERROR: Line number 32770 above 32767 in line 2."},
      {"WHILE\nPRINT\nWEND\n", "ERROR: WHILE without condition in line 1."},
      {"REPEAT\nPRINT\nUNTIL\n", "ERROR: UNTIL without condition in line 3."},
      {"SUB S\nIF X THEN BEGIN\nPRINT\nEND\nSUBEND\n",
       "ERROR: BEGIN/END not allowed in SUB-Routine: <IF X THEN BEGIN >"},
  };
  // The check against the too-large error ensures that an unclosed structure does not also cause a
  // line-count failure.
  for (const Case& c : cases) {
    auto t = translate(c.source);
    EXPECT_TRUE(t.logged(0, c.error)) << c.source;
    int errors = 0;
    for (const auto& l : t.log) errors += l.level == 0 || ulog::isErrorMessage(l.text);
    EXPECT_EQ(errors, 1) << c.source;
    EXPECT_FALSE(t.logged(0, "ERROR: Program too large (max 32767 lines).")) << c.source;
  }
}

// Each case pre-writes prog.xb, so finding its old line afterwards shows that the bad numbering
// stopped the translation before anything was written. The messages show the ranges: a start and
// an increment of 1 to 32767, and bases above the earlier bases and below 32768, or 0.
TEST_F(TranslatorTest, NumberingThatCannotWorkStopsBeforeWriting) {
  struct Case {
    int32_t start, inc, gosub, sub;
    std::string error;
  } cases[] = {
      {0, 10, 20000, 30000, "ERROR: Start line 0 is not 1 to 32767."},
      {100, 0, 20000, 30000, "ERROR: Increment 0 is not 1 to 32767."},
      {100, -10, 20000, 30000, "ERROR: Increment -10 is not 1 to 32767."},
      {100, 10, 100, 30000,
       "ERROR: GOSUB base 100 must lie above the start line 100 and below 32768, or be 0."},
      {100, 10, 20000, 20000,
       "ERROR: SUB base 20000 must lie above the start line 100 and the GOSUB base 20000 and below 32768, or "
       "be 0."},
      {100, 10, 0, -1,
       "ERROR: SUB base -1 must lie above the start line 100 and the GOSUB base 0 and below 32768, or be 0."},
  };
  for (const Case& c : cases) {
    Params p;
    p.start = c.start, p.inc = c.inc, p.gosub = c.gosub, p.sub = c.sub;
    write("prog.xb", "100 PRINT \"OLD\"\n");
    auto t = translate("PRINT 1\n", p);
    EXPECT_TRUE(t.logged(0, c.error)) << c.error;
    EXPECT_EQ(t.xb, Lines{"100 PRINT \"OLD\""}) << "the last XB text stays";
  }
  // GOSUB and SUB bases of 0 continue the running numbers and are accepted.
  Params zeros;
  zeros.gosub = zeros.sub = 0;
  EXPECT_EQ(translate("PRINT 1\n", zeros).count(0), 0) << "bases of 0 continue the running numbers";
}

// Quotes and parentheses inside strings, after "!" and after REM are ignored, and the apostrophe
// in "don't" opens no quote. The count of 3 shows that the unbalanced DATA line raises no warning.
TEST_F(TranslatorTest, OpenQuotesAndUnbalancedParenthesesAreWarnings) {
  auto t =
      translate("PRINT \"ABC\nX=(1+2\nY=1)\nPRINT \"(\";A$ ! don't\nREM it's (\nDATA (1,\"A\"\nZ=(1)+(2)\n");
  EXPECT_TRUE(t.logged(1, "Warning: Quote not closed in line 1: <PRINT \"ABC>"));
  EXPECT_TRUE(t.logged(1, "Warning: Unbalanced parentheses in line 2: <X=(1+2>"));
  EXPECT_TRUE(t.logged(1, "Warning: Unbalanced parentheses in line 3: <Y=1)>"));
  EXPECT_EQ(t.count(1), 3);
  EXPECT_EQ(t.count(0), 0);
}

TEST_F(TranslatorTest, XbLinesMapToTheirSourceLines) {
  translate("// title\nPRINT 1\n\nIF X THEN BEGIN\n  PRINT 2\nEND\nA=1::\nB=2\nCALL S\nSUB S\nSUBEND\n");
  using O = usxb2xb::LineOrigin;
  EXPECT_EQ(usxb2xb::lastLineOrigins(), (std::vector<O>{{100, 2},
                                                        {110, 4},
                                                        {120, 7},
                                                        {130, 9},
                                                        {140, 0},
                                                        {20000, 5},
                                                        {20010, 6},
                                                        {30000, 10},
                                                        {30010, 11}}));
}

// A target equal to the source (reached through "./") or to the user library is refused, and both
// inputs keep their text.
TEST_F(TranslatorTest, XbFileThatIsAnInputIsRefused) {
  auto noLog = [](int32_t, const std::string&) {};
  std::string source = write("prog.sxb", "PRINT 1\n");
  std::string lib = write("user.xblib", "SUB HELLO\nSUBEND\n");
  EXPECT_THROW(usxb2xb::SXBTOXB(source, path("./prog.sxb"), 100, 10, 20000, 30000, noLog, "", "", ""),
               usxb2xb::IoError);
  EXPECT_THROW(usxb2xb::SXBTOXB(source, lib, 100, 10, 20000, 30000, noLog, "", lib, ""), usxb2xb::IoError);
  EXPECT_EQ(fileutil::readFile(source), "PRINT 1\n");
  EXPECT_EQ(fileutil::readFile(lib), "SUB HELLO\nSUBEND\n");
}

// A folder given as the source throws an IoError that names it before any target exists; the same
// folder given as the user library is only a level-1 warning.
TEST_F(TranslatorTest, FilesThatAreNoRegularFilesAreRefusedByName) {
  std::filesystem::create_directories(path("folder.sxb"));
  auto noLog = [](int32_t, const std::string&) {};
  try {
    usxb2xb::SXBTOXB(path("folder.sxb"), path("x.xb"), 100, 10, 20000, 30000, noLog, "", "", "");
    ADD_FAILURE() << "a folder was read as a source";
  } catch (const usxb2xb::IoError& e) {
    EXPECT_NE(std::string(e.what()).find(path("folder.sxb")), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(fileutil::fileExists(path("x.xb"))) << "nothing is written before the translation is done";
  Params p;
  p.userLib = path("folder.sxb");
  auto t = translate("CALL HELLO\n", p);
  EXPECT_TRUE(
      t.logged(1, "WARNING: Library " + path("folder.sxb") + " is not a regular file. Check installation."));
}

TEST_F(TranslatorTest, EveryMessageAboutALineTellsItsSourceLine) {
  write("prog.sxb",
        "PRINT 1\n"
        "X=1;\n"
        "IF X THEN BEGIN\n"
        "  CASE K OF\n"
        "  1: PRINT \"A\n"
        "END\n"
        "GOTO NOWHERE\n"
        "500\n"
        "400 PRINT\n");
  std::vector<std::pair<int32_t, std::string>> seen;
  usxb2xb::SXBTOXB(
      path("prog.sxb"), path("prog.xb"), 100, 10, 20000, 30000,
      [&](int32_t level, const std::string& m) {
        if (level <= 1) seen.emplace_back(usxb2xb::messageSourceLine(), m);
      },
      "", "", "");
  using S = std::pair<int32_t, std::string>;
  EXPECT_EQ(seen, (std::vector<S>{
                      {2, "Warning: Trailing semicolon found: X=1; "},
                      {4, "ERROR: CASE without ENDCASE, opened in line 4."},
                      {5, "Warning: Quote not closed in line 5: <PRINT \"A>"},
                      {9, "ERROR in line-numbering! 500 larger than 400"},
                      {7, "ERROR: Unknown label NOWHERE in line 7: <GOTO NOWHERE>"},
                  }));
  // After the translation, the message line is back to 0.
  EXPECT_EQ(usxb2xb::messageSourceLine(), 0);
}

// A caller that shows less than the per-line trace gets the same XB text,
// its warnings and errors, and no trace.
TEST_F(TranslatorTest, QuietLogTranslatesTheSameWithoutTheTrace) {
  // The source gives both a warning and per-line trace messages at level 4.
  const std::string source = "L1: A=1\nIF A THEN BEGIN\n  PRINT \"X\n  GOTO L1\nEND\n";
  const Translation traced = translate(source);
  ASSERT_GT(traced.count(4), 0);
  // Verbosity 3 hides level-4 messages and is set back to 5, the initial value, so later tests see
  // the full trace.
  usxb2xb::setLogVerbosity(3);
  const Translation quiet = translate(source);
  usxb2xb::setLogVerbosity(5);
  EXPECT_EQ(quiet.xb, traced.xb);
  EXPECT_LT(quiet.count(4), traced.count(4));
  for (int32_t level = 0; level <= 3; ++level) EXPECT_EQ(quiet.count(level), traced.count(level)) << level;
  EXPECT_TRUE(quiet.logged(1, "Warning: Quote not closed in line 3: <PRINT \"X>"));
}

// A label given to two lines: jumps go to the first, and the second is told.
TEST_F(TranslatorTest, ALabelDefinedTwiceIsAWarningNamingBothLines) {
  // Both lines are kept, and the jump resolves to the first definition at 100.
  const Translation t = translate("L: PRINT 1\nL: PRINT 2\nGOTO L\n");
  EXPECT_EQ(t.xb, (Lines{"100 PRINT 1", "110 PRINT 2", "120 GOTO 100"}));
  EXPECT_TRUE(t.logged(1, "Warning: Label L defined again in line 2; jumps go to its first definition in line 1."));
  EXPECT_EQ(t.count(0), 0);
}
