/*
 * Runs check() over fixed BASIC programs and compares the formatted messages with expected text.
 * Each faulty program in kCases must give exactly one message, matched on its leading part. Other
 * tests pin down the detail chosen for mixed string and number operators, the "when" wording and
 * the extra line reference in format(), TI BASIC wording, and a SUB that shares a built-in's name.
 * Clean programs must give no message at all, and a golden listing read from disk must give no
 * typing message. all() turns a message list into one string, so a failed assertion prints every
 * message at once.
 */
#include "xbcheck/xbcheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/fileutil.h"
#include "common/strutil.h"

namespace {

using namespace xbcheck;

// Formats each message in dialect d and ends it with a newline, so an empty list gives "" and the
// number of '\n' characters equals the number of messages; both facts are relied on below.
std::string all(const std::vector<Message>& ms, Dialect d = Dialect::ExtendedBasic) {
  std::string out;
  for (const Message& m : ms) out += format(m, d) + "\n";
  return out;
}

// A faulty program and the one message expected for it: the start of the
// formatted line (severity, TI text, line number and statement).
struct Case {
  // Label only; it appears in the SCOPED_TRACE text to locate a failing case and plays no part in
  // the check.
  const char* group;
  // Whole program text; several lines are separated by "\n", and "::" joins statements within one
  // Extended BASIC line.
  const char* program;
  // Compared as a prefix, so the parenthesised detail and "when" text that format() adds after the
  // statement are not checked here.
  const char* message;
};

// clang-format off
const Case kCases[] = {
    // Typing: what the TI refuses or notices when the line is entered.
    {"typing", "0 PRINT 1", "ERROR: BAD LINE NUMBER in line 0: PRINT 1"},
    {"typing", "40000 PRINT 1", "ERROR: BAD LINE NUMBER in line 40000: PRINT 1"},
    {"typing", "10 PRINT \"ABC", "WARNING: UNMATCHED QUOTES in line 10: PRINT \"ABC"},
    {"typing", "10 ABCDEFGHIJKLMNOP=1", "WARNING: NAME TOO LONG in line 10: ABCDEFGHIJKLMNOP=1"},
    {"typing", "10 PRINT 1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,"
               "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1",
     "ERROR: LINE TOO LONG in line 10: PRINT 1,1,1"},
    // Assignment.
    {"LET", "10 A=\"X\"", "ERROR: STRING-NUMBER MISMATCH in line 10: A=\"X\""},
    {"LET", "10 LET A$=1", "ERROR: STRING-NUMBER MISMATCH in line 10: LET A$=1"},
    {"LET", "10 A$=B$+1", "ERROR: STRING-NUMBER MISMATCH in line 10: A$=B$+1"},
    {"LET", "10 A=1 2", "ERROR: SYNTAX ERROR in line 10: A=1 2"},
    {"LET", "10 A=(1+2", "ERROR: SYNTAX ERROR in line 10: A=(1+2"},
    {"LET", "10 A", "ERROR: SYNTAX ERROR in line 10: A"},
    {"LET", "10 A=B$&C$", "ERROR: STRING-NUMBER MISMATCH in line 10: A=B$&C$"},
    {"LET", "10 A=X$<1", "ERROR: STRING-NUMBER MISMATCH in line 10: A=X$<1"},
    {"LET", "10 A=1 :: ELSE", "ERROR: SYNTAX ERROR in line 10: ELSE"},
    {"LET", "10 A=2*-B$", "ERROR: STRING-NUMBER MISMATCH in line 10: A=2*-B$"},
    // Functions.
    {"functions", "10 A=SEG$(A$,1)", "ERROR: SYNTAX ERROR in line 10: A=SEG$(A$,1)"},
    {"functions", "10 A=LEN(5)", "ERROR: STRING-NUMBER MISMATCH in line 10: A=LEN(5)"},
    {"functions", "10 A=ABS(1,2)", "ERROR: SYNTAX ERROR in line 10: A=ABS(1,2)"},
    {"functions", "10 A=RND(1)", "ERROR: SYNTAX ERROR in line 10: A=RND(1)"},
    {"functions", "10 A=ASC(\"\")", "ERROR: BAD ARGUMENT in line 10: A=ASC(\"\")"},
    {"functions", "10 A=SQR(-4)", "ERROR: BAD ARGUMENT in line 10: A=SQR(-4)"},
    {"functions", "10 A$=STR$(\"1\")", "ERROR: STRING-NUMBER MISMATCH in line 10: A$=STR$(\"1\")"},
    {"functions", "10 A=TAB(5)", "ERROR: SYNTAX ERROR in line 10: A=TAB(5)"},
    // IF.
    {"IF", "10 IF X THEN", "ERROR: SYNTAX ERROR in line 10: IF X THEN"},
    {"IF", "10 IF X THEN 10 ELSE", "ERROR: SYNTAX ERROR in line 10: IF X THEN 10 ELSE"},
    {"IF", "10 IF X 10", "ERROR: SYNTAX ERROR in line 10: IF X 10"},
    {"IF", "10 IF X THEN A$=1 ELSE 10", "ERROR: STRING-NUMBER MISMATCH in line 10: A$=1"},
    {"IF", "10 IF X THEN 20", "WARNING: LINE NOT FOUND in line 10: IF X THEN 20"},
    {"IF", "10 IF X THEN 10 ELSE 30", "WARNING: LINE NOT FOUND in line 10: IF X THEN 10 ELSE 30"},
    // Jumps.
    {"GOTO", "10 GOTO 1250", "WARNING: LINE NOT FOUND in line 10: GOTO 1250"},
    {"GOTO", "10 GO TO 20", "WARNING: LINE NOT FOUND in line 10: GO TO 20"},
    {"GOTO", "10 GOSUB", "ERROR: SYNTAX ERROR in line 10: GOSUB"},
    {"GOTO", "10 GO 10", "ERROR: SYNTAX ERROR in line 10: GO 10"},
    {"GOTO", "10 ON X GOTO 10,20", "WARNING: LINE NOT FOUND in line 10: ON X GOTO 10,20"},
    {"GOTO", "10 ON X 10,20", "ERROR: SYNTAX ERROR in line 10: ON X 10,20"},
    {"GOTO", "10 ON ERROR 20", "WARNING: LINE NOT FOUND in line 10: ON ERROR 20"},
    {"GOTO", "10 ON WARNING GOTO", "ERROR: SYNTAX ERROR in line 10: ON WARNING GOTO"},
    {"GOTO", "10 RESTORE 20", "WARNING: LINE NOT FOUND in line 10: RESTORE 20"},
    // FOR / NEXT.
    {"FOR", "10 FOR I=1 10 :: NEXT I", "ERROR: SYNTAX ERROR in line 10: FOR I=1 10"},
    {"FOR", "10 FOR I$=1 TO 2 :: NEXT I$", "ERROR: SYNTAX ERROR in line 10: FOR I$=1 TO 2"},
    {"FOR", "10 FOR I=1 TO 5\n20 PRINT I", "WARNING: FOR-NEXT NESTING in line 10: FOR I=1 TO 5"},
    {"FOR", "10 PRINT 1\n20 NEXT I", "WARNING: NEXT WITHOUT FOR in line 20: NEXT I"},
    {"FOR", "10 FOR I=1 TO 2\n20 FOR J=1 TO 2\n30 NEXT I\n40 NEXT J",
     "WARNING: FOR-NEXT NESTING in line 30: NEXT I"},
    // PRINT, DISPLAY, ACCEPT, INPUT.
    {"PRINT", "10 PRINT A B", "ERROR: SYNTAX ERROR in line 10: PRINT A B"},
    {"PRINT", "10 PRINT \"A\"A", "ERROR: SYNTAX ERROR in line 10: PRINT \"A\"A"},
    {"PRINT", "10 PRINT #1 A", "ERROR: SYNTAX ERROR in line 10: PRINT #1 A"},
    {"PRINT", "10 PRINT A::B", "ERROR: SYNTAX ERROR in line 10: B"},
    {"PRINT", "10 PRINT USING 20:A", "WARNING: LINE NOT FOUND in line 10: PRINT USING 20:A"},
    {"DISPLAY", "10 DISPLAY AT(25,1):\"X\"", "ERROR: BAD VALUE in line 10: DISPLAY AT(25,1):\"X\""},
    {"DISPLAY", "10 DISPLAY AT(1,29):\"X\"", "ERROR: BAD VALUE in line 10: DISPLAY AT(1,29):\"X\""},
    {"DISPLAY", "10 DISPLAY AT(1,2)\"X\"", "ERROR: SYNTAX ERROR in line 10: DISPLAY AT(1,2)\"X\""},
    {"DISPLAY", "10 DISPLAY AT(1):\"X\"", "ERROR: SYNTAX ERROR in line 10: DISPLAY AT(1):\"X\""},
    {"ACCEPT", "10 ACCEPT AT(1,2)A$", "ERROR: SYNTAX ERROR in line 10: ACCEPT AT(1,2)A$"},
    {"ACCEPT", "10 ACCEPT AT(1,2) VALIDATE(5):A$", "ERROR: STRING-NUMBER MISMATCH in line 10: ACCEPT AT(1,2) VALIDATE(5):A$"},
    {"INPUT", "10 INPUT 5:A", "ERROR: STRING-NUMBER MISMATCH in line 10: INPUT 5:A"},
    {"INPUT", "10 LINPUT A", "ERROR: STRING-NUMBER MISMATCH in line 10: LINPUT A"},
    {"INPUT", "10 INPUT #1 A", "ERROR: SYNTAX ERROR in line 10: INPUT #1 A"},
    {"INPUT", "10 READ 5", "ERROR: SYNTAX ERROR in line 10: READ 5"},
    // Files.
    {"OPEN", "10 OPEN #1:\"DSK1.X\",SIDEWAYS", "ERROR: SYNTAX ERROR in line 10: OPEN #1:\"DSK1.X\",SIDEWAYS"},
    {"OPEN", "10 OPEN 1:\"DSK1.X\"", "ERROR: SYNTAX ERROR in line 10: OPEN 1:\"DSK1.X\""},
    {"OPEN", "10 CLOSE #1:STOP", "ERROR: SYNTAX ERROR in line 10: CLOSE #1:STOP"},
    {"OPEN", "10 OPEN #300:\"DSK1.X\"", "WARNING: BAD VALUE in line 10: OPEN #300:\"DSK1.X\""},
    // DIM, DEF, OPTION BASE.
    {"DIM", "10 DIM A(N)", "ERROR: SYNTAX ERROR in line 10: DIM A(N)"},
    {"DIM", "10 DIM A(1,1,1,1,1,1,1,1)", "ERROR: SYNTAX ERROR in line 10: DIM A(1,1,1,1,1,1,1,1)"},
    {"DEF", "10 DEF F(X,Y)=X+Y", "ERROR: SYNTAX ERROR in line 10: DEF F(X,Y)=X+Y"},
    {"DEF", "10 DEF F$(X)=X", "ERROR: STRING-NUMBER MISMATCH in line 10: DEF F$(X)=X"},
    {"OPTION", "10 OPTION BASE 2", "WARNING: OPTION BASE ERROR in line 10: OPTION BASE 2"},
    {"OPTION", "10 DIM A(5)\n20 OPTION BASE 1", "WARNING: OPTION BASE ERROR in line 20: OPTION BASE 1"},
    // Built-in subprograms.
    {"CALL", "1230 CALL HCHAR(1,2)", "ERROR: SYNTAX ERROR in line 1230: CALL HCHAR(1,2)"},
    {"CALL", "10 CALL HCHAR(0,1,42)", "ERROR: BAD VALUE in line 10: CALL HCHAR(0,1,42)"},
    {"CALL", "10 CALL VCHAR(1,33,42)", "ERROR: BAD VALUE in line 10: CALL VCHAR(1,33,42)"},
    {"CALL", "10 CALL HCHAR(1,1,\"*\")", "ERROR: STRING-NUMBER MISMATCH in line 10: CALL HCHAR(1,1,\"*\")"},
    {"CALL", "10 CALL GCHAR(1,1)", "ERROR: SYNTAX ERROR in line 10: CALL GCHAR(1,1)"},
    {"CALL", "10 CALL GCHAR(1,1,5)", "ERROR: SYNTAX ERROR in line 10: CALL GCHAR(1,1,5)"},
    {"CALL", "10 CALL SPRITE(#1,100,200)", "ERROR: SYNTAX ERROR in line 10: CALL SPRITE(#1,100,200)"},
    {"CALL", "10 CALL SPRITE(#29,65,2,1,1)", "ERROR: BAD VALUE in line 10: CALL SPRITE(#29,65,2,1,1)"},
    {"CALL", "10 CALL SPRITE(1,65,2,1,1)", "ERROR: SYNTAX ERROR in line 10: CALL SPRITE(1,65,2,1,1)"},
    {"CALL", "10 CALL SPRITE(#1,65,17,1,1)", "ERROR: BAD VALUE in line 10: CALL SPRITE(#1,65,17,1,1)"},
    {"CALL", "10 CALL CHAR(160,\"FF\")", "ERROR: BAD VALUE in line 10: CALL CHAR(160,\"FF\")"},
    {"CALL", "10 CALL CHAR(65)", "ERROR: SYNTAX ERROR in line 10: CALL CHAR(65)"},
    {"CALL", "10 CALL COLOR(15,2,1)", "ERROR: BAD VALUE in line 10: CALL COLOR(15,2,1)"},
    {"CALL", "10 CALL COLOR(1,2)", "ERROR: SYNTAX ERROR in line 10: CALL COLOR(1,2)"},
    {"CALL", "10 CALL MAGNIFY(5)", "ERROR: BAD VALUE in line 10: CALL MAGNIFY(5)"},
    {"CALL", "10 CALL SCREEN(17)", "ERROR: BAD VALUE in line 10: CALL SCREEN(17)"},
    {"CALL", "10 CALL SOUND(100,100,0)", "ERROR: BAD VALUE in line 10: CALL SOUND(100,100,0)"},
    {"CALL", "10 CALL SOUND(100,440,31)", "ERROR: BAD VALUE in line 10: CALL SOUND(100,440,31)"},
    {"CALL", "10 CALL SOUND(100,440)", "ERROR: SYNTAX ERROR in line 10: CALL SOUND(100,440)"},
    {"CALL", "10 CALL KEY(0,K)", "ERROR: SYNTAX ERROR in line 10: CALL KEY(0,K)"},
    {"CALL", "10 CALL CLEAR(1)", "ERROR: SYNTAX ERROR in line 10: CALL CLEAR(1)"},
    {"CALL", "10 CALL CLEAR 1", "ERROR: SYNTAX ERROR in line 10: CALL CLEAR 1"},
    {"CALL", "10 CALL HCHR(1,1,42)", "WARNING: SUBPROGRAM NOT FOUND in line 10: CALL HCHR(1,1,42)"},
    {"CALL", "10 CALL ERR(A)", "WARNING: SYNTAX ERROR in line 10: CALL ERR(A)"},
    // SUBs.
    {"SUB", "10 CALL P(1)\n20 SUB P(A,B)\n30 SUBEND", "ERROR: INCORRECT ARGUMENT LIST in line 10: CALL P(1)"},
    {"SUB", "10 CALL P\n20 SUB P\n30 PRINT 1", "ERROR: MISSING SUBEND in line 20: SUB P"},
    {"SUB", "10 SUB P\n20 SUB Q\n30 SUBEND", "ERROR: MISSING SUBEND in line 10: SUB P"},
    {"SUB", "10 CALL P\n20 SUB P\n30 SUBEND\n40 PRINT 1", "ERROR: ILLEGAL AFTER SUBPROGRAM in line 40: PRINT 1"},
    {"SUB", "10 X=1\n20 PRINT X\n30 CALL P\n40 SUB P\n50 PRINT 2\n60 SUBEND\n70 END\n80 Y=2",
     "ERROR: ILLEGAL AFTER SUBPROGRAM in line 80: Y=2"},
    {"SUB", "10 SUBEXIT", "WARNING: MUST BE IN SUBPROGRAM in line 10: SUBEXIT"},
    {"SUB", "10 SUB P(A,)\n20 SUBEND", "ERROR: SYNTAX ERROR in line 10: SUB P(A,)"},
    // Statements that are none.
    {"other", "10 PI", "ERROR: SYNTAX ERROR in line 10: PI"},
    {"other", "10 THEN 20", "ERROR: SYNTAX ERROR in line 10: THEN 20"},
    {"other", "10 END 5", "ERROR: SYNTAX ERROR in line 10: END 5"},
};
// clang-format on

TEST(XbCheck, EachFaultyLineGivesItsMessage) {
  // Every case runs with default Options, so these expectations hold for Extended BASIC only.
  for (const Case& c : kCases) {
    // Without the trace, a failure inside the loop would not say which program produced it.
    SCOPED_TRACE(std::string(c.group) + ": " + c.program);
    const std::vector<Message> ms = check(c.program);
    // ASSERT ends the whole test at the first case with a wrong message count, so later cases go
    // unchecked until it passes; this also keeps ms[0] below from being read on an empty list.
    ASSERT_EQ(ms.size(), 1u) << all(ms);
    // format() with its defaults gives the plain form; the third argument used further down would
    // insert extra text after the line number and break the prefix.
    EXPECT_TRUE(strutil::startsWith(format(ms[0]), c.message)) << all(ms);
  }
}

// Which operator refuses a mix of strings and numbers follows from how tightly
// each binds: the tighter pair is judged first, and a clean reading gives no
// message at all.
TEST(XbCheck, MixedKindsAreJudgedInBindingOrder) {
  // Each line mixes strings and numbers so that more than one operator could object; only the one
  // that binds tighter may be reported.
  struct Binding {
    const char* line;
    const char* detail;  // "" for no message
  };
  // Worked example: in "A=B$*2+C$", * binds tighter than +, so B$*2 is judged first and gives the
  // "* and /" detail, not a "+" one. In "A=NOT B$=C$", = binds tighter than NOT, so NOT gets the
  // comparison's number and nothing is wrong.
  const Binding kBindings[] = {
      {"10 A=B$*2+C$", "* and / take numbers"},
      {"10 A=1+B$*2", "* and / take numbers"},
      {"10 A=-B$^2", "^ takes numbers"},
      {"10 A=2^-B$*3", "* and / take numbers"},
      {"10 A$=-\"X\"&B$", "a sign before a string"},
      {"10 A=NOT B$&C$", "NOT takes a number"},
      {"10 A$=B$&1+2", "& joins strings"},
      {"10 A=1-B$", "- takes numbers"},
      {"10 A=1+B$", "+ takes numbers (& joins strings)"},
      {"10 A=B$<>1", "a comparison of a string with a number"},
      {"10 A=1 OR B$", "OR and XOR take numbers"},
      {"10 A=B$ AND 1", "AND takes numbers"},
      {"10 A=NOT B$=C$", ""},
      {"10 A=1 AND B$=C$", ""},
      {"10 A=B$=C$ OR 1", ""},
  };
  // The check runs with default Options, so the binding rules tested are those of Extended BASIC.
  for (const Binding& b : kBindings) {
    const std::string out = all(check(b.line));
    // An empty detail marks a line whose binding order leaves no mix, and it must give no message
    // at all.
    if (*b.detail == '\0') {
      EXPECT_EQ(out, "") << b.line;
    } else {
      // The detail must open the parentheses and be followed by "; ", which comes before the
      // "when" text, as in "(SUB P has no SUBEND; when RUN starts)". This keeps a detail from
      // matching in the middle of some other text.
      EXPECT_NE(out.find(std::string("(") + b.detail + "; "), std::string::npos) << b.line << "\n" << out;
      // Exactly one newline means exactly one message, so the looser operator that would also see
      // a mix must not be reported a second time.
      EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << b.line << "\n" << out;
    }
  }
}

TEST(XbCheck, MessageSaysWhenTheTiNotices) {
  const std::vector<Message> ms = check("1230 CALL HCHAR(1,2)\n10 CALL P\n20 SUB P\n30 PRINT 1");
  // Full text is compared here, including the detail and the "when" phrase, which the prefix
  // checks elsewhere leave out.
  EXPECT_EQ(all(ms),
            "ERROR: MISSING SUBEND in line 20: SUB P (SUB P has no SUBEND; when RUN starts)\n"
            "ERROR: SYNTAX ERROR in line 1230: CALL HCHAR(1,2) (HCHAR takes 3 or 4 arguments: row, column, "
            "character [, count]; when the line runs)\n");
  EXPECT_EQ(format(check("5 GOTO 9")[0], Dialect::ExtendedBasic, 42),
            "WARNING: LINE NOT FOUND in line 5 (SXB line 42): GOTO 9 (there is no line 9; when the line runs)");
}

TEST(XbCheck, TiBasicUsesItsOwnWords) {
  const std::vector<Message> ms = check("10 A=\nX", {Dialect::TiBasic});
  ASSERT_EQ(ms.size(), 1u);
  // Formatted for TI BASIC, the message for this fault reads INCORRECT STATEMENT.
  EXPECT_TRUE(strutil::startsWith(format(ms[0], Dialect::TiBasic), "ERROR: INCORRECT STATEMENT in line 10"));
  // TI BASIC has no "::": the colons are print separators there.
  EXPECT_EQ(all(check("10 PRINT A::B", {Dialect::TiBasic}), Dialect::TiBasic), "");
  // No message is expected for character code 150 in TI BASIC, while the Extended BASIC case above
  // rejects CALL CHAR(160,...). Since the list is empty, formatting it with all()'s default
  // dialect makes no difference.
  EXPECT_EQ(all(check("10 CALL CHAR(150,\"FF\")", {Dialect::TiBasic})), "");
}

TEST(XbCheck, ASubOfABuiltInNameTakesItsPlace) {
  // HCHAR with one argument is a SYNTAX ERROR for the built-in (see the CALL cases), but here the
  // program's own SUB HCHAR(X) takes one argument, so the call matches it and nothing is reported.
  EXPECT_EQ(all(check("10 CALL HCHAR(1)\n20 SUB HCHAR(X)\n30 SUBEND")), "");
}

// Programs a real TI runs: nothing to report.
const char* const kCleanPrograms[] = {
    "100 CALL CLEAR :: CALL SCREEN(2) :: CALL COLOR(1,16,1,2,16,1)\n"
    "110 CALL CHAR(96,\"FF818181818181FF\",97,\"0\") :: CALL MAGNIFY(2)\n"
    "120 CALL SPRITE(#1,96,5,100,120,0,4,#2,97,7,1,1) :: CALL MOTION(#1,-4,0)\n"
    "130 CALL COINC(#1,#2,8,C) :: CALL COINC(ALL,C) :: CALL DISTANCE(#1,#2,D) :: CALL POSITION(#1,R,C)\n"
    "140 CALL KEY(0,K,S) :: IF S=0 THEN 140 ELSE IF K=13 THEN 160 ELSE 150\n"
    "150 CALL HCHAR(12,1,42,32) :: CALL VCHAR(1,16,42) :: CALL GCHAR(12,16,G) :: CALL DELSPRITE(ALL)\n"
    "160 CALL SOUND(-100,440,0,880,5,-4,10) :: CALL JOYST(1,X,Y) :: CALL CHARPAT(65,P$) :: CALL VERSION(V)\n"
    "170 DISPLAY AT(1,1)ERASE ALL:\"SCORE\";S :: ACCEPT AT(2,1)VALIDATE(DIGIT)SIZE(3)BEEP:N\n"
    "180 DISPLAY AT(3,1):USING \"### ##\":A,B :: PRINT USING 190:A :: PRINT TAB(5);\"X\": :\n"
    "190 IMAGE ###.## ITEMS\n"
    "200 OPEN #1:\"DSK1.DATA\",RELATIVE 100,INTERNAL,UPDATE,FIXED 80 :: PRINT #1,REC 2:A$,B\n"
    "210 INPUT #1,REC 0:A$,B :: LINPUT #1:L$ :: CLOSE #1 :: INPUT \"NAME? \":N$ :: INPUT A,B\n"
    "220 FOR I=1 TO 10 STEP 2 :: A(I)=I^2 :: NEXT I :: DIM B$(5,5) :: DEF F(X)=X*2+1 :: DEF G$=\"G\"\n"
    "230 ON X GOSUB 300,310 :: ON ERROR 320 :: ON WARNING NEXT :: ON BREAK STOP :: RANDOMIZE\n"
    "240 A$=SEG$(\"HELLO\",2,3)&RPT$(\"-\",5)&CHR$(65)&STR$(PI) :: B=POS(A$,\"L\",1)+LEN(A$)+ASC(A$)\n"
    "250 IF A>=1 AND B<=2 OR NOT C<>3 THEN PRINT \"Y\" :: GOTO 260 ELSE PRINT \"N\"\n"
    "260 READ A,B$ :: RESTORE 330 :: DATA 1,\"X\",A B C :: X=MAX(1,MIN(2,3))*-1^2 :: Y=-X\n"
    "270 CALL LINK(\"START\",A()) :: CALL LOAD(-31806,16) :: CALL PEEK(8192,A,B) :: CALL SAY(,A$)\n"
    "275 X=2*-3+A^-1 :: ON X GOTO 100,110,120,130,140,150,160,170,180,190,200,210,220,230,240,250,260,270,280,290,300,310,320,330,340,350,360,370,380,390,400,100,110,120,130,140,150,160,170,180,190,200\n"
    "280 CALL P(1,A$,B()) :: CALL FILES(1) :: A$=BIN$(\"4142\") :: X=1E-5 :: X=.5E+3 ! remark\n"
    "290 STOP\n"
    "300 RETURN\n"
    "310 RETURN\n"
    "320 CALL ERR(E,T) :: RETURN NEXT\n"
    "330 DATA 1,2\n"
    "340 SUB P(A,B$,C())\n"
    "350 IF A THEN SUBEXIT\n"
    "360 FOR I=1 TO 2 :: IF I=1 THEN NEXT I\n"
    "370 NEXT I\n"
    "380 SUBEND\n"
    "390 REM END\n"
    "400 END\n",
    // NEXT for one loop in two places; a loop left with GOTO.
    "10 FOR I=1 TO 9\n20 IF I=5 THEN 40\n30 NEXT I :: GOTO 50\n40 PRINT I :: NEXT I\n50 END\n",
    // A loop inside THEN.
    "10 IF X THEN FOR I=1 TO 3 :: PRINT I :: NEXT I\n20 END\n",
    // Lower case, GO SUB, IF nested in THEN.
    "10 for i=1 to 3 :: print i :: next i\n20 go sub 30 :: if a then if b then 30 else 10\n30 return\n",
};

// Each program is expected to exercise many statements and subprograms in forms the check must
// accept, including negative sound durations, long ON ... GOTO lists and NEXT inside THEN.
TEST(XbCheck, CleanProgramsGiveNoMessage) {
  // Programs are checked one at a time with default Options, so they are read as Extended BASIC.
  for (const char* program : kCleanPrograms) {
    // Traces the whole program text, because a failure alone would not show which program produced
    // it.
    SCOPED_TRACE(program);
    // Comparing all() with "" rather than checking the size puts every unexpected message into the
    // failure output.
    EXPECT_EQ(all(check(program)), "");
  }
}

// Every line a real TI stored when it was typed in (the lister's golden
// listing): no typing message.
TEST(XbCheck, LinesATiStoredGiveNoTypingMessage) {
  // The environment variable gives the source directory; when it is unset, ".." relative to the
  // working directory is used instead, so the test depends on where it is run from.
  const char* source = std::getenv("VELMORA_SOURCE_DIR");
  const auto text =
      fileutil::readFile(std::string(source ? source : "..") + "/tests/golden/lister/ti-list-examples.txt");
  // Stops the test when the file cannot be read, rather than passing with nothing checked.
  ASSERT_TRUE(text);
  // Messages noticed when RUN starts or when a line runs are allowed here; only those marked
  // When::Typing fail, each one reported on its own.
  for (const Message& m : check(*text))
    EXPECT_NE(m.when, When::Typing) << format(m);
}

}  // namespace
