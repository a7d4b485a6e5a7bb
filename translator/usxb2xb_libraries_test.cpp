// Libraries, packages, the XB compiler's name checks and the character
// patterns the translator takes from the character sets.
#include <gtest/gtest.h>

#include "chared/uticharset.h"
#include "translator/translate_fixture.h"

using Lines = std::vector<std::string>;

class LibraryTest : public TranslatorTest {
 protected:
  void SetUp() override {
    TranslatorTest::SetUp();
    uTICharset::INITCSET();
  }
  Params withStdLib(const std::string& stdlib) {
    write("StdLib.xblib", stdlib);
    Params p;
    p.options = "-debug -STDLIB ";
    return p;
  }
};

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
  EXPECT_EQ(t.count(1), 2);
}

TEST_F(LibraryTest, LocalRoutinesBuiltInsAndInternalNamesAreNeverLookedUp) {
  write("pkg.xbpkg", "INTERNAL: FASTSCROLL\n");
  Params p = withStdLib("SUB LOCALSUB\nPRINT \"LIB\"\nSUBEND\n");
  p.pkg = path("pkg.xbpkg");
  auto t = translate("CALL LOCALSUB\nCALL CLEAR::CALL LINK(\"X\")::CALL FASTSCROLL\nSUB LOCALSUB\nSUBEND\n", p);
  EXPECT_EQ(t.xb, (Lines{"100 CALL LOCALSUB", "110 CALL CLEAR::CALL LINK(\"X\")::CALL FASTSCROLL", "30000 SUB LOCALSUB",
                         "30010 SUBEND"}));
  EXPECT_TRUE(t.logged(4, "Found local User Subroutine LOCALSUB"));
  EXPECT_EQ(t.count(1), 0);
  EXPECT_TRUE(t.logged(3, "Additional internal Subroutines:  FASTSCROLL "));
}

TEST_F(LibraryTest, RegistryWarningsForTheXbCompiler) {
  Params p = withStdLib("");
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
  EXPECT_FALSE(t.logged(1, "Warning: NCX is invalid in XB Compiler."));
}

TEST_F(LibraryTest, MissingLibraryIsAWarning) {
  Params p;
  p.userLib = path("missing.xblib");
  auto t = translate("CALL X\n", p);
  EXPECT_TRUE(t.logged(1, "WARNING: Library " + path("missing.xblib") + " not found. Check installation."));
  EXPECT_EQ(t.count(0), 0);
}

TEST_F(LibraryTest, PackageRulesRewriteCalls) {
  write("pkg.xbpkg",
            "call cls -> call clear\n"
            "CALL PRINT(P) -> CALL LINK(\"PRINT\",P)\n"
            "CALL GROW -> CALL GROWMORE\n");
  Params p;
  p.pkg = path("pkg.xbpkg");
  auto t = translate("CALL CLS::CALL CLS\nCALL PRINT(1,\"A\")\nCALL GROW\nPRINT \"CALL CLS\"\n", p);
  EXPECT_EQ(t.xb, (Lines{"100 CALL CLEAR::CALL CLEAR", "110 CALL LINK(\"PRINT\",1,\"A\")", "120 CALL GROWMORE",
                         "130 PRINT \"CALL CLS\""}));
  p.options = "-debug -LCLINK ";
  auto lower = translate("CALL PRINT(1,\"A\")\n", p);
  EXPECT_EQ(lower.xb, (Lines{"100 CALL LINK(\"print\",1,\"A\")"}));
}

TEST_F(LibraryTest, TableOverflowsStopCleanly) {
  std::string rules;
  for (int i = 0; i < 65; ++i) rules += "CALL R" + std::to_string(i) + " -> CALL CLEAR\n";
  write("big.xbpkg", rules);
  Params p;
  p.pkg = path("big.xbpkg");
  auto t = translate("PRINT\n", p);
  EXPECT_TRUE(t.logged(0, "ERROR: Too many package rules (max 64)."));
  EXPECT_TRUE(t.xb.empty());

  std::string calls;
  for (int i = 0; i < 65; ++i) calls += "CALL S" + std::to_string(i) + "X\n";
  auto many = translate(calls, withStdLib(""));
  EXPECT_TRUE(many.logged(0, "ERROR: Too many SUB routines (max 64)."));
}

TEST_F(LibraryTest, AutocharDefinesChangedCharacters) {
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
  auto t = translate("CALL CHAR(65,#CHAR1065:2)::A$=#char3000\nB$=#CHAR9999\n");
  EXPECT_EQ(t.xb, (Lines{"100 CALL CHAR(65,\"11111111111111112222222222222222\")::A$=\"3333333333333333\"",
                         "110 B$=\"\""}));
}
