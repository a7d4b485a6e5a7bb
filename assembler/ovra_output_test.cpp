// Object records, directives and listings of the real ovra, compared with
// texts worked out by hand (checksums summed from the record characters).
#include <gtest/gtest.h>

#include "test_support.h"

namespace ovra::testing {
namespace {

// The closing record of an object file. Its last four characters number the record, so an object
// file whose items fill one record ends with kEndLine2.
const std::string kEndLine2 =
    ":       OVRA v3.3/a                                                         0002\n";
const std::string kEndLine3 =
    ":       OVRA v3.3/a                                                         0003\n";
const std::string kEndLine4 =
    ":       OVRA v3.3/a                                                         0004\n";

// Writes the source as t.a99 in the scratch directory, so the outputs read back are t.obj and
// t.lst. "-R" is the default option.
RunResult assemble(const Scratch& s, const std::string& source, const std::string& options = "-R") {
  s.write("t.a99", source);
  return s.run("-It.a99 " + options);
}

// One string per item, its tag followed by its fields, so a case can list items the way ItemsCase
// does.
std::vector<std::string> itemTexts(const std::string& obj) {
  std::vector<std::string> out;
  for (const ObjectItem& it : parseObject(obj)) out.push_back(std::string(1, it.tag) + it.fields);
  return out;
}

// A source and the whole object file it must give, character for character.
struct RecordCase {
  const char* name;
  const char* source;
  std::string object;
};

class OvraRecords : public ::testing::TestWithParam<RecordCase> {};

// The run must succeed, and the full object file text must match.
TEST_P(OvraRecords, CharacterForCharacter) {
  Scratch s;
  RunResult r = assemble(s, GetParam().source);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(s.read("t.obj"), GetParam().object);
}

// Worked counts: in DefRelocatable, BSS 16 plus a NOP gives the length 0x12, and START lands at
// 0x10. In TwelveItemsARecord, 21 words give 0x2A bytes. The first record takes nine words, so the
// second opens with its own load address 0x12 (9 × 2). It takes eleven words, so the third opens
// at 0x28 (20 × 2).
const RecordCase kRecords[] = {
    {"OneNop", "       IDT 'TEST'\n       NOP\n       END\n",
     "00002TEST    A0000B10007FB13F                                               0001\n" + kEndLine2},
    // BSS writes the load address of its block, then the word after the block needs its own.
    {"DefRelocatable", "       DEF START\n       BSS 16\nSTART  NOP\n       END\n",
     "00012        A0000A0010B10007FAD0F                                          0001\n"
     "50010START 7FD25F                                                           0002\n" +
         kEndLine3},
    {"UnusedRef", "       REF VSBW\n       NOP\n       END\n",
     "00002        A0000B10007FBD3F                                               0001\n"
     "40000VSBW  7FD53F                                                           0002\n" +
         kEndLine3},
    {"TwelveItemsARecord", "       DATA 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21\n       END\n",
     "0002A        A0000B0001B0002B0003B0004B0005B0006B0007B0008B00097F386F       0001\n"
     "A0012B000AB000BB000CB000DB000EB000FB0010B0011B0012B0013B00147F32BF          0002\n"
     "A0028B00157FDB6F                                                            0003\n" +
         kEndLine4},
    {"DummySegmentWritesNothing", "       DORG >100\n       DATA 1\n       NOP\n       END\n",
     "00000        7FDD9F                                                         0001\n" + kEndLine2},
};

// Each case is named after its name field.
INSTANTIATE_TEST_SUITE_P(Object, OvraRecords, ::testing::ValuesIn(kRecords),
                         [](const auto& info) { return std::string(info.param.name); });

// A source and the exact item sequence it must give, with the error lines it must print.
struct ItemsCase {
  const char* name;
  const char* source;
  std::vector<std::string> items;
  const char* console;  // error lines expected on the console, "" for none
};

class OvraItems : public ::testing::TestWithParam<ItemsCase> {};

// The exit code is not checked here, so cases with source errors still compare their items.
TEST_P(OvraItems, Sequence) {
  const ItemsCase& c = GetParam();
  Scratch s;
  RunResult r = assemble(s, c.source);
  EXPECT_EQ(itemTexts(s.read("t.obj")), c.items);
  // An empty console string means no error line at all, so no "*****" may appear.
  if (*c.console)
    EXPECT_NE(r.out.find(c.console), std::string::npos) << r.out;
  else
    EXPECT_EQ(r.out.find("*****"), std::string::npos) << r.out;
}

// Worked cases: the bad line in GapGetsLoadAddress still takes two bytes, so DATA 2 gets load
// address 4. In ReserveMovesLoader, BSS 4 starts at 2, and BES 2 spans 6 to 8 with E set to 8;
// hence A0002, A0006, A0008, then C0008 as a relocatable word. TEXT -'AB' negates only the last
// byte: 0x42 becomes 0xBE, giving B41BE. BYTE 1,2,3 packs into 0102 and 0300, and the length is 3
// bytes.
const ItemsCase kItems[] = {
    {"GapGetsLoadAddress",
     "       DATA 1\n       FOO\n       DATA 2\n       END\n",
     {"00006        ", "A0000", "B0001", "A0004", "B0002"},
     "*****  INVALID MNEMONIC - 0002"},
    {"AbsoluteAgainContinues",
     "       AORG >A000\n       NOP\n       NOP\n       RORG\n       NOP\n       AORG\n       NOP\n       "
     "END\n",
     {"00002        ", "9A000", "B1000", "B1000", "A0000", "B1000", "9A004", "B1000"},
     ""},
    {"BytesPackIntoWords",
     "       BYTE 1,2,3\n       END\n",
     {"00003        ", "A0000", "B0102", "B0300"},
     ""},
    {"NegatedText", "       TEXT -'AB'\n       END\n", {"00002        ", "A0000", "B41BE"}, ""},
    {"NegativeBytes",
     "       BYTE -1,-128,255\n       END\n",
     {"00003        ", "A0000", "BFF80", "BFF00"},
     ""},
    {"ByteTruncated",
     "       BYTE -129,256,>1FF\n       END\n",
     {"00003        ", "A0000", "B7F00", "BFF00"},
     "*****  SYMBOL TRUNCATION - 0001\n*****  SYMBOL TRUNCATION - 0001\n*****  SYMBOL TRUNCATION - 0001"},
    {"EmptyCharacterIsZero",
     "       TEXT ''\n       TEXT 'A'\n       DATA ''+1,''''\n       END\n",
     {"00006        ", "A0000", "B0041", "B0001", "B0027"},
     ""},
    {"TextTooLongGetsFiller",
     "       TEXT '0123456789012345678901234567890123456789012345678'\n       END\n",
     {"00033        ", "A0000", "B3031", "B3233", "B3435", "B3637", "B3839", "B3031", "B3233", "B3435",
      "B3637",         "A0012", "B3839", "B3031", "B3233", "B3435", "B3637", "B3839", "B3031", "B3233",
      "B3435",         "B3637", "B3839", "A0028", "B3031", "B3233", "B3435", "B3637", "B2020", "B0000"},
     "*****  SYNTAX ERROR - 0001"},
    {"CommonsByName",
     "       CSEG 'BUF'\n       DATA 1\n       CEND\n       CSEG 'buf'\n       DATA 2\n       CEND\n"
     "       CSEG 'BUFFER1'\n       DATA 3\n       END\n",
     // The fifth item fills the first record to 66 characters, so the word after
     // it opens a new record with its load address again.
     {"00000        ", "M0002$BLANK0001", "M0004BUF   0002", "P00000002", "B0001", "P00020002", "P00020002",
      "B0002", "P00000001", "B0003"},
     "*****  SYNTAX ERROR - 0007"},
    {"DataSegment",
     "       DSEG\nD1     DATA 5\n       DEND\nP1     DATA D1\n       DEF D1,P1\n       END\n",
     {"00002        ", "M0002$DATA 0000", "S0000", "B0005", "A0000", "T0000", "W0000D1    0000",
      "50000P1    "},
     ""},
    {"LoadAddressAfterDend",
     "       DATA 1\n       DSEG\n       DATA 2\n       DEND\n       DATA 3\n       END\n",
     {"00004        ", "M0002$DATA 0000", "A0000", "B0001", "S0000", "B0002", "A0002", "B0003"},
     ""},
    {"PsegUsesProgramCounters",
     "       DATA 1\n       PSEG\n       DATA 2\n       PEND\n       DATA 3\n       END\n",
     {"00006        ", "A0000", "B0001", "A0002", "B0002", "B0003"},
     ""},
    // BSS and BES load the address of their block; the next word still lands after it.
    {"ReserveLoadsItsBlock",
     "       DATA 1\n       BSS 1\n       DATA 2\n       END\n",
     {"00006        ", "A0000", "B0001", "A0002", "A0004", "B0002"},
     ""},
    {"ReserveMovesLoader",
     "       DATA 1\n       BSS 4\nE      BES 2\n       DATA E\n       END\n",
     {"0000A        ", "A0000", "B0001", "A0002", "A0006", "A0008", "C0008"},
     ""},
    {"ReserveAfterPendingByte",
     "       BYTE >FF\n       BSS 1\n       DATA >FFFF\n       END\n",
     {"00004        ", "A0000", "BFF00", "A0001", "A0002", "BFFFF"},
     ""},
    {"AbsoluteEntryAndDef",
     "       AORG >A000\nGO     LIMI 0\n       DEF GO\n       END GO\n",
     {"00000        ", "9A000", "B0300", "B0000", "1A000", "6A000GO    "},
     ""},
    {"RelocatableEntry", "START  NOP\n       END START\n", {"00002        ", "A0000", "B1000", "20000"}, ""},
    {"DefAgainTakesNextOrder",
     "       DEF A,B\n       REF X,Y\n       DEF A\nA      NOP\nB      NOP\n       END\n",
     {"00004        ", "A0000", "B1000", "B1000", "50002B     ", "40000X     ", "40000Y     ", "50000A     "},
     ""},
    {"LinkOrder",
     "       REF B1\n       DEF A1\n       REF C1\nA1     BL @B1\n       END\n",
     {"00004        ", "A0000", "B06A0", "B0000", "30002B1    ", "50000A1    ", "40000C1    "},
     ""},
};

// Each case is named after its name field.
INSTANTIATE_TEST_SUITE_P(Object, OvraItems, ::testing::ValuesIn(kItems),
                         [](const auto& info) { return std::string(info.param.name); });

// A source that must fail, with the error line it must print.
struct DirectiveErrorCase {
  const char* name;
  const char* source;
  const char* console;
};

class OvraDirectiveErrors : public ::testing::TestWithParam<DirectiveErrorCase> {};

// Each source must give exit code 1 and print the expected error line.
TEST_P(OvraDirectiveErrors, Reported) {
  Scratch s;
  RunResult r = assemble(s, GetParam().source);
  EXPECT_NE(r.out.find(GetParam().console), std::string::npos) << r.out;
  EXPECT_EQ(r.code, 1);
}

const DirectiveErrorCase kDirectiveErrors[] = {
    {"PendWithoutPseg", "       PEND\n       END\n", "*****  SYNTAX ERROR - 0001"},
    {"DendInPseg", "       PSEG\n       DEND\n       END\n", "*****  PEND ASSUMED - 0002"},
    {"PendInDseg", "       DSEG\n       PEND\n       END\n", "*****  DEND ASSUMED - 0002"},
    {"DendInCseg", "       CSEG\n       DEND\n       END\n", "*****  CEND ASSUMED - 0002"},
    {"CendWithoutCseg", "       CEND\n       END\n", "*****  SYNTAX ERROR - 0001"},
    {"EquForward", "A      EQU B\nB      EQU 1\n       END\n", "*****  BAD FWD REFERENCE - 0001"},
    {"EquWithoutLabel", "       EQU 1\n       END\n", "*****  SYNTAX ERROR - 0001"},
    {"EquExternal", "       REF X\nY      EQU X\n       END\n", "*****  INVALID REF - 0002"},
    {"EndExternal", "       REF START\n       END START\n", "*****  INVALID REF - 0002"},
    {"EndUndefinedName", "       END NOSUCH\n", "*****  SYNTAX ERROR - 0001"},
    {"EndNotDefined", "       DEF LATER\n       END LATER\n", "*****  UNDEFINED SYMBOL - 0002"},
    {"RefOfLabel", "L      NOP\n       REF L\n       END\n", "*****  INVALID REF - 0002"},
    {"DefOfRef", "       REF X\n       DEF X\n       END\n", "*****  MULTIPLE SYMBOLS - 0002"},
    {"IdtTooLong", "       IDT 'NINECHARS'\n       END\n", "*****  OUT OF RANGE - 0001"},
    {"TitlTooLong", "       TITL '123456789012345678901234567890123456789012345678901'\n       END\n",
     "*****  SYNTAX ERROR - 0001"},
    {"DxopTwice", "       DXOP GO,1\n       DXOP GO,2\n       END\n", "*****  MULTIPLE SYMBOLS - 0002"},
    {"DxopNumber", "       DXOP GO,16\n       END\n", "*****  INVALID REGISTER - 0001"},
    {"DataEmpty", "       DATA\n       END\n", "*****  SYNTAX ERROR - 0001"},
    {"BssEmpty", "       BSS\n       END\n", "*****  SYNTAX ERROR - 0001"},
    {"TextNotQuoted", "       TEXT ABC\n       END\n", "*****  SYNTAX ERROR - 0001"},
    {"ExternalLabelOnBss", "       REF X\nX      BSS 2\n       END\n", "*****  MULTIPLE SYMBOLS - 0002"},
};

// Each case is named after its name field.
INSTANTIATE_TEST_SUITE_P(Directives, OvraDirectiveErrors, ::testing::ValuesIn(kDirectiveErrors),
                         [](const auto& info) { return std::string(info.param.name); });

// Run with -P to get the console symbol dump, which lists L with type E at 0000.
TEST(OvraDirectives, LabelOfRefSymbolIsRefused) {
  Scratch s;
  RunResult r = assemble(s, "       REF L\nL      NOP\n       END\n", "-P");
  // The label is refused in pass 1 and the name stays external.
  EXPECT_NE(r.out.find("*****  MULTIPLE SYMBOLS - 0002"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  E L       0000 \n"), std::string::npos) << r.out;
}

// BYTE 1 leaves the location at 1, and E takes it before EVEN aligns. DATA then starts at 2, and $
// in its second word is that word's own address, 4. So the words are 0100, 0001 and 0004.
TEST(OvraDirectives, EvenKeepsLabelBeforeAlignment) {
  Scratch s;
  assemble(s, "       BYTE 1\nE      EVEN\n       DATA E,$\n       END\n");
  EXPECT_EQ(dataWords(s.read("t.obj")), (std::vector<std::string>{"0100", "0001", "0004"}));
}

// ---- Listing ----

std::string heading(int page, const std::string& title = "VERSION 3.3/A") {
  // A page heading is a form feed, a blank line, the assembler name, and the title padded to 60
  // columns with a four-digit page number.
  char buf[100];
  std::snprintf(buf, sizeof buf, "%-60s PAGE %04d\n", title.c_str(), page);
  return "\f\n Ovra Cross Assembler\n" + std::string(buf);
}

// Worked addresses: LI takes two words, 0 and 2, so DATA starts at 4 and its words sit at 4, 6 and
// 8. TEXT 'HELLO' starts at 0x0A and shows only its first byte. Its five bytes put BYTE at 0x0F,
// and each byte gets its own line. EQU shows its value in the address column.
TEST(OvraListing, LinesWordsBytesErrorsAndCount) {
  Scratch s;
  RunResult r = assemble(
      s,
      lines({"       IDT 'LST'", "* note", "START  LI R1,>1234", "       DATA 1,2,3", "       TEXT 'HELLO'",
             "       BYTE 1,2", "X      EQU >10", "       JMP FAR", "       END"}),
      "-R -L");
  // The undefined FAR is the one error, so the run exits 1.
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(s.read("t.lst"), heading(1) +
                                 "  0001                   IDT 'LST'\n"
                                 "  0002            * note\n"
                                 "  0003 0000 0201  START  LI R1,>1234\n"
                                 "       0002 1234 \n"
                                 "  0004 0004 0001         DATA 1,2,3\n"
                                 "       0006 0002 \n"
                                 "       0008 0003 \n"
                                 "  0005 000A   48         TEXT 'HELLO'\n"
                                 "  0006 000F   01         BYTE 1,2\n"
                                 "       0010   02 \n"
                                 "  0007      0010  X      EQU >10\n"
                                 "  0008 0012 10F6         JMP FAR\n"
                                 "*****  UNDEFINED SYMBOL - 0008\n"
                                 "  0009                   END\n"
                                 "  0001 ERRORS\n");
}

// BSS 3 at 0x100 leaves 0x103, so BES 1 shows 0x104, the end of its block. DSEG, PSEG and CSEG
// each show 0000, the start of their own location counter.
TEST(OvraListing, DirectiveLinesShowTheLocationWhereTheyPlaceIt) {
  Scratch s;
  assemble(
      s,
      lines({"       AORG >100", "LAB", "       BSS 3", "E      BES 1", "       EVEN", "       DSEG",
             "       DEND", "       PSEG", "       PEND", "       CSEG 'C1'", "       CEND", "       END"}),
      "-L");
  EXPECT_EQ(s.read("t.lst"), heading(1) +
                                 "  0001                   AORG >100\n"
                                 "  0002            LAB\n"
                                 "  0003 0100              BSS 3\n"
                                 "  0004 0104       E      BES 1\n"
                                 "  0005                   EVEN\n"
                                 "  0006 0000              DSEG\n"
                                 "  0007                   DEND\n"
                                 "  0008 0000              PSEG\n"
                                 "  0009                   PEND\n"
                                 "  0010 0000              CSEG 'C1'\n"
                                 "  0011                   CEND\n"
                                 "  0012                   END\n"
                                 "  0000 ERRORS\n");
}

// The mark after a word names its relocation: ' for the program, " for the data segment and + for
// a common. The REF word has no mark. It sits at 2 because the data and common words use their own
// counters.
TEST(OvraListing, RelocationMarks) {
  Scratch s;
  assemble(s,
           lines({"L      DATA L", "       DSEG", "D      DATA D", "       DEND", "       CSEG",
                  "C      DATA C", "       CEND", "       REF X", "       DATA X", "       END"}),
           "-L");
  std::string lst = s.read("t.lst");
  EXPECT_NE(lst.find("  0001 0000 0000' L      DATA L\n"), std::string::npos) << lst;
  EXPECT_NE(lst.find("  0003 0000 0000\" D      DATA D\n"), std::string::npos) << lst;
  EXPECT_NE(lst.find("  0006 0000 0000+ C      DATA C\n"), std::string::npos) << lst;
  EXPECT_NE(lst.find("  0009 0002 0000         DATA X\n"), std::string::npos) << lst;
}

TEST(OvraListing, SeventyLinesMakeTwoPages) {
  Scratch s;
  std::string src;
  for (int i = 0; i < 70; ++i) src += "* line\n";
  assemble(s, src + "       END\n", "-L");
  std::string lst = s.read("t.lst");
  // A page holds its heading (counted as two lines) and 59 more.
  size_t second = lst.find(heading(2));
  ASSERT_NE(second, std::string::npos) << lst;
  EXPECT_LT(lst.find("  0059            * line\n"), second);
  EXPECT_GT(lst.find("  0060            * line\n"), second);
  EXPECT_EQ(lst.find("PAGE 0003"), std::string::npos);
}

TEST(OvraListing, UnlListKeepsErrorLines) {
  Scratch s;
  assemble(s,
           lines({"       NOP", "       UNL", "       NOP", "       FOO", "       LIST", "       NOP",
                  "       END"}),
           "-L");
  EXPECT_EQ(s.read("t.lst"), heading(1) +
                                 "  0001 0000 1000         NOP\n"
                                 "  0002                   UNL\n"
                                 "*****  INVALID MNEMONIC - 0004\n"
                                 "  0005                   LIST\n"
                                 "  0006 0006 1000         NOP\n"
                                 "  0007                   END\n"
                                 "   THE FOLLOWING SYMBOLS ARE UNDEFINED:\n"
                                 "FOO\n"
                                 "  0001 ERRORS\n");
}

// The TITL and PAGE lines are not listed. TITL sets the title of page one's heading, and PAGE
// starts page two. The 100-character comment line is cut to its first 60 characters.
TEST(OvraListing, LongLineCutTo60PageAndTitle) {
  Scratch s;
  std::string longLine = "*" + std::string(99, 'x');
  assemble(s, lines({"       TITL 'My Title'", longLine.c_str(), "       PAGE", "       NOP", "       END"}),
           "-L");
  EXPECT_EQ(s.read("t.lst"), heading(1, "My Title") + "  0002            " + longLine.substr(0, 60) + "\n" +
                                 heading(2, "My Title") +
                                 "  0004 0000 1000         NOP\n"
                                 "  0005                   END\n"
                                 "  0000 ERRORS\n");
}

// Pass-1 errors print under their own heading, before page one and before the line that raised
// them.
TEST(OvraListing, Pass1ErrorsStandFirst) {
  Scratch s;
  assemble(s, lines({"A      NOP", "A      NOP", "       END"}), "-L");
  std::string expected = "\f\n Ovra Cross Assembler\n PASS 1 ERRORS\n*****  MULTIPLE SYMBOLS - 0002\n" +
                         heading(1) + "  0001 0000 1000  A      NOP\n";
  EXPECT_EQ(s.read("t.lst").substr(0, expected.size()), expected);
}

TEST(OvraListing, ConditionalLinesAndMissingEnd) {
  Scratch s;
  assemble(s, lines({"#ifdef NOSUCH", "       NOP", "#endif"}), "-L");
  EXPECT_EQ(s.read("t.lst"), heading(1) +
                                 "  0001 FALSE      #ifdef NOSUCH\n"
                                 "  0002                   NOP\n"
                                 "  0003 TRUE       #endif\n"
                                 "  0004                   END\n"
                                 "*****  END ASSUMED - 0004\n"
                                 "  0001 ERRORS\n");
}

// Symbols are sorted by name, four to a line, each with its type letter; ABS and K have none. The
// segment sizes follow on the next page: AORG holds the NOP at >100, RORG holds ENTRY's NOP, and
// $DATA holds its DATA 0, two bytes each.
TEST(OvraListing, SymbolAndSegmentDumps) {
  Scratch s;
  assemble(
      s,
      lines({"       DEF ENTRY", "       REF EXT", "       DXOP CALL,1", "ENTRY  NOP", "K      EQU 7",
             "       AORG >100", "ABS    NOP", "       DSEG", "       DATA 0", "       DEND", "       END"}),
      "-L -S -s");
  std::string lst = s.read("t.lst");
  size_t dump = lst.find(heading(2));
  ASSERT_NE(dump, std::string::npos) << lst;
  EXPECT_EQ(lst.substr(dump), heading(2) +
                                  "    ABS     0100    X CALL    0001    D ENTRY   0000    E EXT     0000  \n"
                                  "    K       0007  \n"
                                  "  0000 ERRORS\n" +
                                  heading(3) +
                                  "  SEGMENT AORG     SIZE 00002 (>0002) BYTES\n"
                                  "  SEGMENT RORG     SIZE 00002 (>0002) BYTES\n"
                                  "  SEGMENT $DATA    SIZE 00002 (>0002) BYTES\n");
}

// -P prints the symbol table on the console, with L marked ' as a relocatable label.
TEST(OvraListing, ConsoleDumpTypes) {
  Scratch s;
  RunResult r = assemble(s, lines({"       DEF NEVER", "L      NOP", "       END"}), "-P");
  // An undefined DEF symbol shows "D" on the console.
  EXPECT_NE(r.out.find("\nSymbol table dump:\n\n  ' L       0000   D NEVER   0000 \n"), std::string::npos)
      << r.out;
}

}  // namespace
}  // namespace ovra::testing
