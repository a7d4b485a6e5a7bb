/*
 * Checks the cartridge header, the cut of the menu name and the raw binary range against small
 * Memory images set up by hand.
 */
#include "cartwriter.h"

#include <gtest/gtest.h>

#include <memory>

#include "binwriter.h"

namespace ovra {
namespace {

TEST(OvraCartWriter, StandardHeaderWithOneProgram) {
  auto m = std::make_unique<Memory>();
  m->bytes[0x6030] = 0x04;
  // Two code bytes at >6030 are covered, so the ROM ends at >6032, and the start address is set to
  // that next location.
  m->used[0x6030] = m->used[0x6031] = true;
  writeCartridgeHeader(*m, 0x6032, cartridgeMenuName("out/gameC.bin"));
  std::string expected("\xAA\x01\x01\x00\x00\x00\x60\x0C\x00\x00\x00\x00\x00\x00\x60\x32\x05GAMEC", 22);
  expected.resize(0x30, '\0');
  expected += std::string("\x04\x00", 2);
  EXPECT_EQ(cartridgeRom(*m), expected);
}

TEST(OvraCartWriter, MenuNameIsCutToTheHeader) {
  // The base name drops the folder, whose dot does not count as an extension, and is raised and
  // cut to kCartNameMax characters.
  EXPECT_EQ(cartridgeMenuName("a/b.c/very-long-name-of-a-cartridge-rom.bin"), "VERY-LONG-NAME-OF-A-CARTRIDGE-R");
  EXPECT_EQ(cartridgeMenuName("a/b.c/very-long-name-of-a-cartridge-rom.bin").size(), kCartNameMax);
}

TEST(OvraBinWriter, LowestToHighestWithZerosBetween) {
  auto m = std::make_unique<Memory>();
  EXPECT_EQ(binaryBytes(*m), "");
  m->bytes[0x11] = 0x22;
  m->used[0x11] = true;
  m->bytes[0x14] = 0x55;
  m->used[0x14] = true;
  // highest() lies one past >14, so four bytes come back, with zeros in the gap between the two
  // covered ones.
  EXPECT_EQ(binaryBytes(*m), std::string("\x22\0\0\x55", 4));
}

}  // namespace
}  // namespace ovra
