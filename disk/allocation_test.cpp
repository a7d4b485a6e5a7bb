/*
 * Tests AllocationMap on 360-sector disks with one sector per unit and 2880-sector disks with two.
 * They cover the bitmap layout, reading sector 0, and where descriptors and data are placed. The
 * single-run choice and the split into ordered pieces are tested as well. testimages supplies a
 * formatted image to read from.
 */
#include "disk/allocation.h"

#include <gtest/gtest.h>

#include "disk/test_images.h"

namespace {

using namespace disk;

TEST(Allocation, BlankBitmapMarksTheVolumeSectorsAndEverythingBeyondTheDisk) {
  // 360 sectors: bits 0 and 1 set, 2..359 clear, 360 onwards set.
  std::string bits = AllocationMap::blank(Geometry{1, 40, 9}).bitmapBytes();
  ASSERT_EQ(bits.size(), kBitmapBytes);
  EXPECT_EQ(static_cast<uint8_t>(bits[0]), 0x03);
  EXPECT_EQ(bits.substr(1, 44), std::string(44, '\0'));
  // 360 / 8 = 45, so from byte 45 on, every bit lies beyond the disk.
  EXPECT_EQ(bits.substr(45), std::string(155, '\xFF'));

  // 2880 sectors count two per unit: sectors 0 and 1 are unit 0.
  AllocationMap big = AllocationMap::blank(Geometry{2, 80, 18});
  bits = big.bitmapBytes();
  // Unit 0 holds sectors 0 and 1, so only one bit is set.
  EXPECT_EQ(static_cast<uint8_t>(bits[0]), 0x01);
  EXPECT_EQ(bits.substr(1, 179), std::string(179, '\0'));
  // 1440 units fill 180 bytes; the last 20 bytes lie beyond the disk.
  EXPECT_EQ(bits.substr(180), std::string(20, '\xFF'));
  EXPECT_EQ(big.freeSectorCount(), 2878);
}

TEST(Allocation, ReadsTheBitmapOfSectorZero) {
  std::string image = testimages::formatted(1, 40, 9);
  testimages::markUsed(image, 34);
  testimages::markUsed(image, 359);
  AllocationMap map(Geometry{1, 40, 9}, image.substr(0, 256));
  EXPECT_TRUE(map.usedSector(34));
  EXPECT_TRUE(map.usedSector(359));
  EXPECT_FALSE(map.usedSector(35));
  // 360 sectors minus the two volume sectors and the two marked ones leave 356.
  EXPECT_EQ(map.freeSectorCount(), 356);

  // A bitmap that forgot the volume sectors never hands them out.
  image[56] = 0;
  AllocationMap careless(Geometry{1, 40, 9}, image.substr(0, 256));
  EXPECT_TRUE(careless.usedSector(0));
  EXPECT_TRUE(careless.usedSector(1));
  careless.useSectors(2, 358);
  // Sectors 0 and 1 stay used despite the cleared byte, and everything else is now used, so there
  // is no room.
  EXPECT_FALSE(careless.findDataClusters(1));
}

TEST(Allocation, DescriptorsFromSectorTwoDataFromSectorThirtyFour) {
  AllocationMap map = AllocationMap::blank(Geometry{1, 40, 9});
  EXPECT_EQ(map.findDescriptorSector(), 2);
  auto clusters = map.findDataClusters(5);
  ASSERT_TRUE(clusters);
  ASSERT_EQ(clusters->size(), 1u);
  // Data goes to sector 34, even though sectors 2..33 are free.
  EXPECT_EQ((*clusters)[0].firstSector, 34);
  EXPECT_EQ((*clusters)[0].sectors, 5);
  EXPECT_TRUE(map.findDataClusters(0)->empty());
}

TEST(Allocation, OneRunWhereOneFitsElseThePiecesInOrder) {
  AllocationMap map = AllocationMap::blank(Geometry{1, 40, 9});
  map.useSectors(2, 356);  // all but 358 and 359
  map.freeSectors(40, 2);
  map.freeSectors(50, 3);
  auto one = map.findDataClusters(3);
  ASSERT_EQ(one->size(), 1u);
  // The free runs are 40..41, 50..52 and 358..359. The first run that fits 3 sectors is 50.
  EXPECT_EQ((*one)[0].firstSector, 50);
  auto pieces = map.findDataClusters(6);
  ASSERT_TRUE(pieces);
  ASSERT_EQ(pieces->size(), 3u);
  EXPECT_EQ((*pieces)[0].firstSector, 40);
  EXPECT_EQ((*pieces)[0].sectors, 2);
  EXPECT_EQ((*pieces)[1].firstSector, 50);
  // Largest runs first: 3 sectors at 50, 2 at 40, 1 at 358, then sorted by sector.
  EXPECT_EQ((*pieces)[2].firstSector, 358);
  EXPECT_EQ((*pieces)[2].sectors, 1);
  // Only 7 sectors are free.
  EXPECT_FALSE(map.findDataClusters(8));
  map.freeSectors(0, 2);
  EXPECT_TRUE(map.usedSector(0)) << "the volume sectors are never freed";
}

TEST(Allocation, ScatteredSpaceIsTakenFromTheLargestRuns) {
  AllocationMap map = AllocationMap::blank(Geometry{1, 40, 9});
  for (int s = 34; s < 360; s += 2) map.useSectors(s, 1);  // single free sectors from 35 on
  auto clusters = map.findDataClusters(40);
  ASSERT_TRUE(clusters);
  ASSERT_EQ(clusters->size(), 9u);
  // No run holds 40. The largest run is sectors 2..33 (32 sectors), then the single sectors 35,
  // 37, …, 49 add 8, giving 9 clusters.
  EXPECT_EQ((*clusters)[0].firstSector, 2);
  EXPECT_EQ((*clusters)[0].sectors, 32);
  EXPECT_EQ((*clusters)[1].firstSector, 35);
  EXPECT_EQ((*clusters)[8].firstSector, 49);
}

TEST(Allocation, TwoSectorUnitsAllocateWholeUnits) {
  AllocationMap map = AllocationMap::blank(Geometry{2, 80, 18});
  map.useSectors(34, 3);  // units 17 and 18
  EXPECT_TRUE(map.usedSector(37));
  EXPECT_FALSE(map.usedSector(38));
  auto clusters = map.findDataClusters(3);
  // Sectors 34..36 are units 17 and 18, so the first free unit is 19, at sector 38.
  EXPECT_EQ((*clusters)[0].firstSector, 38);
}

}  // namespace
