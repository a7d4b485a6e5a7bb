/*
 * Checks the uHex2Bin tools as plain functions of their input text, mostly through tables of
 * cases. Undo and the column range live in namespace-level variables, so the tests that read them
 * set that state first.
 */
#include "hex2bin/uhex2bin.h"

#include <gtest/gtest.h>

using namespace uHex2Bin;

namespace {

using Lines = std::vector<std::string>;

// Every output keeps the input's length, one blank per dropped byte, so the four-byte non-ASCII
// case gives four blanks. A lone line feed as in "\n4" is blanked because no CR precedes it.
TEST(Hex2Bin, RemoveNonHexKeepsColumns) {
  struct Case {
    std::string in;
    bool sibling;
    std::string out;
  };
  const Case cases[] = {
      {"A=1F2", true, "  1F2"},
      {"A B", true, "   "},
      {"A=1F2", false, "A 1F2"},
      {"A B", false, "A B"},
      {"x41,42;", true, " 41 42 "},
      {"41\t42\v43\r\n44", true, "41\t42\v43\r\n44"},  // tab, VT and the CR LF line end stay
      {"41\n42", true, "41 42"},                      // a line feed on its own does not
      {"\n4", false, " 4"},
      {"g\xc3\xa9z", false, "    "},
      {"", true, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(removeNonHex(c.in, c.sibling), c.out) << c.in << " sibling " << c.sibling;
}

// "41  42   43" loses one pair of blanks from each gap, giving "4142 43". The line "44 " and the
// leftover single blank are then trimmed, and the empty lines are dropped along with the trailing
// line end.
TEST(Hex2Bin, CondenseRemovesBlankPairsAndEmptyLines) {
  EXPECT_EQ(condense("41  42   43\r\n\r\n  44 \r\n   \r\n"), "4142 43\r\n44");
  EXPECT_EQ(condense("  \t \r\n"), "");
  EXPECT_EQ(condense("A    B"), "AB");
  EXPECT_EQ(condense(""), "");
}

// rc1 2 and rc2 3 remove the third character of each line, so "GHIJKL" becomes "GHJKL" and the
// short "X" is untouched.
TEST(Hex2Bin, RemoveColsCutsEveryLine) {
  EXPECT_EQ(removeCols("AB CD EF\r\nGHIJKL\r\nX", 2, 3), "ABCD EF\r\nGHJKL\r\nX");
  EXPECT_EQ(removeCols("0000: 41 42\r\n0008: 43 44\r\n", 0, 6), "41 42\r\n43 44\r\n");
  EXPECT_EQ(removeCols("ABC", 1, 1), "ABC");
  // A long line keeps its whole rest.
  const std::string longLine(300, 'A');
  EXPECT_EQ(removeCols("XY" + longLine, 0, 2), longLine);
}

// Removing ">0" turns ">0A" into "A" and ">00" into "0", so only the leading zero goes. "
// byte" leaves nine blanks once "byte" is gone, and one survives the removal of eight.
TEST(Hex2Bin, ReplaceAndByteList) {
  EXPECT_EQ(replaceAll("0x41, 0x42", "0x", ""), "41, 42");
  EXPECT_EQ(replaceAll("0X41 0x42", "0x", ""), "0X41 42");
  EXPECT_EQ(replaceAll("41", "", "Z"), "41");
  EXPECT_EQ(byteListToHex("byte >0A,>03"), " A3");
  EXPECT_EQ(byteListToHex("        byte >01,>0F\r\n        byte >0C,>00"), " 1F\r\n C0");
}

// With two, pieces hold four digits. "4142\n4344" runs on as eight digits because a lone line feed
// does not break, then splits after four.
TEST(Hex2Bin, CreateBinLines) {
  BinOptions defaults;
  const std::string run200(200, 'A');
  struct Case {
    const char* name;
    std::string in;
    BinOptions opt;
    Lines out;
  };
  BinOptions noData;
  noData.dataStatements = false;
  BinOptions ignoreCRLF;
  ignoreCRLF.ignoreCRLF = true;
  BinOptions ignoreTab;
  ignoreTab.ignoreTab = true;
  BinOptions lower;
  lower.uppercase = false;
  BinOptions two;
  two.maxBytes = 2;
  BinOptions zero;
  zero.maxBytes = 0;
  const Case cases[] = {
      {"defaults", "41 42 43", defaults, {"DATA \"414243\""}},
      {"long run", run200, defaults, {"DATA \"" + run200.substr(0, 192) + "\"", "DATA \"" + run200.substr(0, 8) + "\""}},
      {"line feeds do not break", "4142\n4344", two, {"DATA \"4142\"", "DATA \"4344\""}},
      {"line feeds only", "41\n42\n43", defaults, {"DATA \"414243\""}},
      {"CR LF breaks", "41 42\r\n43", defaults, {"DATA \"4142\"", "DATA \"43\""}},
      {"VT breaks", "41\v42", defaults, {"DATA \"41\"", "DATA \"42\""}},
      {"ignore CRLF", "41 42\r\n43\v44", ignoreCRLF, {"DATA \"41424344\""}},
      {"tab breaks", "41\t42", defaults, {"DATA \"41\"", "DATA \"42\""}},
      {"ignore tab", "41\t42", ignoreTab, {"DATA \"4142\""}},
      {"no DATA", "41", noData, {"\"41\""}},
      {"upper case", "ab,cd", defaults, {"DATA \"ABCD\""}},
      {"case kept", "ab,cd", lower, {"DATA \"abcd\""}},
      {"odd digit count", "414", defaults, {"DATA \"414\""}},
      {"empty pieces dropped", "\r\n\t\r\nzz\r\n", defaults, {}},
      {"empty input", "", defaults, {}},
      {"maximum 0", "414243", zero, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(createBin(c.in, c.opt), c.out) << c.name;
}

// BAK is shared state, so the test clears it first; remembering an empty text counts as no step at
// all.
TEST(Hex2Bin, UndoGoesBackOneStep) {
  resetUndo();
  EXPECT_EQ(undo("now"), "now");  // nothing to undo right after opening
  rememberForUndo("before");
  EXPECT_EQ(undo("after"), "before");
  EXPECT_EQ(undo("before"), "before");  // one level: undo again gives the same text
  rememberForUndo("");
  EXPECT_EQ(undo("x"), "x");
  rememberForUndo("y");
  resetUndo();
  EXPECT_EQ(undo("x"), "x");
}

// RC2 is start plus length, so a zero length means no range.
TEST(Hex2Bin, ColumnSelectionCaption) {
  setColumnSelection(4, 0);
  EXPECT_FALSE(hasColumnSelection());
  EXPECT_EQ(removeColsCaption(), "Remove Cols: ");
  setColumnSelection(2, 5);
  EXPECT_TRUE(hasColumnSelection());
  EXPECT_EQ(RC1, 2);
  EXPECT_EQ(RC2, 7);
  EXPECT_EQ(removeColsCaption(), "Remove Cols: 2 to 7");
}

// In the round trip, the CR LF form lets removeNonHex keep both lines, giving "  41\n  42".
TEST(Hex2Bin, WindowTextConversion) {
  EXPECT_EQ(toToolText("41\n42\r43\r\n"), "41\r\n42\r\n43\r\n");
  EXPECT_EQ(fromToolText("41\r\n42\r43\v44"), "41\n42\n43\v44");
  // A clean-up keeps the window's lines and columns.
  EXPECT_EQ(fromToolText(removeNonHex(toToolText("a:41\nb:42"), true)), "  41\n  42");
}

}  // namespace
