#include "translator/usxb2xb.h"

#include <gtest/gtest.h>

#include "translator/translate_fixture.h"

using Lines = std::vector<std::string>;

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

TEST_F(TranslatorTest, BlockWithEndElseStatementAndEndElseBegin) {
  auto t = translate(
      "IF X THEN BEGIN\nPRINT 1\nEND ELSE PRINT 2\n"
      "IF Y THEN BEGIN\nPRINT 3\nEND ELSE BEGIN\nPRINT 4\nEND\n"
      "IF Z THEN BEGIN PRINT 5 END\n"
      "END\n");
  EXPECT_EQ(t.xb, (Lines{"100 IF X THEN GOSUB 20000 ELSE PRINT 2", "110 IF Y THEN GOSUB 20020 ELSE GOSUB 20040",
                         "120 IF Z THEN PRINT 5", "130 END", "20000 PRINT 1", "20010 RETURN", "20020 PRINT 3",
                         "20030 RETURN", "20040 PRINT 4", "20050 RETURN"}));
}

TEST_F(TranslatorTest, CaseWithValuesBlockAndElse) {
  auto t = translate("SEL: CASE K OF\n1: PRINT 1\n2,3: BEGIN\nPRINT 2\nEND\nELSE PRINT 3\nENDCASE\n"
                     "GOTO SEL\n");
  EXPECT_EQ(t.xb, (Lines{"100 ON 1-(K=1)-2*(K=2 OR K=3) GOSUB 20030, 20000, 20010", "110 GOTO 100", "120 END",
                         "20000 PRINT 1:: RETURN", "20010 PRINT 2", "20020 RETURN", "20030 PRINT 3:: RETURN"}));
  EXPECT_TRUE(t.logged(4, "CASE found. Variable: K"));
}

TEST_F(TranslatorTest, CaseWithoutElse) {
  auto t = translate("CASE A$ OF\n\"Y\": PRINT 1\n\"N\",\"Q\": STOP\nENDCASE\n");
  EXPECT_EQ(t.xb, (Lines{"100 ON -(A$=\"Y\")-2*(A$=\"N\" OR A$=\"Q\") GOSUB 20000, 20010", "110 END",
                         "20000 PRINT 1:: RETURN", "20010 STOP:: RETURN"}));
}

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
  Params noDebug;
  noDebug.options = "";
  auto t2 = translate("# PRINT X\nPRINT Y\n", noDebug);
  EXPECT_EQ(t2.xb, (Lines{"100 PRINT Y"}));
}

TEST_F(TranslatorTest, SetTestWithoutClosingBracketIsAnError) {
  auto t = translate("IF K IN[1,2 THEN 100\n");
  EXPECT_TRUE(t.logged(0, "ERROR: Missing ] in set test: <IF K IN[1,2 THEN 100 >"));
  EXPECT_EQ(t.xb, (Lines{"100 IF K IN[1,2 THEN 100"}));
}

TEST_F(TranslatorTest, RepeatAndWhileLoops) {
  auto t = translate("REPEAT\nX=X+1\nUNTIL X=5\nWHILE Y<3\nY=Y+1\nENDWHILE\nREPEAT\nUNTIL X=1 :: PRINT \"A\"\n");
  EXPECT_EQ(t.xb, (Lines{"100 X=X+1", "110 IF NOT (X=5) THEN 100", "120 GOTO 140", "130 Y=Y+1",
                         "140 IF Y<3 THEN 130", "150 IF NOT (X=1) THEN 150 :: PRINT \"A\""}));
}

TEST_F(TranslatorTest, LoopErrors) {
  // REPEAT loops are rewritten before WHILE loops, so a REPEAT left open is
  // what a later ENDWHILE finds on the stack.
  auto t = translate("WHILE " + std::string(65, 'A') + "\nX=1\nWEND\nUNTIL X\nREPEAT\nENDWHILE\n");
  EXPECT_TRUE(t.logged(1, "ERROR: WHILE condition too long (max 64 char)."));
  EXPECT_EQ(t.xb[2], "120 IF " + std::string(64, 'A') + " THEN 110");
  EXPECT_TRUE(t.logged(1, "ERROR: REPEAT/WHILE nesting error."));
  EXPECT_TRUE(t.logged(0, "ERROR in Nesting: UNTIL expected in line 6"));
  EXPECT_EQ(t.count(0), 1);
}

TEST_F(TranslatorTest, ContinuationLines) {
  auto t = translate("A=1::\nB=2\nIF X THEN\nPRINT 1\nPRINT ..\n\"A\"\n\n\nC=3\nD=4:: // note\nE=5\n");
  EXPECT_EQ(t.xb, (Lines{"100 A=1:: B=2", "110 IF X THEN PRINT 1", "120 PRINT  \"A\"", "130 C=3", "140 D=4::",
                         "150 E=5"}));
}

TEST_F(TranslatorTest, ExplicitNumbersAndLabels) {
  auto t = translate("PRINT 1\nLOOP:\n500 PRINT X\nGOTO LOOP\n20000\nA::B=1\n300 PRINT\n");
  EXPECT_EQ(t.xb, (Lines{"100 PRINT 1", "500 PRINT X", "510 GOTO 500", "20000 A::B=1", "300 PRINT"}));
  EXPECT_TRUE(t.logged(0, "ERROR in line-numbering! 20010 larger than 300"));
}

TEST_F(TranslatorTest, LabelsReplaceWholeReferencesOnly) {
  auto t = translate("LOOP: PRINT LOOPS\nGOTO LOOP\nGOTO LOOP::PRINT\nON X GOTO LOOP,END1\nEND1: PRINT \"LOOP\"\n"
                     "123: GOTO 123\n");
  EXPECT_EQ(t.xb, (Lines{"100 PRINT LOOPS", "110 GOTO 100", "120 GOTO 100::PRINT", "130 ON X GOTO 100,140",
                         "140 PRINT \"LOOP\"", "150 GOTO 150"}));
}

TEST_F(TranslatorTest, LabelWithoutLineIsReported) {
  auto t = translate("PRINT\nEXIT:\n");
  EXPECT_EQ(t.xb, (Lines{"100 PRINT"}));
  EXPECT_TRUE(t.logged(1, "Warning: Label EXIT has no line to stand for."));
}

TEST_F(TranslatorTest, ChecksCommonXbMistakes) {
  auto t = translate("A=1::::B=2\nX=1;\nCALL CHAR(65,\"ff00\")\nPRINT \"A\";\nDATA 1;\nY=2::\n");
  EXPECT_TRUE(t.logged(1, "Warning: Double-Double-Colon: A=1::::B=2 "));
  EXPECT_TRUE(t.logged(1, "Warning: Trailing semicolon found: X=1; "));
  EXPECT_TRUE(t.logged(1, "Warning: Trailing double-colon found: Y=2:: "));
  EXPECT_TRUE(t.logged(1, "Warning: Lower-Case used in CALL CHAR: CALL CHAR(65,\"ff00\") "));
  EXPECT_EQ(t.count(1), 4);
}

TEST_F(TranslatorTest, NonAsciiCharactersAreErrors) {
  auto t = translate("PRINT \"\xe4\"\n");
  EXPECT_TRUE(t.logged(0, "ERROR: Unrecognized character in Pos.8 <PRINT \"\xe4\" >"));
}

TEST_F(TranslatorTest, GosubBlockWithoutSubStartsLibrarySubsAtSubBase) {
  write("user.xblib", "// helpers\nSUB HELLO\nPRINT \"HI\"\nSUBEND\n");
  Params p;
  p.userLib = path("user.xblib");
  auto t = translate("IF X THEN BEGIN\nCALL HELLO\nEND\n", p);
  EXPECT_EQ(t.xb, (Lines{"100 IF X THEN GOSUB 20000", "110 END", "20000 CALL HELLO", "20010 RETURN",
                         "30000 SUB HELLO", "30010 PRINT \"HI\"", "30020 SUBEND"}));
  auto plain = translate("CALL HELLO\nPRINT\n", p);
  EXPECT_EQ(plain.xb, (Lines{"100 CALL HELLO", "110 PRINT", "120 SUB HELLO", "130 PRINT \"HI\"", "140 SUBEND"}));
}

TEST_F(TranslatorTest, EmptySourceIsAnError) {
  auto t = translate("");
  EXPECT_TRUE(t.logged(0, "Error reading SXB input file"));
  EXPECT_TRUE(t.xb.empty());
  EXPECT_TRUE(fileutil::fileExists(path("prog.xb")));
}

TEST_F(TranslatorTest, MissingSourceOrUnwritableTargetRaises) {
  auto noLog = [](int32_t, const std::string&) {};
  EXPECT_THROW(usxb2xb::SXBTOXB(path("none.sxb"), path("x.xb"), 100, 10, 20000, 30000, noLog, "", "", ""),
               usxb2xb::IoError);
  write("a.sxb", "PRINT\n");
  EXPECT_THROW(usxb2xb::SXBTOXB(path("a.sxb"), path("no/such/dir/x.xb"), 100, 10, 20000, 30000, noLog, "", "", ""),
               usxb2xb::IoError);
}

TEST_F(TranslatorTest, TableLimitsStopCleanly) {
  struct Case {
    std::string source;
    std::string message;
  } cases[] = {
      {[] {
         std::string s;
         for (int i = 0; i < 2100; ++i) s += "PRINT\n";
         return s;
       }(),
       "ERROR: Program too large (max 2048 lines)."},
      {[] {
         std::string s;
         for (int i = 0; i < 33; ++i) s += "REPEAT\n";
         return s;
       }(),
       "ERROR: Too many nested loops (max 32)."},
      {[] {
         std::string s;
         for (int i = 0; i < 202; ++i) s += "L" + std::to_string(i) + ": PRINT\n";
         return s;
       }(),
       "ERROR: Too many labels (max 201)."},
  };
  for (const auto& c : cases) {
    auto t = translate(c.source);
    EXPECT_TRUE(t.logged(0, c.message)) << c.message;
    EXPECT_TRUE(t.xb.empty());
  }
}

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
  auto t = translate(longLine);
  ASSERT_EQ(t.xb.size(), 1u);
  EXPECT_EQ(t.xb[0].size(), 4u + longLine.size() - 1);
}
