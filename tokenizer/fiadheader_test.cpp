/*
 * Tests the FIAD header helpers through the bytes they put on disk. A header built by
 * makeTIFilesHeader is turned into its 128 bytes and checked at each offset. Raw byte strings are
 * classified by recognize and split by readFiad. A V9T9 header read from a file is rebuilt from a
 * TIFILES form and then converted back.
 */
#include "tokenizer/fiadheader.h"

#include <gtest/gtest.h>

#include "tokenizer/test_support.h"

namespace {

using namespace fiadheader;
using testsupport::bytes;
using testsupport::hex;

TEST(FiadHeader, TIFilesFieldsSitAtTheirOffsets) {
  // Sectors 0x0102 land at offsets 8-9 as 01 02 (big-endian), level-3 records 0x0304 land at 16-17
  // as 04 03 (little-endian), and record length 254 shows as FE at offset 13.
  const std::string h = headerBytes(makeTIFilesHeader(0x0102, 0x82, 1, 0x08, 254, 0x0304, "PROG"));
  ASSERT_EQ(h.size(), 128u);
  EXPECT_EQ(hex(h.substr(0, 26)), "07 54 49 46 49 4C 45 53 01 02 82 01 08 FE 04 03 50 52 4F 47 00 00 00 00 00 00");
  // Everything after the 10-byte name field, offsets 26 to 127, must be zero.
  EXPECT_EQ(h.substr(26), std::string(102, '\0'));
}

TEST(FiadHeader, NameIsCutToTenBytes) {
  const auto h = makeTIFilesHeader(1, 0, 0, 0, 0, 0, "ABCDEFGHIJKL");
  EXPECT_EQ(fileName(h), "ABCDEFGHIJ");
  // Without a name argument the field stays zero, so fileName stops at its first byte and gives an
  // empty string.
  EXPECT_EQ(fileName(makeTIFilesHeader(1, 0, 0, 0, 0, 0)), "");
}

TEST(FiadHeader, RecognitionByMagicThenByZeroTail) {
  std::string tifiles = headerBytes(makeTIFilesHeader(1, kFlagProgram, 0, 15, 0, 0));
  tifiles[100] = 'x';  // the magic decides, whatever follows
  std::string v9t9(128, '\0');
  v9t9.replace(0, 4, "DATA");
  std::string junk(128, '\0');
  // A single nonzero byte in the tail (offset 127) is enough to make otherwise zero bytes
  // NoHeader.
  junk[127] = 1;
  const struct {
    std::string file;
    FiadKind kind;
  } cases[] = {
      {tifiles, FiadKind::TIFiles},
      {std::string(128, '\0'), FiadKind::V9T9},
      {v9t9 + "data", FiadKind::V9T9},
      {junk, FiadKind::NoHeader},
      {std::string(127, '\0'), FiadKind::TooShort},
      {"", FiadKind::TooShort},
  };
  // The first 16 bytes are shown in hex on failure, so the failing case can be told apart.
  for (const auto& c : cases) EXPECT_EQ(recognize(c.file), c.kind) << hex(c.file.substr(0, 16));
}

TEST(FiadHeader, ReadFiadGivesHeaderDataAndErrors) {
  const std::string tifiles = headerBytes(makeTIFilesHeader(2, 0x82, 1, 8, 254, 2)) + "abc";
  FiadFile f = readFiad(tifiles, "x");
  EXPECT_EQ(f.Kind, FiadKind::TIFiles);
  EXPECT_EQ(f.Error, "");
  EXPECT_EQ(sectorCount(f.Header), 2);
  EXPECT_EQ(level3Records(f.Header), 2);
  EXPECT_EQ(f.Header.Flags & kFlagInternal, kFlagInternal);
  EXPECT_EQ(f.Header.Flags & kFlagVariable, kFlagVariable);
  EXPECT_EQ(f.Data, "abc");

  // An all-zero file is a V9T9 header with every field zero and no data.
  f = readFiad(std::string(128, '\0'), "zero");
  EXPECT_EQ(f.Kind, FiadKind::V9T9);
  EXPECT_EQ(f.Header.Flags, 0);  // DISPLAY FIXED
  EXPECT_EQ(f.Header.RecordLength, 0);
  EXPECT_EQ(sectorCount(f.Header), 0);
  EXPECT_EQ(f.Data, "");

  // Under 128 bytes the path does not appear in the error text.
  EXPECT_EQ(readFiad(std::string(127, '\0'), "short").Error, "Error: Unknown file format.");
  // No magic and a nonzero tail, so neither layout matches.
  std::string junk(128, 'J');
  EXPECT_EQ(readFiad(junk, "/d/f.dat").Error, "Error: /d/f.dat has no TIFILES or V9T9 header.");
}

TEST(FiadHeader, DataIsCutTo64K) {
  // After a 128-byte header come 70000 data bytes, and readFiad keeps only the first 65536
  // (kMaxData).
  const std::string file = std::string(128, '\0') + std::string(70000, 'd');
  EXPECT_EQ(readFiad(file, "big").Data.size(), 65536u);
}

TEST(FiadHeader, V9T9FieldsFromTIFilesForm) {
  std::string raw(128, '\0');
  // Offsets 10, 11 and 20 have no field in the TIFILES form, so v9t9FromTIFiles must carry them
  // over from the header passed as lastRead.
  raw.replace(0, 10, "OLDNAME\0\0\0", 10);
  raw[10] = '\x11';
  raw[11] = '\x22';
  raw[20] = '\x33';
  const FiadFile old = readFiad(raw, "old");
  ASSERT_EQ(old.Kind, FiadKind::V9T9);
  const TV9T9Header v = v9t9FromTIFiles(makeTIFilesHeader(0x0203, 0x80, 3, 0x40, 80, 9, "NEW"), old.V9T9);
  const std::string b = headerBytes(v);
  // NEW replaces OLDNAME, 11 22 and 33 come from the old header, sectors 0x0203 appear as 02 03 at
  // 14-15, and the record length of 80 shows as 50.
  EXPECT_EQ(hex(b.substr(0, 21)), "4E 45 57 00 00 00 00 00 00 00 11 22 80 03 02 03 40 50 00 00 33");
  // Offsets 38 to 127 stay zero, which is what lets recognize still call the result V9T9.
  EXPECT_EQ(b.substr(38), std::string(90, '\0'));
  EXPECT_EQ(recognize(b), FiadKind::V9T9);
  // And back: the TIFILES form carries the same fields.
  const TTIFilesHeader t = tifilesFromV9T9(v);
  EXPECT_EQ(fileName(t), "NEW");
  EXPECT_EQ(sectorCount(t), 0x0203);
  EXPECT_EQ(t.Flags, 0x80);
  EXPECT_EQ(t.RecsPerSector, 3);
  EXPECT_EQ(t.EofOffset, 0x40);
  EXPECT_EQ(t.RecordLength, 80);
}

}  // namespace
