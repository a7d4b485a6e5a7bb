/*
 * Checks the descriptor byte layout by encoding a known descriptor, comparing bytes and decoding
 * it back. It also checks that a chain running backwards is reported, and how flag bits map to
 * type texts.
 */
#include "disk/descriptor.h"

#include <gtest/gtest.h>

#include "disk/test_images.h"

namespace {

using namespace disk;

TEST(Descriptor, ChainEntriesPackTwelveBitNumbers) {
  FileDescriptor fd;
  fd.name = "DATA";
  fd.flags = 0x80;
  fd.recordsPerSector = 3;
  fd.sectors = 0x0123;
  fd.eofOffset = 0x45;
  fd.recordLength = 80;
  fd.level3Records = 0x0102;
  // First sector 0x234, 0x100 sectors: last offset 0x0FF; then 0x023 more
  // sectors from 0xABC: last offset 0x122.
  fd.clusters = {{0x234, 0x100}, {0xABC, 0x23}};
  std::string s = encodeDescriptor(fd).value();
  ASSERT_EQ(s.size(), 256u);
  EXPECT_EQ(s.substr(0, 10), "DATA      ");
  // Bytes 10 and 11 stay zero. Then come flags 0x80, 3 records per sector, sectors 01 23 high byte
  // first, EOF 0x45, record length 80 (0x50) and the level-3 count 02 01 low byte first.
  EXPECT_EQ(s.substr(10, 10), std::string("\0\0\x80\x03\x01\x23\x45\x50\x02\x01", 10));
  // Entry 1 packs 0x234 with end 0x0FF, and entry 2 packs 0xABC with end 0x122. The seventh byte
  // is zero, which ends the chain.
  EXPECT_EQ(s.substr(28, 7), std::string("\x34\xF2\x0F\xBC\x2A\x12\x00", 7));

  std::string problem;
  FileDescriptor back = decodeDescriptor(s, &problem);
  EXPECT_EQ(problem, "");
  EXPECT_EQ(back.name, "DATA");
  EXPECT_EQ(back.sectors, 0x0123);
  EXPECT_EQ(back.level3Records, 0x0102);
  ASSERT_EQ(back.clusters.size(), 2u);
  EXPECT_EQ(back.clusters[1].firstSector, 0xABC);
  EXPECT_EQ(back.clusters[1].sectors, 0x23);

  fd.clusters.assign(77, Cluster{40, 1});
  EXPECT_FALSE(encodeDescriptor(fd)) << "a descriptor holds 76 clusters";
}

TEST(Descriptor, ChainRunningBackwardsIsReported) {
  std::string image = testimages::formatted(1, 40, 9);
  testimages::putDescriptor(image, 2, {"X", 0x80, 3, 0, 80, 0, {{40, 3}, {50, 2}}});
  std::string s = image.substr(512, 256);
  // Only the end-offset bits change here; the first-sector nibble stays 0, so the entry still
  // starts at sector 50.
  s[28 + 3 + 1] = 0x10;  // second cluster ends at offset 1, before the first one's 2
  s[28 + 3 + 2] = 0x00;
  std::string problem;
  FileDescriptor fd = decodeDescriptor(s, &problem);
  EXPECT_EQ(problem, "cluster 2 ends at offset 1, not beyond the previous cluster's 2");
  // The cluster read before the bad entry is kept.
  EXPECT_EQ(fd.clusters.size(), 1u);
}

TEST(Descriptor, TypeTexts) {
  EXPECT_EQ(typeText(0x01, 0), "PROGRAM");
  // 0x09 still reads as PROGRAM, because the program bit outranks the rest.
  EXPECT_EQ(typeText(0x09, 0), "PROGRAM");
  EXPECT_EQ(typeText(0x00, 80), "DIS/FIX 80");
  EXPECT_EQ(typeText(0x80, 163), "DIS/VAR 163");
  EXPECT_EQ(typeText(0x02, 128), "INT/FIX 128");
  EXPECT_EQ(typeText(0x82, 254), "INT/VAR 254");
}

}  // namespace
