/*
 * Checks the XB writer and the TIFILES writer byte for byte. LineTokens spells out the whole token
 * string for the link name "A". ProgramLayout builds a file for 6 bytes of code, reads the header
 * record back, rebuilds the memory block from the records and checks each piece at its address.
 * The remaining tests cover the fit error, the INTERNAL VARIABLE 254 header and sector rounding
 * for PROGRAM files.
 */
#include "xbwriter.h"

#include <gtest/gtest.h>

#include <memory>

#include "tifiles.h"

namespace ovra {
namespace {

// Reads a high-byte-first word, the order putWord writes.
uint16_t wordAt(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) << 8 | static_cast<uint8_t>(s[at + 1]));
}

TEST(OvraXbWriter, LineTokens) {
  // The DEF entry as decimal bytes: "A" is 65, five blanks are 32 each, and the branch address
  // >FFE4 is 255,228.
  const std::string load1 =
      "\x9D\xC8\x04LOAD\xB7\xC8\x05" "16376\xB3\xC8\x02" "65\xB3\xC8\x02" "32\xB3\xC8\x02" "32\xB3\xC8\x02"
      "32\xB3\xC8\x02" "32\xB3\xC8\x02" "32\xB3\xC8\x03" "255\xB3\xC8\x03" "228\xB6";
  // 8196 is >2004, and 63,248 are the bytes of the entry address >3FF8.
  const std::string load2 = "\x9D\xC8\x04LOAD\xB7\xC8\x04" "8196\xB3\xC8\x02" "63\xB3\xC8\x03" "248\xB6";
  EXPECT_EQ(xbLineTokens("A"), "\x9D\xC8\x04INIT\x82" + load1 + "\x82" + load2 +
                                   "\x82\x9D\xC8\x04LINK\xB7\xC7\x01" "A\xB6");
  EXPECT_EQ(xbLinkName("longname"), "LONGNA");
}

TEST(OvraXbWriter, ProgramLayout) {
  auto m = std::make_unique<Memory>();
  const uint32_t start = xbCodeStart(6);
  EXPECT_EQ(start, 0xFFDEu);
  // A marker byte at the code start, looked for later in the rebuilt memory.
  m->bytes[0xFFDE] = 0x12;
  std::string file, error;
  ASSERT_TRUE(xbProgramFile(*m, start, 0xFFE0, "A", file, error)) << error;
  const size_t tokens = xbLineTokens("A").size();
  // Code start minus the tokens, the length byte, the end mark and the four table bytes.
  const uint32_t first = start - static_cast<uint32_t>(tokens) - 2 - 4;
  // First record: >ABCD, table first and last, check word, top.
  EXPECT_EQ(static_cast<uint8_t>(file[128]), 10);
  EXPECT_EQ(wordAt(file, 129), 0xABCD);
  EXPECT_EQ(wordAt(file, 131), first);
  EXPECT_EQ(wordAt(file, 133), first + 3);
  EXPECT_EQ(wordAt(file, 135), first ^ (first + 3));
  EXPECT_EQ(wordAt(file, 137), 0xFFE7);
  // The memory from the table on, in records of 254 bytes.
  std::string memory;
  // The records begin at the second sector; each one is a length byte followed by its data.
  for (size_t at = 128 + 256; at < file.size(); at += 256)
    memory += file.substr(at + 1, static_cast<uint8_t>(file[at]));
  ASSERT_EQ(memory.size(), 0xFFE8u - first);
  EXPECT_EQ(wordAt(memory, 0), 1);
  // first + 5 is the line's start (first + 4) plus its length byte.
  EXPECT_EQ(wordAt(memory, 2), first + 5);
  EXPECT_EQ(static_cast<uint8_t>(memory[4]), tokens + 1);
  EXPECT_EQ(memory[5 + tokens], '\0');
  // An address maps to offset address - first in the rebuilt memory.
  EXPECT_EQ(static_cast<uint8_t>(memory[start - first]), 0x12);
  EXPECT_EQ(wordAt(memory, 0xFFE4 - first), 0x0460);
  EXPECT_EQ(wordAt(memory, 0xFFE6 - first), 0xFFE0);
  // The header counts the sectors and the bytes of the last one.
  const size_t sectors = (file.size() - 128) / 256;
  EXPECT_EQ(wordAt(file, 8), sectors);
  // The last sector's length byte plus one gives the end offset.
  EXPECT_EQ(static_cast<uint8_t>(file[12]), static_cast<uint8_t>(file[128 + (sectors - 1) * 256]) + 1);
}

TEST(OvraXbWriter, TooLargeForXbsMemory) {
  auto m = std::make_unique<Memory>();
  std::string file, error;
  // Code of >FFE4->A040 bytes would start at >A040, leaving no room below it for the table and the
  // line.
  EXPECT_FALSE(xbProgramFile(*m, xbCodeStart(0xFFE4 - 0xA040), 0xA040, "A", file, error));
  EXPECT_NE(error.find("does not fit"), std::string::npos);
}

TEST(OvraTifiles, InternalVariable254Header) {
  std::string records[] = {"abc", std::string(254, 'x'), ""};
  std::string f = internalVariable254(records, 3);
  ASSERT_EQ(f.size(), 128u + 3 * 256);
  // Sectors 3 (high byte first), flags >82, one record per sector, end offset 1 for the empty last
  // record, record length >FE, and 3 level-3 records low byte first.
  EXPECT_EQ(f.substr(0, 16), std::string("\x07TIFILES\x00\x03\x82\x01\x01\xFE\x03\x00", 16));
  EXPECT_EQ(f.substr(128, 5), "\x03" "abc\xFF");
  EXPECT_EQ(static_cast<uint8_t>(f[256 + 128]), 254);
  EXPECT_EQ(static_cast<uint8_t>(f[256 + 128 + 255]), 0xFF);
  EXPECT_EQ(f.substr(512 + 128, 2), std::string("\x00\xFF", 2));
}

TEST(OvraTifiles, ProgramFileSectors) {
  // The cases are a part sector, an exactly full sector (end offset 0), 32 full sectors, and one
  // byte past them.
  for (auto [bytes, sectors, eof] : std::vector<std::tuple<size_t, int, int>>{{6, 1, 6}, {256, 1, 0}, {8192, 32, 0},
                                                                               {8193, 33, 1}}) {
    std::string f = programFile(std::string(bytes, '\x5A'));
    EXPECT_EQ(wordAt(f, 8), sectors) << bytes;
    EXPECT_EQ(static_cast<uint8_t>(f[12]), eof) << bytes;
    EXPECT_EQ(f.size(), 128u + static_cast<size_t>(sectors) * 256) << bytes;
    EXPECT_EQ(f[10], 0x01);
  }
}

}  // namespace
}  // namespace ovra
