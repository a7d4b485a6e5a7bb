#include "tokenizer/linetokenizer.h"

#include <gtest/gtest.h>

#include "tokenizer/test_support.h"
#include "tokenizer/varxref.h"

namespace {

using namespace utokenize;
using testsupport::bytes;
using testsupport::hex;
using testsupport::LogCapture;

// Loads `text` as a whole XB file and converts it.
void convert(const std::string& text, LogCapture* log = nullptr, bool tibas = false) {
  WRITELOG = log ? log->proc() : TLOGPROC();
  TIBAS = tibas;
  clearVars();
  loadLines(text);
  CONVERTLINES();
}

std::string tokensOf(const std::string& line, bool tibas = false) {
  convert(line, nullptr, tibas);
  EXPECT_EQ(MAXL, 1);
  return PRG[1].Tokens;
}

struct LineCase {
  const char* line;
  const char* tokens;
};

TEST(ConvertLines, ExamplesGiveTheirTokenBytes) {
  const LineCase cases[] = {
      {"100 PRINT \"HI\"", "9C C7 02 48 49"},
      {"110 GOTO 200", "86 C9 00 C8"},
      {"120 GO TO 200", "85 B1 C9 00 C8"},
      {"130 ON X GOTO 10,20", "9B 58 86 C9 00 0A B3 C9 00 14"},
      {"140 CALL CLEAR", "9D C8 05 43 4C 45 41 52"},
      {"140 call clear", "9D C8 05 43 4C 45 41 52"},
      {"150 A=1.5", "41 BE C8 03 31 2E 35"},
      // A signed exponent belongs to its number.
      {"160 A=1E-5", "41 BE C8 04 31 45 2D 35"},
      {"160 A=2.5E+3", "41 BE C8 06 32 2E 35 45 2B 33"},
      {"160 a=1e-5", "41 BE C8 04 31 45 2D 35"},
      {"160 A=.5E-3", "41 BE C8 05 2E 35 45 2D 33"},
      // Any other minus stays an operator.
      {"160 A=1E -5", "41 BE C8 02 31 45 C2 C8 01 35"},
      {"160 A=B1E-5", "41 BE 42 31 45 C2 C8 01 35"},
      {"160 A=Y-5", "41 BE 59 C2 C8 01 35"},
      {"160 A=E-5", "41 BE 45 C2 C8 01 35"},
      {"170 PRINT X ! note with GOTO", "9C 58 83 20 6E 6F 74 65 20 77 69 74 68 20 47 4F 54 4F"},
      {"180 REM Hello", "9A 20 48 65 6C 6C 6F"},
      {"190 DATA 1, abc ,\"x\"\"y\"", "93 C8 01 31 B3 C8 03 61 62 63 B3 C7 03 78 22 79"},
      {"200 A$=BIN$(\"22\")", "41 24 BE C7 01 22"},
      {"200 A$=\"\"\"\"", "41 24 BE C7 01 22"},
      {"200 A$=bin$(\"4142\")&\"C\"", "41 24 BE C7 02 41 42 B8 C7 01 43"},
      {"210 X::Y", "58 82 59"},
      {"220 X: :Y", "58 B5 B5 59"},
      // A remark is stored as typed: blanks, quotes and keywords included.
      {"230 ! END", "83 20 45 4E 44"},
      {"230 ! REM", "83 20 52 45 4D"},
      {"230 REM+", "9A 2B"},
      {"230 rem  Two  blanks", "9A 20 20 54 77 6F 20 20 62 6C 61 6E 6B 73"},
      {"230 PRINT \"A\" !\"B\"", "9C C7 01 41 83 22 42 22"},
      {"230 A=1 !2", "41 BE C8 01 31 83 32"},
      {"230 REM A \" B \" C \" D", "9A 20 41 20 22 20 42 20 22 20 43 20 22 20 44"},
      {"230 X=1::REM A::B", "58 BE C8 01 31 82 9A 20 41 3A 3A 42"},
      {"230 PRINT X!REM", "9C 58 83 52 45 4D"},
      {"230 A$=BIN$(\"41\")!BIN$(\"42\")", "41 24 BE C7 01 41 83 42 49 4E 24 28 22 34 32 22 29"},
      {"230 REMARK=1", "52 45 4D 41 52 4B BE C8 01 31"},
      // A name after CALL or SUB is a subprogram name, even REM.
      {"230 CALL REM(1)", "9D C8 03 52 45 4D B7 C8 01 31 B6"},
      {"230 CALL REM A", "9D C8 03 52 45 4D 41"},
      {"230 SUB REM :: REM X", "A1 C8 03 52 45 4D 82 9A 20 58"},
      {"240 ACCEPT AT(1,2) VALIDATE(UALPHA,NUMERIC)", "A4 F0 B7 C8 01 31 B3 C8 01 32 B6 FE B7 EA B3 E8 B6"},
      // IMAGE keeps its format as one value.
      {"100 IMAGE ###.##", "A3 C8 06 23 23 23 2E 23 23"},
      {"100 image  Total: ###  ", "A3 C8 0A 54 6F 74 61 6C 3A 20 23 23 23"},
      {"100 IMAGE \"$##.## \"\"X\"\"\"", "A3 C7 0A 24 23 23 2E 23 23 20 22 58 22"},
      {"100 IMAGE", "A3"},
      {"240 IF X THEN 100 ELSE 200", "84 58 B0 C9 00 64 81 C9 00 C8"},
      {"250 ON ERROR 300", "9B A5 C9 01 2C"},
      {"250 RESTORE 300", "94 C9 01 2C"},
      {"250 RUN 300", "A9 C9 01 2C"},
      {"250 RETURN 300", "88 C9 01 2C"},
      {"250 BREAK 100,200", "8E C9 00 64 B3 C9 00 C8"},
      {"250 UNBREAK 100", "8F C9 00 64"},
      {"250 PRINT USING 300:A", "9C ED C9 01 2C B5 41"},
      {"250 ON X GOSUB 10,20,30", "9B 58 87 C9 00 0A B3 C9 00 14 B3 C9 00 1E"},
      // A comma list outside line references stays numbers.
      {"260 PRINT 1,2", "9C C8 01 31 B3 C8 01 32"},
      {"260 PRINT #1:A$", "9C FD C8 01 31 B5 41 24"},
      {"260 IF A<=B THEN A=B", "84 41 BF BE 42 B0 41 BE 42"},
      {"270 SUB MYSUB(A,B$)", "A1 C8 05 4D 59 53 55 42 B7 41 B3 42 24 B6"},
      {"270 CALL HCHAR(1,2,42)", "9D C8 05 48 43 48 41 52 B7 C8 01 31 B3 C8 01 32 B3 C8 02 34 32 B6"},
      {"280 PRINT \"A\";\"B\"", "9C C7 01 41 B4 C7 01 42"},
      {"280 PRINT \"\"", "9C C7 00"},
      {"280 PRINT X\"A\"", "9C 58 C7 01 41"},
      // Lower-case names are the upper-case names, z included.
      {"290 zebra=Zoo", "5A 45 42 52 41 BE 5A 4F 4F"},
      // Characters from "{" on are not names and stay as they are.
      {"290 X={", "58 BE 7B"},
      // A blank after a quoted DATA item is not an item of its own.
      {"300 DATA \"A\" , \"B\"", "93 C7 01 41 B3 C7 01 42"},
      {"300 DATA", "93"},
      {"300 data x y,\"unclosed", "93 C8 03 78 20 79 B3 C7 08 75 6E 63 6C 6F 73 65 64"},
      // Remark text starting with a quote is kept as written.
      {"310 !\"hi\" there", "83 22 68 69 22 20 74 68 65 72 65"},
      {"320 REM", "9A"},
      {"330 PRINT \"ab", "9C C7 02 61 62"},
      // Literals joined in a chain, the last one unclosed.
      {"340 PRINT \"A\"\"B\"\"C\"", "9C C7 05 41 22 42 22 43"},
      {"340 PRINT \"A\"\"B", "9C C7 03 41 22 42"},
      {"340 PRINT \"A\"\"\"", "9C C7 02 41 22"},
      // A name met twice in a row, and another in between.
      {"350 X=X+Y*X", "58 BE 58 C1 59 C3 58"},
      {"350 score=SCORE+score", "53 43 4F 52 45 BE 53 43 4F 52 45 C1 53 43 4F 52 45"},
      // A name again after CALL is a subprogram name, not the name before.
      {"350 X=1::CALL X", "58 BE C8 01 31 82 9D C8 01 58"},
  };
  for (const LineCase& c : cases) EXPECT_EQ(hex(tokensOf(c.line)), hex(bytes(c.tokens))) << c.line;
}

TEST(ConvertLines, TiBasicModeAddsABlankToRemarks) {
  EXPECT_EQ(hex(tokensOf("180 REM Hello", true)), "9A 20 48 65 6C 6C 6F 20");
  EXPECT_EQ(hex(tokensOf("180 PRINT ! x", true)), "9C 83 20 78 20");
  EXPECT_EQ(hex(tokensOf("180 PRINT", true)), "9C");
}

TEST(ConvertLines, NamesGoToTheVariableTable) {
  convert("150 A=1.5\n160 B=A+A\n170 PRINT \"A\" ! A\n180 CALL KEY(0,K,S)\n");
  EXPECT_EQ(varCount(), 4);
  EXPECT_EQ(VLIST[1].Name, "A");
  EXPECT_EQ(VLIST[1].Lines, "150, 160");
  EXPECT_EQ(VLIST[2].Name, "B");
  EXPECT_EQ(VLIST[3].Name, "K");
  EXPECT_EQ(VLIST[4].Name, "S");
}

TEST(ConvertLines, ShortNamesReplaceLongOnes) {
  WRITELOG = nullptr;
  clearVars();
  VLIST[1] = {"SCORE", "S", ""};
  loadLines("100 SCORE=SCORE+1");
  CONVERTLINES();
  EXPECT_EQ(hex(PRG[1].Tokens), "53 BE 53 C1 C8 01 31");
  EXPECT_EQ(VLIST[1].Lines, "100");
}

TEST(LoadLines, SplitsNumberAndTextAndDropsStrangeLines) {
  LogCapture log;
  WRITELOG = log.proc();
  loadLines("  100   PRINT  \r\n\n\t\n0200X=1\n500\nABC\n32767 END\r=1\n");
  ASSERT_EQ(MAXL, 4);
  EXPECT_EQ(PRG[1].LineNr, 100);
  EXPECT_EQ(PRG[1].Text, "PRINT");
  EXPECT_EQ(PRG[2].LineNr, 200);
  EXPECT_EQ(PRG[2].Text, "X=1");
  EXPECT_EQ(PRG[3].LineNr, 500);
  EXPECT_EQ(PRG[3].Text, "");
  EXPECT_EQ(PRG[4].LineNr, 32767);
  EXPECT_TRUE(log.has(1, "Line 4is strange [ABC]"));
  EXPECT_TRUE(log.has(1, "Line 5is strange [=1]"));
  EXPECT_TRUE(log.has(2, "4 lines read."));
  EXPECT_EQ(log.count(1), 2);
}

// Line numbers the TI cannot hold, and text that would have to be cut, are
// errors naming the line; the line is not stored.
TEST(LoadLines, LineNumbersTheTiCannotHoldAreErrors) {
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"0 PRINT 1\n", "Error: Line number 0 is outside 1 to 32767 [0 PRINT 1]"},
      {"40000 PRINT 2\n", "Error: Line number 40000 is outside 1 to 32767 [40000 PRINT 2]"},
      {"99999999999 X\n", "Error: Line number 99999999999 is outside 1 to 32767 [99999999999 X]"},
      {"100 A\n100 B\n", "Error: Line number 100 is not above the line before it (100) [100 B]"},
      {"200 A\n150 B\n", "Error: Line number 150 is not above the line before it (200) [150 B]"},
      {"10REM " + std::string(300, 'X') + "\n", "Error: Line 10 is longer than 255 characters"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    WRITELOG = log.proc();
    loadLines(c.text);
    EXPECT_TRUE(log.has(0, c.error)) << c.text;
    EXPECT_EQ(log.count(0), 1) << c.text;
    for (int32_t i = 1; i <= MAXL; ++i) EXPECT_NE(PRG[i].Text, "B") << c.text;
  }
  // The edges the TI holds.
  LogCapture log;
  WRITELOG = log.proc();
  loadLines("1 A\n32767 B\n");
  EXPECT_EQ(log.count(0), 0);
  ASSERT_EQ(MAXL, 2);
  EXPECT_EQ(PRG[2].LineNr, 32767);
  loadLines("10REM " + std::string(251, 'X'));
  EXPECT_EQ(PRG[1].Text.size(), 255u);
}

TEST(LoadLines, TheTableHoldsEveryLineNumberTheTiHas) {
  std::string text;
  for (int i = 1; i <= 32767; ++i) text += std::to_string(i) + " END\n";
  LogCapture log;
  WRITELOG = log.proc();
  loadLines(text);
  EXPECT_EQ(MAXL, 32767);
  EXPECT_EQ(PRG[32767].LineNr, 32767);
  EXPECT_EQ(log.count(0) + log.count(1), 0);
}

TEST(ConvertLines, EmptyProgramLogsZeroStatistics) {
  LogCapture log;
  STATREC.Size = 99;
  convert("", &log);
  EXPECT_EQ(MAXL, 0);
  EXPECT_EQ(PSIZE, 0);
  EXPECT_EQ(STATREC.Size, 0);
  EXPECT_TRUE(log.has(2, "0 lines read."));
  EXPECT_TRUE(log.has(2, "  Code-Size:        0"));
  EXPECT_TRUE(log.has(2, "  Total Size:       0"));
}

TEST(ConvertLines, StatisticsCountTokensTableAndLengthBytes) {
  LogCapture log;
  convert("10 PRINT\n20 A=1\n", &log);
  // 1 + 5 token bytes, two table entries of 4, two length and two zero bytes.
  EXPECT_EQ(PSIZE, 18);
  EXPECT_EQ(STATREC.Size, 18);
  for (const char* line : {"Program Statistics in Bytes", "  Code-Size:        6",
                           "  Line-Nr Table:    8 for 2 lines.", "  Length&Stop Byte: 4",
                           "  Total Size:       18"})
    EXPECT_TRUE(log.has(2, line)) << line;
  EXPECT_TRUE(log.has(3, "Variable Cross-Reference"));
  EXPECT_TRUE(log.has(3, "A" + std::string(31, ' ') + std::string(9, ' ') + "20"));
}

TEST(ConvertLines, TraceShowsAtomsAndBytes) {
  LogCapture log;
  convert("100 PRINT \"HI\"\n110 A$=BIN$(\"00\")\n", &log);
  EXPECT_TRUE(log.has(5, "100 PRINT \"HI\" -> PRINT|\"HI\"| -> 9C[PRINT] C7[Quotedstring] 02 48 49 (???HI)"));
  EXPECT_TRUE(log.has(5, "110 A$=\"#\" -> A$|=|\"#\"| -> 41 24 BE[=] C7[Quotedstring] 01 00 (A$\?\?\?\?)"));
}

TEST(ConvertLines, DataItemsAreTraced) {
  LogCapture log;
  convert("190 DATA 1, abc\n", &log);
  EXPECT_TRUE(log.has(5, "  DATA [1]"));
  EXPECT_TRUE(log.has(5, "  DATA [,]"));
  EXPECT_TRUE(log.has(5, "  DATA [abc]"));
}

TEST(Hexout, WritesKeywordsAndPrintableText) {
  EXPECT_EQ(HEXOUT(bytes("9C C7 02 48 49")), "9C[PRINT] C7[Quotedstring] 02 48 49 (???HI)");
  EXPECT_EQ(HEXOUT(bytes("B9 7F 20")), "B9 7F 20 (?? )");
  EXPECT_EQ(HEXOUT(""), "()");
}

TEST(ConvertLines, BadBinDigitsSpoilOnlyTheirLine) {
  LogCapture log;
  convert("10 A$=BIN$(\"4G\")\n20 PRINT\n", &log);
  EXPECT_TRUE(log.has(0, "Error atomizing line 10."));
  EXPECT_EQ(PRG[1].Tokens, "");
  EXPECT_EQ(hex(PRG[2].Tokens), "9C");
}

TEST(ConvertLines, FailuresThatEndTheConversion) {
  std::string bigProgram;
  for (int i = 1; i <= 2048; ++i)
    bigProgram += std::to_string(i) + " PRINT \"" + std::string(30, 'X') + "\"\n";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"line reference above 65535", "10 GOTO 65536\n"},
      {"program above 65535 bytes", bigProgram},
  };
  for (const auto& c : cases) {
    WRITELOG = nullptr;
    clearVars();
    loadLines(c.text);
    EXPECT_ANY_THROW(CONVERTLINES()) << c.what;
  }
  // The same lines within their limits convert.
  EXPECT_NO_THROW(convert("10 GOTO 65535\n"));
}

// Only the TI's own limits remain: a line of many atoms and a program of
// many names and lines convert.
TEST(ConvertLines, ManyAtomsNamesAndLinesConvert) {
  std::string atoms = "10 ";  // 126 names with their commas and one more: 253 atoms
  for (int i = 0; i < 126; ++i) atoms += "A,";
  atoms += "B";
  std::string data = "20 DATA ";
  for (int i = 0; i < 120; ++i) data += "1,";
  data += "2";
  LogCapture log;
  convert(atoms + "\n" + data + "\n", &log);
  EXPECT_EQ(log.count(0), 0);
  EXPECT_EQ(PRG[1].Tokens.size(), 253u);
  EXPECT_EQ(PRG[2].Tokens.size(), 1u + 121 * 3 + 120);

  // A number of one character makes three bytes: a statement can make
  // nearly twice as many bytes as it has characters.
  std::string numbers = "5 PRINT 1";
  std::string numberBytes = "\x9C\xC8\x01" "1";
  for (int i = 0; i < 120; ++i) {
    numbers += ",1";
    numberBytes += "\xB3\xC8\x01" "1";
  }
  LogCapture many;
  convert(numbers + "\n" + atoms + "\n", &many);
  EXPECT_EQ(many.count(0), 0);
  EXPECT_EQ(PRG[1].Tokens, numberBytes);
  EXPECT_EQ(PRG[2].Tokens.size(), 253u);

  std::string manyNames;
  for (int i = 0; i < 3000; ++i) manyNames += std::to_string(i + 1) + " V" + std::to_string(i) + "=1\n";
  LogCapture names;
  convert(manyNames, &names);
  EXPECT_EQ(names.count(0), 0);
  EXPECT_EQ(MAXL, 3000);
  EXPECT_EQ(varCount(), 3000);
  EXPECT_EQ(VLIST[3000].Name, "V2999");
  EXPECT_EQ(VLIST[3000].Lines, "3000");
}

TEST(ConvertLines, LongDataAndImageLinesHaveNoAtomLimit) {
  std::string data = "10 DATA ";
  for (int i = 0; i < 50; ++i) data += "1, ";
  data += "2";
  LogCapture log;
  convert(data + "\n20 IMAGE " + std::string(200, '#') + "\n", &log);
  EXPECT_EQ(log.count(0), 0);
  EXPECT_EQ(PRG[1].Tokens.size(), 1u + 51 * 3 + 50);
  EXPECT_EQ(PRG[2].Tokens.substr(0, 3), bytes("A3 C8 C8"));
}

TEST(ConvertLines, UnresolvedLabelsAreReported) {
  const struct {
    const char* line;
    bool reported;
  } cases[] = {
      {"10 GOTO LABEL::PRINT", true},
      {"10 IF X THEN DONE ELSE 20::PRINT", true},
      {"10 IF X THEN Y=1::PRINT", false},
      {"10 GOTO LABEL", false},
      {"10 GOSUB 100::PRINT", false},
      // A string variable is the format of PRINT USING, not a label.
      {"10 PRINT USING F$:X::PRINT", false},
      {"10 DISPLAY AT(1,1)USING F$:X::CALL KEY(0,K,S)", false},
      // Bytes inside a string or a remark are no tokens.
      {"10 PRINT \"\x86X\"::PRINT", false},
      {"10 PRINT ! GOTO X::PRINT", false},
      {"10 PRINT \"A\"::GOTO LABEL::PRINT", true},
      // A byte typed in a name, in an atom kept as written, or in the remark
      // after CALL ! (where "!" is a name) stands where a token would.
      {"10 A\x86LABEL::PRINT", true},
      {"10 PRINT {\x86X::PRINT", true},
      {"10 CALL !\x86X\x82P", true},
  };
  for (const auto& c : cases) {
    LogCapture log;
    convert(c.line, &log);
    const bool reported = log.has(3, "ERROR: Unresolved Label in <" + PRG[1].Text + ">");
    EXPECT_EQ(reported, c.reported) << c.line;
    if (c.reported) {
      EXPECT_TRUE(log.has(3, "   >>> 00000082"));
    }
  }
}

}  // namespace

namespace {

// Hostile text: quotes, separators, BIN$ calls, exponents, keywords and
// bytes outside ASCII in random order. Nothing may crash; a conversion
// either ends with an exception or accounts for every byte it produced.
TEST(ConvertLines, HostileTextNeverCrashes) {
  const std::vector<std::string> pieces = {
      "\"",    "BIN$(\"", "4",     "G",      "2",          "E",     "-",      "+",
      "1",     ".",       " ",     ":",      "::",         "!",     "REM",    "DATA ",
      "IMAGE ", ",",       "(",     ")",      "GOTO ",      "GO TO ", "CALL ",  "SUB ",
      "THEN ", "A",       "z",     "{",      "\x80",       "\xFF",  std::string(1, '\0'),
      "9999999", "#",     "&"};
  int converted = 0;
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  for (int round = 0; round < 200; ++round) {
    std::string text;
    for (int line = 0; line < 20; ++line) {
      text += std::to_string(next() % 40000) + " ";
      const int count = static_cast<int>(next() % 60);
      for (int i = 0; i < count; ++i) {
        text += pieces[next() % pieces.size()];
      }
      text += "\n";
    }
    WRITELOG = [](int32_t, const std::string&) {};
    clearVars();
    loadLines(text);
    try {
      CONVERTLINES();
    } catch (const std::exception&) {
      continue;
    }
    uint32_t size = 0;
    for (int i = 1; i <= MAXL; ++i) size += static_cast<uint32_t>(PRG[i].Tokens.size()) + 6;
    EXPECT_EQ(PSIZE, size);
    ++converted;
  }
  EXPECT_GT(converted, 20);  // the mix is not all failures
}

}  // namespace
