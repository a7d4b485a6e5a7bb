// Libraries, packages, the XB compiler's name checks and the character
// patterns the translator takes from the character sets.
#include <gtest/gtest.h>

#include "chared/uticharset.h"
#include "translator/translate_fixture.h"

using Lines = std::vector<std::string>;

// Adds library files to the translator fixture. SetUp calls INITCSET before each test, and each
// test then sets only the patterns it needs.
class LibraryTest : public TranslatorTest {
 protected:
  void SetUp() override {
    TranslatorTest::SetUp();
    uTICharset::INITCSET();
  }
  Params withStdLib(const std::string& stdlib) {
    write("StdLib.xblib", stdlib);
    Params p;
    // -STDLIB with its trailing blank, the form LOADLIBRARIES looks for.
    p.options = "-debug -STDLIB ";
    return p;
  }
};

// SHOW is in both the user and the standard library, and the user's copy wins. OUTER, copied from
// the standard library, registers INNER, which comes later in the same file, and EARLY.
TEST_F(LibraryTest, LookupOrderAndRoutinesCallingRoutines) {
  write("user.xblib", "SUB SHOW(X)\nPRINT \"USER\"\nSUBEND\n");
  Params p = withStdLib(
      "// standard routines\n"
      "SUB SHOW(X)\nPRINT \"STD\"\nSUBEND\n"
      "SUB OUTER\nCALL INNER\nCALL EARLY\nSUBEND\n"
      "SUB INNER\nPRINT \"IN\"\nSUBEND\n");
  write("early.xblib", "");
  p.userLib = path("user.xblib");
  auto t = translate("CALL SHOW(1)\nCALL OUTER\nSUB EARLY\nSUBEND\nCALL MISSING\n", p);
  EXPECT_EQ(t.xb, (Lines{"100 CALL SHOW(1)", "110 CALL OUTER", "30000 SUB EARLY", "30010 SUBEND",
                         "30020 CALL MISSING", "30030 SUB SHOW(X)", "30040 PRINT \"USER\"", "30050 SUBEND",
                         "30060 SUB OUTER", "30070 CALL INNER", "30080 CALL EARLY", "30090 SUBEND",
                         "30100 SUB INNER", "30110 PRINT \"IN\"", "30120 SUBEND"}));
  // EARLY is defined in the program before any CALL of it, so the CALL from
  // the library routine registers it and nothing provides it.
  EXPECT_TRUE(t.logged(1, "Warning: Subroutine MISSING not declared."));
  EXPECT_TRUE(t.logged(1, "Warning: Subroutine EARLY not declared."));
  // Only the two warnings above are expected at level 1.
  EXPECT_EQ(t.count(1), 2);
}

TEST_F(LibraryTest, LocalRoutinesBuiltInsAndInternalNamesAreNeverLookedUp) {
  write("pkg.xbpkg", "INTERNAL: FASTSCROLL\n");
  Params p = withStdLib("SUB LOCALSUB\nPRINT \"LIB\"\nSUBEND\n");
  p.pkg = path("pkg.xbpkg");
  // LOCALSUB is called before its SUB header, so it is registered first and then marked local, and
  // the standard library's copy is not added. CLEAR and LINK are built in, and FASTSCROLL is
  // internal through the package.
  auto t = translate("CALL LOCALSUB\nCALL CLEAR::CALL LINK(\"X\")::CALL FASTSCROLL\nSUB LOCALSUB\nSUBEND\n", p);
  EXPECT_EQ(t.xb, (Lines{"100 CALL LOCALSUB", "110 CALL CLEAR::CALL LINK(\"X\")::CALL FASTSCROLL", "30000 SUB LOCALSUB",
                         "30010 SUBEND"}));
  EXPECT_TRUE(t.logged(4, "Found local User Subroutine LOCALSUB"));
  EXPECT_EQ(t.count(1), 0);
  // Two blanks: the message's own trailing blank is followed by INTSUB, which is " FASTSCROLL ".
  EXPECT_TRUE(t.logged(3, "Additional internal Subroutines:  FASTSCROLL "));
}

TEST_F(LibraryTest, RegistryWarningsForTheXbCompiler) {
  Params p = withStdLib("");
  // ACCEPT is reserved. The ABCDEFG names and the long name share their first six characters,
  // SPRITES cuts to SPRITE, and NC1, SV12 and L3 are internal prefixes with digits. The long name
  // is reported cut to ABCDEFGHIJKLMNOP.
  auto t = translate(
      "CALL ACCEPT\nCALL ABCDEFG1\nCALL ABCDEFG2\nCALL SPRITES\nCALL NC1\nCALL SV12\nCALL L3\nCALL NCX\n"
      "CALL ABCDEFGHIJKLMNOPQRS\n",
      p);
  for (const char* warning :
       {"Warning: ACCEPT is a reserved word in XB Compiler.",
        "Warning: ABCDEFG1 and ABCDEFG2 too similar for XB Compiler (only 6 significant chars)",
        "Warning: ABCDEFG1 and ABCDEFGHIJKLMNOP too similar for XB Compiler (only 6 significant chars)",
        "Warning: ABCDEFG2 and ABCDEFGHIJKLMNOP too similar for XB Compiler (only 6 significant chars)",
        "Warning: SPRITES is too similar to standard routine for XB Compiler (only 6 significant chars)",
        "Warning: NC1 is invalid in XB Compiler.", "Warning: SV12 is invalid in XB Compiler.",
        "Warning: L3 is invalid in XB Compiler.", "Warning: Subroutine ABCDEFGHIJKLMNOP not declared."}) {
    EXPECT_TRUE(t.logged(1, warning)) << warning;
  }
  // NCX has a non-digit after its prefix, so it draws no warning.
  EXPECT_FALSE(t.logged(1, "Warning: NCX is invalid in XB Compiler."));
}

TEST_F(LibraryTest, MissingLibraryIsAWarning) {
  Params p;
  p.userLib = path("missing.xblib");
  auto t = translate("CALL X\n", p);
  EXPECT_TRUE(t.logged(1, "WARNING: Library " + path("missing.xblib") + " not found. Check installation."));
  // The missing library is only a level-1 warning: no level-0 message is expected.
  EXPECT_EQ(t.count(0), 0);
}

TEST_F(LibraryTest, PackageRulesRewriteCalls) {
  // Rules are upper-cased when read, so lower-case rules match. The (P) rule passes the arguments
  // on, the GROW rule does not match its own CALL GROWMORE, and the quoted CALL CLS is left alone.
  write("pkg.xbpkg",
            "call cls -> call clear\n"
            "CALL PRINT(P) -> CALL LINK(\"PRINT\",P)\n"
            "CALL GROW -> CALL GROWMORE\n");
  Params p;
  p.pkg = path("pkg.xbpkg");
  auto t = translate("CALL CLS::CALL CLS\nCALL PRINT(1,\"A\")\nCALL GROW\nPRINT \"CALL CLS\"\n", p);
  EXPECT_EQ(t.xb, (Lines{"100 CALL CLEAR::CALL CLEAR", "110 CALL LINK(\"PRINT\",1,\"A\")", "120 CALL GROWMORE",
                         "130 PRINT \"CALL CLS\""}));
  // -LCLINK lowers the routine name inside the quotes of the LINK replacement.
  p.options = "-debug -LCLINK ";
  auto lower = translate("CALL PRINT(1,\"A\")\n", p);
  EXPECT_EQ(lower.xb, (Lines{"100 CALL LINK(\"print\",1,\"A\")"}));
}

// Packages and libraries hold as many rules and routines as they like.
TEST_F(LibraryTest, ManyPackageRulesAndRoutines) {
  std::string rules;
  for (int i = 0; i < 100; ++i)
    rules += "CALL R" + std::to_string(i) + "X -> CALL LINK(\"R" + std::to_string(i) + "X\")\n";
  write("big.xbpkg", rules);
  Params p;
  p.pkg = path("big.xbpkg");
  // The last and the first of the 100 rules both apply in one line.
  auto t = translate("CALL R99X::CALL R0X\n", p);
  EXPECT_EQ(t.xb, (Lines{"100 CALL LINK(\"R99X\")::CALL LINK(\"R0X\")"}));

  std::string calls, routines;
  for (int i = 0; i < 100; ++i) {
    calls += "CALL S" + std::to_string(i) + "X\n";
    routines += "SUB S" + std::to_string(i) + "X\nPRINT " + std::to_string(i) + "\nSUBEND\n";
  }
  auto many = translate(calls, withStdLib(routines));
  // 100 calls plus three lines for each of 100 routines; index 100 is the first line of the first
  // copied routine.
  ASSERT_EQ(many.xb.size(), 400u);
  EXPECT_EQ(many.xb[100], "1100 SUB S0X");
  EXPECT_EQ(many.xb.back(), "4090 SUBEND");
  EXPECT_EQ(many.count(0) + many.count(1), 0);
}

// A DATA item in a library routine, indented or not, never ends the routine.
TEST_F(LibraryTest, DataInALibraryRoutineIsCopiedWhole) {
  // Neither SUBEND as a DATA item nor the indented DATA line ends the copy of T.
  auto t = translate("CALL T\n", withStdLib("SUB T\n  DATA 1,SUBEND\n  READ A\nSUBEND\n"));
  EXPECT_EQ(t.xb, (Lines{"100 CALL T", "110 SUB T", "120 DATA 1,SUBEND", "130 READ A", "140 SUBEND"}));
}

// The statement after END ELSE goes through what its IF line went through:
// package rules, #CHAR placeholders and the lookup of the routines it calls.
TEST_F(LibraryTest, EndElseStatementIsRewrittenLikeItsLine) {
  uTICharset::setPattern(0, 65, "1111111111111111");
  write("pkg.xbpkg", "CALL CLS -> CALL CLEAR\n");
  Params p = withStdLib("SUB HELLO\nPRINT \"HI\"\nSUBEND\n");
  p.pkg = path("pkg.xbpkg");
  auto t = translate("IF X THEN BEGIN\nPRINT\nEND ELSE CALL CLS::CALL HELLO::A$=#CHAR1065\n", p);
  EXPECT_EQ(t.xb, (Lines{"100 IF X THEN GOSUB 20000 ELSE CALL CLEAR::CALL HELLO::A$=\"1111111111111111\"",
                         "110 END", "20000 PRINT", "20010 RETURN", "30000 SUB HELLO", "30010 PRINT \"HI\"",
                         "30020 SUBEND"}));
  EXPECT_EQ(t.count(0) + t.count(1), 0);
}

TEST_F(LibraryTest, AutocharDefinesChangedCharacters) {
  // In set 0, codes 65 to 68 fill one CALL CHAR (four patterns pass 48 characters) and 69 starts
  // the next; 70 and 71 are undefined, so 72 stands alone. In set 1, codes 0 to 5 fill one LINK
  // statement (six patterns pass 80) and 6 gets its own.
  for (int code = 65; code <= 69; ++code) uTICharset::setPattern(0, code, "0102030405060708");
  uTICharset::setPattern(0, 72, "FF00FF00FF00FF00");
  for (int code = 0; code <= 6; ++code) uTICharset::setPattern(1, code, "00000000000000AA");
  Params p = withStdLib("");
  auto t = translate("CALL AUTOCHAR\n", p);
  EXPECT_EQ(t.xb, (Lines{"100 CALL AUTOCHAR", "110 SUB AUTOCHAR",
                         "120 CALL CHAR(65,\"0102030405060708010203040506070801020304050607080102030405060708\")",
                         "130 CALL CHAR(69,\"0102030405060708\")", "140 CALL CHAR(72,\"FF00FF00FF00FF00\")",
                         "150 CALL LINK(\"CHAR2\",0,\"" + [] {
                           std::string s;
                           for (int i = 0; i < 6; ++i) s += "00000000000000AA";
                           return s;
                         }() + "\")",
                         "160 CALL LINK(\"CHAR2\",6,\"00000000000000AA\")", "170 SUBEND"}));
}

TEST_F(LibraryTest, CharPlaceholdersExpandFromTheSets) {
  uTICharset::setPattern(0, 65, "1111111111111111");
  uTICharset::setPattern(0, 66, "2222222222222222");
  uTICharset::setPattern(2, 0, "3333333333333333");
  // As set up above, #CHAR1065:2 gives the patterns of codes 65 and 66 of set 0, and the
  // lower-case #char3000 gives code 0 of set 2. #CHAR9999 is expected to give an empty string.
  auto t = translate("CALL CHAR(65,#CHAR1065:2)::A$=#char3000\nB$=#CHAR9999\n");
  EXPECT_EQ(t.xb, (Lines{"100 CALL CHAR(65,\"11111111111111112222222222222222\")::A$=\"3333333333333333\"",
                         "110 B$=\"\""}));
}
