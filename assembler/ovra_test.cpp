// Runs the real ovra on small sources and checks object files, listings,
// console output and result codes against results worked out by hand.
#include <gtest/gtest.h>

#include <map>

#include "test_support.h"

namespace ovra::testing {
namespace {

// Assembles the source with the options and returns the run.
RunResult assemble(const Scratch& s, const std::string& source, const std::string& options = "-R") {
  // -R is the default here so the sources can name R0 to R15; tests that want no register names
  // pass "".
  s.write("t.a99", source);
  return s.run("-It.a99 " + options);
}

// Puts statements behind the label column; a line that begins with "." keeps
// its label in column 1 (the "." is dropped).
std::string indent(const std::string& body) {
  std::string out;
  std::istringstream in(body);
  std::string line;
  while (std::getline(in, line))
    out += (!line.empty() && line[0] == '.' ? line.substr(1) : "       " + line) + "\n";
  return out;
}

struct EncodingCase {
  const char* name;
  const char* source;  // statements; ".LABEL ..." for a line with a label
  // DATA words expected in t.obj, in order.
  std::vector<std::string> words;
  const char* error;  // "" when none
};

class OvraEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(OvraEncoding, WordsAndErrors) {
  const EncodingCase& c = GetParam();
  Scratch s;
  RunResult r = assemble(s, indent(c.source));
  EXPECT_EQ(dataWords(s.read("t.obj")), c.words);
  if (*c.error) {
    EXPECT_NE(r.out.find(std::string("*****  ") + c.error), std::string::npos) << r.out;
    // A case with an expected error must also end with code 1, and one without must end with 0.
    EXPECT_EQ(r.code, 1);
  } else {
    EXPECT_EQ(r.out.find("*****"), std::string::npos) << r.out;
    EXPECT_EQ(r.code, 0);
  }
}

// MOV R1,R2 gives C081: opcode C000, destination register 2 shifted left six (0080) and source
// register 1. JMP $ has displacement -1 (10FF); JMP $+262 would need (262-2)/2 = 130 words ahead,
// past 127, so the displacement stays 00. In PassesAgreeOnLengths the twenty words before L put it
// at 0028. AlignAfterOddText pads TEXT 'ABC' to four bytes, so L is 0004. In ExternalChain each
// use of X holds the address of the one before, with 0000 ending the chain.
const EncodingCase kEncodings[] = {
    {"MovRegisters", "MOV R1,R2\nEND", {"C081"}, ""},
    {"MovIndirectIncrementIndexed", "MOV *R1+,@>8300(R2)\nEND", {"C8B1", "8300"}, ""},
    {"AddSymbolic", ".X EQU >1234\nA @X,R3\nEND", {"A0E0", "1234"}, ""},
    {"IndexR0", "MOV R1,@0(R0)\nEND", {"C801", "0000"}, "INVALID INDEX REGISTER R0"},
    {"JumpSelf", "JMP $\nEND", {"10FF"}, ""},
    {"JumpNext", "JMP $+2\nEND", {"1000"}, ""},
    {"JumpTooFar", "JMP $+262\nEND", {"1000"}, "OUT OF RANGE"},
    {"JumpBackward", ".L NOP\nJNE L\nEND", {"1000", "16FE"}, ""},
    {"CruBit", "SBO 5\nSBZ 6\nTB 7\nEND", {"1D05", "1E06", "1F07"}, ""},
    {"CruNegative", "SBO -1\nEND", {"1DFF"}, ""},
    {"CruTooFar", "TB 128\nEND", {"1F00"}, "OUT OF RANGE"},
    {"ShiftZero", "SLA R0,0\nEND", {"0A00"}, ""},
    {"ShiftCount", "SRL R3,4\nSRA R1,15\nEND", {"0943", "08F1"}, ""},
    {"ShiftTooLarge", "SRC R1,16\nEND", {"0B01"}, "INVALID REGISTER"},
    {"LoadCru", ".CRUBYT EQU >0100\nLDCR @CRUBYT,8\nEND", {"3220", "0100"}, ""},
    {"StoreCru", "STCR *R2,0\nEND", {"3412"}, ""},
    {"Pseudo", "RT\nNOP\nRTWP\nEND", {"045B", "1000", "0380"}, ""},
    {"Format7", "CKOF\nCKON\nIDLE\nLREX\nRSET\nEND", {"03C0", "03A0", "0340", "03E0", "0360"}, ""},
    {"Immediates",
     "LI R5,>1234\nLWPI >83E0\nAI R1,-1\nEND",
     {"0205", "1234", "02E0", "83E0", "0221", "FFFF"},
     ""},
    {"RegisterOnly", "STWP R3\nSTST R4\nLWP R5\nLST R6\nEND", {"02A3", "02C4", "0095", "0086"}, ""},
    {"Format3And9",
     "COC R1,R2\nCZC *R3,R4\nXOR @>10,R5\nMPY R1,R2\nDIV R1,R2\nEND",
     {"2081", "2513", "2960", "0010", "3881", "3C81"},
     ""},
    {"Xop", "XOP @>20,2\nEND", {"2CA0", "0020"}, ""},
    {"Dxop", "DXOP VDPW,3\nVDPW R1\nEND", {"2CC1"}, ""},
    {"Format6",
     "ABS *R2\nB *R11\nBLWP @>6000\nSWPB R0\nMPYS R1\nDIVS R2\nEND",
     {"0752", "045B", "0420", "6000", "06C0", "01C1", "0182"},
     ""},
    {"RegisterRelocatable", ".L CLR L\nEND", {"04C0"}, "INVALID REGISTER"},
    {"MissingComma", "MOV R1\nEND", {"C001"}, "SYNTAX ERROR"},
    {"CommaInFormat6", "CLR R1,R2\nEND", {"04C1"}, "SYNTAX ERROR"},
    {"ImmediateNotPlain", "LI R1,@>10\nEND", {"0201", "0000"}, "SYNTAX ERROR"},
    {"AlignAfterOddText", "TEXT 'ABC'\n.L NOP\nDATA L\nEND", {"4142", "4300", "1000", "0004"}, ""},
    {"LabelWordRelocatable", ".L NOP\nB @L\nEND", {"1000", "0460", "0000"}, ""},
    {"ExternalChain", "REF X\nCLR @X\nCLR @X\nDATA X\nEND", {"04E0", "0000", "04E0", "0002", "0006"}, ""},
    {"UnknownMnemonic", "FOO R1\nNOP\nEND", {"1000"}, "INVALID MNEMONIC"},
    // Pass 1 counts each format's words without evaluating them: the label
    // after them must get the address pass 2 reaches.
    {"PassesAgreeOnLengths",
     "LDCR @>10,8\nXOP @>20,2\nMOV @>1,@>2\nBLWP @>6000\nCOC @>3,R1\nLI R1,1\nLWPI >83E0\nSTCR *R2,0\n"
     "SLA R1,2\nJMP $\nSTWP R3\nRT\n.L DATA L\nEND",
     {"3220", "0010", "2CA0", "0020", "C820", "0001", "0002", "0420", "6000", "2060", "0003", "0201", "0001",
      "02E0", "83E0", "3412", "0A21", "10FF", "02A3", "045B", "0028"},
     ""},
};

INSTANTIATE_TEST_SUITE_P(Instructions, OvraEncoding, ::testing::ValuesIn(kEncodings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OvraEncoding, ExternalChainRecordsTheLastHead) {
  Scratch s;
  assemble(s, indent("REF X\nCLR @X\nCLR @X\nEND"));
  std::string obj = s.read("t.obj");
  // The REF item names the last word of the chain (relocatable 0006); the
  // second word holds the first one's address, relocatable.
  EXPECT_NE(obj.find("B04E0B0000B04E0C0002"), std::string::npos) << obj;
  // Item 3 carries the relocatable head 0006 and then X padded to six characters.
  EXPECT_NE(obj.find("30006X     "), std::string::npos) << obj;
}

struct ExprCase {
  const char* expr;
  const char* word;  // as it appears in the object file, with its tag
  const char* error;
};

class OvraExpressions : public ::testing::TestWithParam<ExprCase> {};

TEST_P(OvraExpressions, ValueTagAndError) {
  const ExprCase& c = GetParam();
  Scratch s;
  // L1, L2 and L3 are the relocatable addresses 0, 2 and 4; the expression is the fourth word.
  RunResult r = assemble(s, lines({"L1     DATA 0", "L2     DATA 0", "L3     DATA 0", "ABSVAL EQU 5"}) +
                                "       DATA " + c.expr + "\n       END\n");
  std::vector<ObjectItem> items = parseObject(s.read("t.obj"));
  // B marks an absolute word and C a relocatable one, as L2+2 giving C0004 shows; the last such
  // item is the expression's word.
  std::string last;
  for (const ObjectItem& it : items)
    if (it.tag == 'B' || it.tag == 'C') last = std::string(1, it.tag) + it.fields;
  EXPECT_EQ(last, c.word) << c.expr;
  if (*c.error)
    EXPECT_NE(r.out.find(std::string("*****  ") + c.error + " - 0005"), std::string::npos) << r.out;
  else
    EXPECT_EQ(r.out.find("*****"), std::string::npos) << r.out;
}

// Operators apply left to right with no precedence: 2+3*4 is 5*4 = 20 (0014) and 10/3*3 is 3*3 =
// 9. -8/2 and 8/-2 give FFFC, but 0-8/2 first forms FFF8 and divides it as 65528/2 = 32764 (7FFC).
// 65535+2 wraps to 1. One relocatable minus another is absolute (L3-L1 = 4), L1-L2+L3 = 0-2+4
// stays relocatable, adding two is an error, and $ is 0006, the address of the expression's own
// word.
const ExprCase kExpressions[] = {
    {">1F+1", "B0020", ""},
    {"'A'", "B0041", ""},
    {"'AB'", "B4142", ""},
    {"'ABC'", "B0000", "SYNTAX ERROR"},
    {"''''", "B0027", ""},
    {"''", "B0000", ""},
    {"''+'A'", "B0041", ""},
    {"10/3*3", "B0009", ""},
    {"2+3*4", "B0014", ""},
    {"-8/2", "BFFFC", ""},
    {"8/-2", "BFFFC", ""},
    {"-8/-2", "B0004", ""},
    {"0-8/2", "B7FFC", ""},
    {"-8*-1/2", "B0004", ""},
    {"1/0", "B0000", "OUT OF RANGE"},
    {"65535+2", "B0001", ""},
    {"+ABSVAL", "B0005", ""},
    {"L2+2", "C0004", ""},
    {"L1-L2+L3", "C0002", ""},
    {"L3-L1", "B0004", ""},
    {"L1+L2", "B0000", "SYNTAX ERROR"},
    {"L2*2", "B0000", "SYNTAX ERROR"},
    {"8/L2", "B0000", "SYNTAX ERROR"},
    {"$", "C0006", ""},
    {">", "B0000", "SYNTAX ERROR"},
    {"1+", "B0000", "SYNTAX ERROR"},
    {"1+*2", "B0000", "SYNTAX ERROR"},
    {"NOSUCH", "B0000", "UNDEFINED SYMBOL"},
    {"ABSVALUE", "B0005", "SYMBOL TRUNCATION"},
};

INSTANTIATE_TEST_SUITE_P(Rules, OvraExpressions, ::testing::ValuesIn(kExpressions));

TEST(OvraExpressions, ForwardReferenceInDataIsQuiet) {
  Scratch s;
  // LATER is used before its label; DATA takes 0002, the address of the NOP, with no error.
  RunResult r = assemble(s, indent("DATA LATER\n.LATER NOP\nEND"));
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(dataWords(s.read("t.obj")), (std::vector<std::string>{"0002", "1000"}));
}

TEST(OvraExpressions, ExternalWithOperatorIsInvalidRef) {
  Scratch s;
  RunResult r = assemble(s, indent("REF EXT\nDATA EXT+1\nEND"));
  EXPECT_NE(r.out.find("*****  INVALID REF - 0002"), std::string::npos) << r.out;
  EXPECT_EQ(dataWords(s.read("t.obj")), (std::vector<std::string>{"0000"}));
}

TEST(OvraErrors, AtMostTenPerLine) {
  Scratch s;
  // Twelve undefined names on one line, but only ten of them are reported.
  RunResult r = assemble(s, indent("DATA U1,U2,U3,U4,U5,U6,U7,U8,U9,U10,U11,U12\nEND"));
  size_t count = 0;
  for (size_t p = r.out.find("*****  UNDEFINED SYMBOL - 0001"); p != std::string::npos;
       p = r.out.find("*****  UNDEFINED SYMBOL - 0001", p + 1))
    ++count;
  EXPECT_EQ(count, 10u) << r.out;
}

TEST(OvraSymbols, LabelDefinedTwice) {
  Scratch s;
  RunResult r = assemble(s, indent(".LAB NOP\n.LAB NOP\nB @LAB\nEND"));
  // Pass 1 reports the second definition; pass 2 finds the label out of step
  // there and keeps the later address from then on.
  EXPECT_EQ(r.out,
            "*Ovra Cross Assembler v3.3/a\n\n"
            " PASS 1 ERRORS\n"
            "*****  MULTIPLE SYMBOLS - 0002\n"
            " PASS 2 ERRORS\n"
            "*****  PASS1 AND PASS2 SYMBOL ADDRESS OR VALUE OUT OF SYNC - 0002\n");
  // NOP, NOP and B @LAB, whose address is 0002 from the second definition.
  EXPECT_EQ(dataWords(s.read("t.obj")), (std::vector<std::string>{"1000", "1000", "0460", "0002"}));
}

TEST(OvraSymbols, LongNamesShareSixCharacters) {
  Scratch s;
  RunResult r = assemble(s, indent(".LONGNAME NOP\nB @LONGNAMES\nEND"));
  // LONGNAME and LONGNAMES both become LONGNA, so B @LONGNAMES reaches the label at 0000 and each
  // of the two lines warns of the truncation.
  EXPECT_EQ(dataWords(s.read("t.obj")), (std::vector<std::string>{"1000", "0460", "0000"}));
  EXPECT_NE(r.out.find("*****  SYMBOL TRUNCATION - 0001"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("*****  SYMBOL TRUNCATION - 0002"), std::string::npos) << r.out;
}

TEST(OvraSymbols, TableOverflowEndsWithCode4) {
  Scratch s;
  std::string src;
  // 2001 labels in column 1 and no END; the options are empty so -R defines no register names
  // alongside them.
  for (int i = 0; i < 2001; ++i) src += "S" + std::to_string(i) + " DATA 0\n";
  RunResult r = assemble(s, src, "");
  EXPECT_EQ(r.code, 4);
  EXPECT_NE(r.out.find("*****  FATAL SYMBOL TABLE OVERFLOW - 2001"), std::string::npos);
  EXPECT_NE(r.out.find("Symbol table dump:"), std::string::npos);
}

TEST(OvraSymbols, TwoThousandSymbolsFit) {
  Scratch s;
  std::string src;
  for (int i = 0; i < 2000; ++i) src += "S" + std::to_string(i) + " DATA 0\n";
  // 2000 symbols, one fewer than the overflow above, assemble with code 0.
  EXPECT_EQ(assemble(s, src + "       END\n", "").code, 0);
}

}  // namespace
}  // namespace ovra::testing
