/*
 * Loads lines into the shared PRG table with MAXL and PSIZE, picks MEMBASE and IV254 through
 * setMemBase, and checks the memory image from buildProgramImage and the files that
 * WRITEPROGRAMFILE writes. The expected bytes are traced from the top address: table entries,
 * addresses, check word, the PROGRAM form with its padding sector, and the long form's records.
 * Limit cases show which programs make the write throw.
 */
#include "tokenizer/programwriter.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tokenizer/linetokenizer.h"
#include "tokenizer/test_support.h"

namespace {

using namespace utokenize;
using testsupport::bytes;
using testsupport::hex;

// Puts lines with the given token bytes into the table, as the conversion
// would leave them.
void setProgram(const std::vector<std::pair<int32_t, std::string>>& lines) {
  MAXL = static_cast<int32_t>(lines.size());
  uint32_t size = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    PRG[i + 1].LineNr = lines[i].first;
    PRG[i + 1].Tokens = lines[i].second;
    // Six bytes per line on top of the tokens; this sum is what AUTO and usesLongFormat compare
    // with 11775.
    size += static_cast<uint32_t>(lines[i].second.size()) + 6;
  }
  PSIZE = static_cast<uint16_t>(size);
  // With no log set, the notes that the long format writes through say are skipped.
  WRITELOG = nullptr;
}

void setMemBase(const std::string& base) {
  MEMBASE = base;
  IV254 = base == "IV254";
}

std::string programFile() {
  std::ostringstream out;
  WRITEPROGRAMFILE(out);
  return out.str();
}

TEST(ProgramImage, OneLineSitsBelowTheTopAddress) {
  setProgram({{10, bytes("9C")}});
  setMemBase("AUTO");
  // Length is 8 + 4 + 3 = 15, so the image starts at 0x37D7 - 14 = 0x37C9; the line's first token
  // is at 0x37D6, the table spans 0x37D1..0x37D4, and 0x37D4 ^ 0x37D1 = 0x0005.
  EXPECT_EQ(hex(buildProgramImage(topAddress())),
            "00 05 37 D4 37 D1 37 D7 00 0A 37 D6 02 9C 00");
}

TEST(ProgramImage, LastLineOfTheTextLiesLowest) {
  setProgram({{10, bytes("9C")}, {20, bytes("8B")}});
  setMemBase("AUTO");
  EXPECT_EQ(hex(buildProgramImage(topAddress())),
            "00 1B 37 D1 37 CA 37 D7 00 14 37 D3 00 0A 37 D6 02 8B 00 02 9C 00");
}

TEST(ProgramFile, OneLineProgramFormat) {
  setProgram({{10, bytes("9C")}});
  setMemBase("AUTO");
  // Header: 1 sector, program flag 01, EOF offset 0x0F = 15 % 256; the image is followed by 241
  // zeros.
  const std::string expected = bytes("07 54 49 46 49 4C 45 53 00 01 01 00 0F 00 00 00") +
                               std::string(112, '\0') +
                               bytes("00 05 37 D4 37 D1 37 D7 00 0A 37 D6 02 9C 00") +
                               std::string(241, '\0');
  EXPECT_EQ(hex(programFile()), hex(expected));
}

TEST(ProgramFile, OneLineLongFormat) {
  setProgram({{10, bytes("9C")}});
  setMemBase("IV254");
  // With top 0xFFE7 the signature record carries table bounds FFE1 and FFE4, check 0005 and top;
  // the 7 bytes after the image's header form one record, so the EOF offset is 7 % 254 + 1 = 8.
  const std::string expected =
      bytes("07 54 49 46 49 4C 45 53 00 02 82 01 08 FE 02 00") + std::string(112, '\0') +
      bytes("0A AB CD FF E1 FF E4 00 05 FF E7 FF") + std::string(244, '\0') +
      bytes("07 00 0A FF E6 02 9C 00 FF") + std::string(247, '\0');
  EXPECT_EQ(hex(programFile()), hex(expected));
}

TEST(ProgramFile, LongFormatWithOneFullPiece) {
  // 4 table bytes and a line of 248 token bytes: exactly 254 bytes after the header.
  setProgram({{10, bytes("9A 20") + std::string(246, 'X')}});
  setMemBase("IV254");
  const std::string f = programFile();
  ASSERT_EQ(f.size(), 128u + 3 * 256);
  // The image is 262 bytes, d = 254 fills one piece exactly, so a third record of size 0 follows
  // and the EOF offset is 254 % 254 + 1 = 1.
  EXPECT_EQ(hex(f.substr(8, 8)), "00 03 82 01 01 FE 03 00");
  EXPECT_EQ(hex(f.substr(128, 13)), "0A AB CD FE EA FE ED 00 07 FF E7 FF 00");
  EXPECT_EQ(hex(f.substr(384, 9)), "FE 00 0A FE EF F9 9A 20 58");
  EXPECT_EQ(hex(f.substr(384 + 254, 2)), "00 FF");
  EXPECT_EQ(f.substr(640), bytes("00 FF") + std::string(254, '\0'));
}

TEST(ProgramFile, ImageOnASectorBoundaryGetsAZeroSector) {
  // 8 + 4 + 244 = 256 bytes of image.
  setProgram({{10, std::string(242, 'A')}});
  setMemBase("AUTO");
  const std::string f = programFile();
  // An image of 256 bytes gives 256 / 256 + 1 = 2 sectors and EOF offset 0.
  EXPECT_EQ(hex(f.substr(8, 8)), "00 02 01 00 00 00 00 00");
  ASSERT_EQ(f.size(), 128u + 512);
  EXPECT_EQ(f.substr(384), std::string(256, '\0'));
}

TEST(ProgramImage, TopAddressFollowsTheMemoryBase) {
  const struct {
    const char* base;
    uint16_t psize;
    uint16_t top;
    bool longFormat;
  } cases[] = {
      {"AUTO", 11775, 0x37D7, false},   {"AUTO", 11776, 0xFFE7, true},
      {"IV254", 7, 0xFFE7, true},       {"FILES(3)", 7, 0x37D7, false},
      {"FILES(2)", 7, 0x39DD, false},   {"FILES(1)", 7, 0x3BE3, false},
      {"FILES(0)", 7, 0x3FFF, false},   {"FILES(1)", 20000, 0x3BE3, false},
      {"OTHER", 7, 0x37D7, false},      {"OTHER", 11776, 0x37D7, true},
  };
  for (const auto& c : cases) {
    setMemBase(c.base);
    PSIZE = c.psize;
    EXPECT_EQ(topAddress(), c.top) << c.base << " " << c.psize;
    EXPECT_EQ(usesLongFormat(), c.longFormat) << c.base << " " << c.psize;
  }
}

TEST(ProgramImage, LimitsMakeTheWriteFail) {
  std::vector<std::pair<int32_t, std::string>> tooBig;
  for (int i = 0; i < 125; ++i) tooBig.emplace_back(i + 1, std::string(254, 'A'));
  // 126 lines: 8 + 4 * 126 + 126 * 256 = 32768.
  tooBig.emplace_back(200, std::string(254, 'A'));  // image of exactly 32768 bytes
  std::vector<std::pair<int32_t, std::string>> belowZero;
  // The image is 20008 bytes, of which 19680 are lines, more than the 0x37D7 that FILES(3) leaves
  // below its top; PSIZE of 20000 does not switch a FILES base to the long form.
  for (int i = 0; i < 80; ++i) belowZero.emplace_back(i + 1, std::string(244, 'A'));
  const struct {
    const char* what;
    std::vector<std::pair<int32_t, std::string>> lines;
    const char* base;
  } cases[] = {
      {"no lines", {}, "AUTO"},
      {"255 token bytes", {{10, std::string(255, 'A')}}, "AUTO"},
      {"line number 65536", {{65536, "A"}}, "AUTO"},
      {"image of 32768 bytes", tooBig, "AUTO"},
      {"addresses below 0", belowZero, "FILES(3)"},
  };
  for (const auto& c : cases) {
    setProgram(c.lines);
    setMemBase(c.base);
    std::ostringstream out;
    EXPECT_THROW(WRITEPROGRAMFILE(out), std::runtime_error) << c.what;
  }
  // Just inside the limits.
  tooBig.back().second.pop_back();
  const struct {
    std::vector<std::pair<int32_t, std::string>> lines;
  } fine[] = {{{{10, std::string(254, 'A')}}}, {{{65535, "A"}}}, {tooBig}};
  for (const auto& c : fine) {
    setProgram(c.lines);
    setMemBase("AUTO");
    EXPECT_NO_THROW(programFile());
  }
  // The last fine case leaves the 32767-byte program in PRG.
  EXPECT_EQ(buildProgramImage(0xFFE7).size(), 32767u);
}

// With badbit set the write fails and the stream's state check throws.
TEST(ProgramFile, FailingStreamIsAnError) {
  setProgram({{10, bytes("9C")}});
  setMemBase("AUTO");
  std::ostringstream out;
  out.setstate(std::ios::badbit);
  EXPECT_THROW(WRITEPROGRAMFILE(out), std::runtime_error);
}

}  // namespace
