/*
 * Exercises the character-set model on its shared global state. Each CharsetTest starts from
 * INITCSET and a fresh temporary folder, which TearDown removes. Entries are edited through
 * setPattern, setGroup and direct writes to CSET. They are then checked against the preview
 * bitmap, the exact text SAVECSET writes, what LOADCSET reads back or rejects, and the expansions
 * GetChar and GetCharIfDefined give. The generation counter is checked last.
 */
#include "chared/uticharset.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/fileutil.h"

using namespace uTICharset;

namespace {

class CharsetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // INITCSET comes first because CSET and CSPREV are shared by every test and would otherwise
    // carry patterns and groups over from the test before.
    INITCSET();
    // The random seed and the test name keep the folders of separate tests and runs apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("uticharset_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::string writeCset(const std::string& name, const std::string& text) const {
    const std::string p = path(name);
    // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that returns
    // a value; a failed write is reported and the path is still returned.
    EXPECT_TRUE(fileutil::writeFile(p, text));
    return p;
  }
  // Writes the four group fields directly; setPattern changes only the pattern, so tests need this
  // to give an entry a group.
  static void setGroup(int set, int code, int32_t kind, int32_t base, int32_t cols, int32_t rows) {
    CharEntry& e = CSET[set][code];
    e.GroupKind = kind;
    e.GroupBase = base;
    e.GroupCols = cols;
    e.GroupRows = rows;
  }
  // Each mismatch is tagged with set and code, so a failure inside a loop over all 768 entries
  // names the entry.
  static void expectEntry(int set, int code, const std::string& pattern, int32_t kind, int32_t base, int32_t cols,
                          int32_t rows) {
    const CharEntry& e = CSET[set][code];
    EXPECT_EQ(e.Pattern, pattern) << set << "/" << code;
    EXPECT_EQ(e.GroupKind, kind) << set << "/" << code;
    EXPECT_EQ(e.GroupBase, base) << set << "/" << code;
    EXPECT_EQ(e.GroupCols, cols) << set << "/" << code;
    EXPECT_EQ(e.GroupRows, rows) << set << "/" << code;
  }

  std::filesystem::path dir_;
};

const std::string kSquare = "FF818181818181FF";

// Sets 0 and 1 hold the standard patterns of codes 32..126 and nothing elsewhere, and set 2 holds
// none. Every entry is ungrouped except code 0 of set 2, a one-character group with base 0.
TEST_F(CharsetTest, InitHoldsStandardPatternsAndOneStartGroup) {
  for (int s = 0; s < kSetCount; ++s)
    for (int c = 0; c < kCodeCount; ++c) {
      const bool standard = s < 2 && c >= 32 && c <= 126;
      EXPECT_EQ(CSET[s][c].Pattern, standard ? std::string(TICHAR[c - 32]) : std::string()) << s << "/" << c;
      if (s == 2 && c == 0)
        expectEntry(2, 0, "", 0, 0, 1, 1);
      else
        EXPECT_EQ(CSET[s][c].GroupKind, -1);
    }
  EXPECT_EQ(GetTIChar(65), "003844447C444444");
  EXPECT_EQ(GetTIChar(31), "");
  EXPECT_EQ(GetTIChar(127), "");
}

TEST_F(CharsetTest, InitUndoesEarlierChanges) {
  setPattern(0, 65, kSquare);
  setGroup(0, 65, 1, 65, 2, 2);
  setPattern(2, 10, kSquare);
  INITCSET();
  expectEntry(0, 65, GetTIChar(65), -1, -1, 0, 0);
  expectEntry(2, 10, "", -1, -1, 0, 0);
  // Pixel (16, 80) is column 0 of set 2, row 0 of code 10. It is white again because the reset
  // cleared the pattern and marked the entry stale.
  EXPECT_EQ(CSPREV.at(16, 80), PreviewBitmap::kWhite);
}

TEST_F(CharsetTest, PreviewShowsSetBitsBlack) {
  // Code 65 of set 0: row 1 is 38 = 00111000.
  const int y = 8 * 65 + 1;
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(CSPREV.at(i, y), (i >= 2 && i <= 4) ? PreviewBitmap::kBlack : PreviewBitmap::kWhite) << i;
  // The auxiliary set starts empty, so all white.
  for (int i = 16; i < 24; ++i) EXPECT_EQ(CSPREV.at(i, y), PreviewBitmap::kWhite);

  // A short pattern renders white where it has no bits; set 1 column is 8..15.
  setPattern(1, 0, "F0");
  // "F0" gives row 0 the bits 11110000, so pixels 8..11 of set 1 are black and 12 is white; row 1
  // has no digits and draws white.
  EXPECT_EQ(CSPREV.at(8, 0), PreviewBitmap::kBlack);
  EXPECT_EQ(CSPREV.at(11, 0), PreviewBitmap::kBlack);
  EXPECT_EQ(CSPREV.at(12, 0), PreviewBitmap::kWhite);
  EXPECT_EQ(CSPREV.at(8, 1), PreviewBitmap::kWhite);
  // Lower-case digits count; anything else is no bits.
  setPattern(1, 1, "aG");
  // Digit "a" is 1010 and "G" is no hex digit, so row 0 of code 1 is black only at pixels 0 and 2.
  const int row = 8 * 1;
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(CSPREV.at(8 + i, row), (i == 0 || i == 2) ? PreviewBitmap::kBlack : PreviewBitmap::kWhite) << i;

  // Once drawn, an entry follows a direct edit of CSET only when asked to.
  EXPECT_EQ(CSPREV.at(23, 8 * 255 + 7), PreviewBitmap::kWhite);
  CSET[2][255].Pattern = "000000000000000F";
  EXPECT_EQ(CSPREV.at(23, 8 * 255 + 7), PreviewBitmap::kWhite);
  CALLCHARUPDATE(2, 255);
  // Row 7 ends in F, 1111, which covers pixels 20..23 of set 2; pixel 19 comes from the 0 before
  // it.
  EXPECT_EQ(CSPREV.at(23, 8 * 255 + 7), PreviewBitmap::kBlack);
  EXPECT_EQ(CSPREV.at(19, 8 * 255 + 7), PreviewBitmap::kWhite);
  CALLCHARUPDATE(3, 0);  // out of range: nothing happens
  CALLCHARUPDATE(0, 256);
  CALLCHARUPDATE(-1, -1);
}

TEST_F(CharsetTest, SetPatternCutsToSixteen) {
  setPattern(0, 200, "0123456789ABCDEF0123");
  EXPECT_EQ(CSET[0][200].Pattern, "0123456789ABCDEF");
  // Set 5 fails the range check, so nothing is stored and no entry is rendered.
  setPattern(5, 0, kSquare);  // ignored
}

TEST_F(CharsetTest, FreshModelSavesOneEmptyLine) {
  const std::string p = path("fresh.cset");
  EXPECT_TRUE(SAVECSET(p).ok);
  // Nothing differs from the standard state, so renderCset writes only the closing empty line.
  EXPECT_EQ(fileutil::readFile(p), "\n");
}

TEST_F(CharsetTest, SaveWritesFixedColumns) {
  setPattern(0, 65, kSquare);
  setGroup(0, 65, 0, 65, 1, 1);
  setPattern(1, 7, "00FF00FF00FF00FF");
  setGroup(1, 7, 1, 6, 2, 2);
  setPattern(2, 255, "0102040810204080");
  setGroup(2, 255, 3, 250, 16, 8);
  const std::string p = path("cols.cset");
  ASSERT_TRUE(SAVECSET(p).ok);
  EXPECT_EQ(fileutil::readFile(p),
            "1065,\"FF818181818181FF\",0-065:01-01\n"
            "2007,\"00FF00FF00FF00FF\",1-006:02-02\n"
            "3255,\"0102040810204080\",3-250:16-08\n"
            "\n");
  // Each line is 35 characters. Columns 1..4 hold (set + 1) * 1000 + code, so 1065 is set 0, code
  // 65. The pattern fills 7..22, kind sits at 25, base at 27..29, columns at 31..32 and rows at
  // 34..35.
  EXPECT_EQ(std::string("1065,\"FF818181818181FF\",0-065:01-01").size(), 35u);
}

TEST_F(CharsetTest, StandardPatternIsNotWrittenEvenInAGroup) {
  // The group alone is not enough: renderCset skips an entry whose pattern is empty or equal to
  // the standard one, whatever its set or group.
  setGroup(0, 66, 1, 66, 2, 2);  // pattern stays the standard one
  CSET[2][66].Pattern = GetTIChar(66);  // standard in the auxiliary set too
  const std::string p = path("std.cset");
  ASSERT_TRUE(SAVECSET(p).ok);
  EXPECT_EQ(fileutil::readFile(p), "\n");
}

TEST_F(CharsetTest, UngroupedChangeIsWrittenAsItsOwnGroup) {
  setPattern(0, 65, kSquare);  // GroupKind stays -1
  setPattern(2, 3, "FF");      // short pattern, filled with blank rows
  const std::string p = path("own.cset");
  ASSERT_TRUE(SAVECSET(p).ok);
  // An ungrouped entry is written as kind 0, with its own code as base and one column and row, so
  // it loads back grouped and not as kind -1.
  EXPECT_EQ(fileutil::readFile(p),
            "1065,\"FF818181818181FF\",0-065:01-01\n"
            "3003,\"FF00000000000000\",0-003:01-01\n"
            "\n");
  INITCSET();
  ASSERT_TRUE(LOADCSET(p).ok);
  expectEntry(0, 65, kSquare, 0, 65, 1, 1);
  expectEntry(2, 3, "FF00000000000000", 0, 3, 1, 1);
}

TEST_F(CharsetTest, SaveAndLoadRoundTrip) {
  setPattern(0, 65, kSquare);
  setGroup(0, 65, 1, 65, 2, 2);
  setPattern(1, 0, "0000000000000001");
  setGroup(1, 0, 2, 0, 16, 1);
  setPattern(2, 0, "8000000000000000");  // keeps its start group 0/0/1/1
  setPattern(2, 128, "AAAAAAAAAAAAAAAA");
  // Columns and rows of 0 pass the loader's range check, so they survive the round trip as stored.
  setGroup(2, 128, 0, 120, 0, 0);  // a dissolved group keeps zero columns and rows
  const std::string p = path("trip.cset");
  ASSERT_TRUE(SAVECSET(p).ok);

  INITCSET();
  const CsetResult r = LOADCSET(p);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.error, "");
  expectEntry(0, 65, kSquare, 1, 65, 2, 2);
  expectEntry(1, 0, "0000000000000001", 2, 0, 16, 1);
  expectEntry(2, 0, "8000000000000000", 0, 0, 1, 1);
  expectEntry(2, 128, "AAAAAAAAAAAAAAAA", 0, 120, 0, 0);
  // An entry the file does not name keeps the state INITCSET gave it.
  expectEntry(0, 66, GetTIChar(66), -1, -1, 0, 0);
  // Loaded entries are rendered: row 0 of set 2 code 0 has its leftmost pixel set.
  EXPECT_EQ(CSPREV.at(16, 0), PreviewBitmap::kBlack);
  EXPECT_EQ(CSPREV.at(17, 0), PreviewBitmap::kWhite);
}

TEST_F(CharsetTest, LoadKeepsEntriesTheFileDoesNotName) {
  setPattern(0, 70, kSquare);
  const std::string p = writeCset("one.cset", "1065,\"00FF00FF00FF00FF\",0-065:01-01\n\n");
  ASSERT_TRUE(LOADCSET(p).ok);
  EXPECT_EQ(CSET[0][65].Pattern, "00FF00FF00FF00FF");
  // LOADCSET writes over the current model without resetting it first; code 70 is not in the file
  // and keeps its pattern.
  EXPECT_EQ(CSET[0][70].Pattern, kSquare);
}

TEST_F(CharsetTest, LoadReadsTheLastLineAndOtherLineEnds) {
  struct Case {
    const char* name;
    std::string text;
  };
  const std::string a = "1065,\"FF818181818181FF\",0-065:01-01";
  const std::string b = "3001,\"0102040810204080\",1-001:02-02";
  // CRLF line ends, a missing final line end, and blank or space-only lines between must all load
  // the same two entries.
  const Case cases[] = {
      {"no final line end", a + "\n" + b},
      {"final line end only", a + "\n" + b + "\n"},
      {"CRLF and trailing empty line", a + "\r\n" + b + "\r\n\r\n"},
      {"blank lines between", "\n" + a + "\n   \n" + b + "\n\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    INITCSET();
    const std::string p = writeCset("last.cset", c.text);
    ASSERT_TRUE(LOADCSET(p).ok);
    expectEntry(0, 65, kSquare, 0, 65, 1, 1);
    expectEntry(2, 1, "0102040810204080", 1, 1, 2, 2);
  }
}

TEST_F(CharsetTest, LoadReadsUngroupedLinesOfTheOlderLayout) {
  // Kind -1 pushed the later fields one column to the right.
  const std::string p = writeCset("old.cset", "1065,\"FF818181818181FF\",-1-0-1:00-00\n\n");
  ASSERT_TRUE(LOADCSET(p).ok);
  expectEntry(0, 65, kSquare, -1, -1, 0, 0);
}

TEST_F(CharsetTest, MissingFileChangesNothing) {
  setPattern(0, 65, kSquare);
  const CsetResult r = LOADCSET(path("absent.cset"));
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(static_cast<bool>(r));
  // ok false with an empty error is how LOADCSET reports a missing file, as opposed to one it
  // could not read or parse.
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(CSET[0][65].Pattern, kSquare);
}

TEST_F(CharsetTest, MalformedLineStopsTheLoadAndNamesTheLine) {
  const std::string good = "1065,\"FF818181818181FF\",0-065:01-01\n";
  const std::string after = "1067,\"FF818181818181FF\",0-067:01-01\n\n";
  const char* const bad[] = {
      "4066,\"00FF00FF00FF00FF\",0-066:01-01",  // set 4
      "0066,\"00FF00FF00FF00FF\",0-066:01-01",  // set 0
      "1256,\"00FF00FF00FF00FF\",0-000:01-01",  // code 256
      "1A66,\"00FF00FF00FF00FF\",0-066:01-01",  // code not decimal
      "1066,\"00FF00FF00FF00FF\",x-066:01-01",  // kind not decimal
      "1066,\"00FF00FF00FF00FF\",0-0 6:01-01",  // base not decimal
      "1066,\"00FF00FF00FF00FF\",0-066:01-0",   // rows cut short
      "1066,\"00FF\",0-066:01-01",              // short pattern shifts the fields
      "1066,\"00FF00FF00FF00FF\",4-066:01-01",  // kind out of range
      "1066,\"00FF00FF00FF00FF\",0-256:01-01",  // base out of range
      "1066,\"00FF00FF00FF00FF\",2-066:17-01",  // columns out of range
      "1066,\"00FF00FF00FF00FF\",2-066:01-09",  // rows out of range
      "x",
  };
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    INITCSET();
    const std::string p = writeCset("bad.cset", good + line + "\n" + after);
    const CsetResult r = LOADCSET(p);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("bad.cset"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("line 2"), std::string::npos) << r.error;
    EXPECT_EQ(CSET[0][65].Pattern, kSquare);           // before: loaded
    EXPECT_EQ(CSET[0][66].Pattern, GetTIChar(66));     // the bad line: not stored
    EXPECT_EQ(CSET[0][67].Pattern, GetTIChar(67));     // after: not read
  }
}

TEST_F(CharsetTest, SaveReportsAFileThatCannotBeWritten) {
  // The folder does not exist, so the write fails and the error names the file.
  const CsetResult r = SAVECSET(path("no/such/dir/x.cset"));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("x.cset"), std::string::npos);
}

TEST_F(CharsetTest, GetCharExpandsPlaceholders) {
  setPattern(0, 66, "00FF00FF00FF00FF");
  setPattern(1, 255, kSquare);
  setPattern(2, 1, "0102040810204080");
  struct Case {
    const char* placeholder;
    std::string expected;
  };
  const Case cases[] = {
      {"#CHAR1065:2", GetTIChar(65) + "00FF00FF00FF00FF"},
      {"#CHAR1065", GetTIChar(65)},
      {"#char1066", "00FF00FF00FF00FF"},
      {"#CHAR2065:3", GetTIChar(65) + GetTIChar(66) + GetTIChar(67)},
      {"#CHAR3000:2", "0102040810204080"},  // code 0 of set 2 is undefined
      {"#CHAR2254:4", kSquare},             // codes past 255 are not read
      {"#CHAR1065:9", GetTIChar(65) + "00FF00FF00FF00FF" + GetTIChar(67) + GetTIChar(68) + GetTIChar(69) +
                          GetTIChar(70) + GetTIChar(71) + GetTIChar(72) + GetTIChar(73)},
      {"#CHAR4065", ""},
      {"#CHAR0065", ""},
      {"#CHAR1256", ""},
      {"#CHAR1A65", ""},
      {"#CHAR106", ""},
      {"#CHAR1065:0", ""},
      {"#CHAR1065:x", ""},
      {"#CHAR1065:", ""},
      {"", ""},
  };
  // The five characters before the set digit are not checked, so "#char" works like "#CHAR". After
  // them come the set digit, three code digits and an optional ":" with one count digit 1..9;
  // "#CHAR106" fails because only two code digits remain.
  for (const Case& c : cases) EXPECT_EQ(GetChar(c.placeholder), c.expected) << c.placeholder;
}

TEST_F(CharsetTest, GetCharIfDefinedReportsOnlyChangedPatterns) {
  EXPECT_EQ(GetCharIfDefined(0, 65), "");
  EXPECT_EQ(GetCharIfDefined(0, 200), "");
  setPattern(0, 65, kSquare);
  EXPECT_EQ(GetCharIfDefined(0, 65), kSquare);
  setPattern(0, 200, "0000000000000001");
  EXPECT_EQ(GetCharIfDefined(0, 200), "0000000000000001");
  // Set 1 ignores surrounding blanks in the comparison.
  CSET[1][66].Pattern = " " + GetTIChar(66) + " ";
  EXPECT_EQ(GetCharIfDefined(1, 66), "");
  CSET[0][66].Pattern = " " + GetTIChar(66);
  // Set 0 compares without trimming, so the leading blank makes the pattern count as changed.
  EXPECT_EQ(GetCharIfDefined(0, 66), " " + GetTIChar(66));
  EXPECT_EQ(GetCharIfDefined(3, 65), "");
  EXPECT_EQ(GetCharIfDefined(0, 256), "");
  EXPECT_EQ(GetCharIfDefined(-1, 0), "");
}

TEST(CharsetText, BinaryAndFixedWidthHelpers) {
  EXPECT_EQ(hex2bin("0aF"), "000010101111");
  EXPECT_EQ(hex2bin("G-"), "00000000");
  EXPECT_EQ(hex2bin(""), "");
  struct Nibble {
    const char* bits;
    char hex;
  };
  const Nibble nibbles[] = {{"0000", '0'}, {"1001", '9'}, {"1010", 'A'}, {"1111", 'F'},
                            {"111", 'X'},  {"10101", 'X'}, {"10a1", 'X'}, {"", 'X'}};
  for (const Nibble& n : nibbles) EXPECT_EQ(NIBBLE2HEX(n.bits), n.hex) << n.bits;
  for (int v = 0; v < 16; ++v) EXPECT_EQ(std::string(1, NIBBLE2HEX(hex2bin(std::string(1, "0123456789ABCDEF"[v])))),
                                         std::string(1, "0123456789ABCDEF"[v]));
  EXPECT_EQ(inttostrfix(7, 3), "007");
  EXPECT_EQ(inttostrfix(0, 2), "00");
  EXPECT_EQ(inttostrfix(255, 3), "255");
  EXPECT_EQ(inttostrfix(1234, 3), "1234");
}

TEST_F(CharsetTest, GenerationCountsReplacementsOfTheModel) {
  const uint32_t start = modelGeneration();
  setPattern(0, 65, kSquare);  // an edit is not a replacement
  EXPECT_EQ(modelGeneration(), start);
  // A missing file returns before the counter is raised, so it counts as no replacement.
  EXPECT_FALSE(LOADCSET(path("missing.cset")).ok);
  EXPECT_EQ(modelGeneration(), start);
  EXPECT_TRUE(LOADCSET(writeCset("one.cset", "1065,\"FF818181818181FF\",0-065:01-01\n\n")).ok);
  EXPECT_EQ(modelGeneration(), start + 1);
  INITCSET();
  EXPECT_EQ(modelGeneration(), start + 2);
}

}  // namespace
