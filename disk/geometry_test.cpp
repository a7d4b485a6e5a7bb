/*
 * Tests makeGeometry on all eight new-disk formats for image size, sectors per allocation unit,
 * unit count and description, and checks its refusals. It then tests geometryOfImage on images
 * built by testimages::formatted, both intact ones and ones damaged by one byte or one sector,
 * each with its exact reason.
 */
#include "disk/geometry.h"

#include <gtest/gtest.h>

#include "disk/test_images.h"

namespace {

using namespace disk;

TEST(Geometry, EveryFormatOfANewDisk) {
  struct Case {
    int sides;
    Density density;
    int tracks;
    size_t bytes;
    int sectorsPerUnit;
    const char* text;
  };
  // Only the last format exceeds kBitmapUnits sectors. (2880+1599)/1600 gives 2 sectors per unit
  // and (2880+1)/2 gives 1440 units; every other format has at most 1440 sectors and one sector
  // per unit.
  const Case cases[] = {
      {1, Density::Single, 40, 92160, 1, "single sided, single density, 40 tracks"},
      {2, Density::Single, 40, 184320, 1, "double sided, single density, 40 tracks"},
      {1, Density::Double, 40, 184320, 1, "single sided, double density, 40 tracks"},
      {2, Density::Double, 40, 368640, 1, "double sided, double density, 40 tracks"},
      {1, Density::Single, 80, 184320, 1, "single sided, single density, 80 tracks"},
      {2, Density::Single, 80, 368640, 1, "double sided, single density, 80 tracks"},
      {1, Density::Double, 80, 368640, 1, "single sided, double density, 80 tracks"},
      {2, Density::Double, 80, 737280, 2, "double sided, double density, 80 tracks"},
  };
  for (const Case& c : cases) {
    auto g = makeGeometry(c.sides, c.density, c.tracks, nullptr);
    ASSERT_TRUE(g) << c.text;
    EXPECT_EQ(g->imageBytes(), c.bytes) << c.text;
    EXPECT_EQ(g->sectorsPerUnit(), c.sectorsPerUnit) << c.text;
    // Every format must fit its units into the sector 0 bitmap.
    EXPECT_LE(g->units(), kBitmapUnits) << c.text;
    EXPECT_EQ(g->describe(), c.text);
  }
  // One `why` serves every refusal; each failing call overwrites it.
  std::string why;
  EXPECT_FALSE(makeGeometry(3, Density::Single, 40, &why));
  EXPECT_EQ(why, "a disk has 1 or 2 sides, not 3");
  EXPECT_FALSE(makeGeometry(1, Density::Single, 41, &why));
  EXPECT_EQ(why, "a disk has 40 or 80 tracks, not 41");
}

TEST(Geometry, SectorZeroMustDescribeTheImage) {
  using testimages::formatted;
  std::string why;
  // 1 side of 40 tracks of 9 sectors makes 360 sectors.
  auto sssd = geometryOfImage(formatted(1, 40, 9), &why);
  ASSERT_TRUE(sssd) << why;
  EXPECT_EQ(sssd->totalSectors(), 360);
  // 16 sectors per track is above 9, so the density reads as Double.
  auto cc = geometryOfImage(formatted(2, 40, 16), &why);  // 16 sectors per track, as some controllers write
  ASSERT_TRUE(cc) << why;
  EXPECT_EQ(cc->density(), Density::Double);

  struct Case {
    std::string image;
    std::string reason;
  };
  std::string threeSides = formatted(1, 40, 9);
  // Byte 18 holds the side count.
  threeSides[18] = 3;
  std::string fieldsDisagree = formatted(1, 40, 9);
  // Byte 11 is the low byte of the sector count: 360 is 0x0168, so 0x69 makes it 361 while the
  // shape still gives 360.
  fieldsDisagree[11] = static_cast<char>(0x69);  // 361 sectors
  std::string noMark = formatted(1, 40, 9);
  // Byte 14 is the middle letter of the "DSK" mark.
  noMark[14] = 'X';
  // One sector short passes the whole-sector test and fails only at the final size comparison. 256
  // bytes fail the two-sector minimum, which reports with the same whole-sector wording.
  const Case cases[] = {
      {formatted(1, 40, 9).substr(0, 92160 - 256),
       "bad geometry: sector 0 gives 360 sectors, but the image holds 359"},
      {formatted(1, 40, 9) + "x",
       "bad geometry: 92161 bytes are no whole number of 256-byte sectors of a TI disk"},
      {std::string(256, '\0'),
       "bad geometry: 256 bytes are no whole number of 256-byte sectors of a TI disk"},
      {threeSides, "bad geometry: sector 0 gives 3 sides"},
      {fieldsDisagree,
       "bad geometry: sector 0 gives 361 sectors, but 1 sides of 40 tracks of 9 sectors make 360"},
      {noMark, "sector 0 holds no volume information (the mark \"DSK\" is missing)"},
  };
  for (const Case& c : cases) {
    // Each case must fail and leave exactly its reason in `why`.
    EXPECT_FALSE(geometryOfImage(c.image, &why)) << c.reason;
    EXPECT_EQ(why, c.reason);
  }
}

}  // namespace
