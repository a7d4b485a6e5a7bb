/*
 * Checks how image files are named and how memory parts are cut into them, reading each header
 * back from the file's bytes.
 */
#include "imagewriter.h"

#include <gtest/gtest.h>

#include <memory>

namespace ovra {
namespace {

// Reads a big-endian word, the byte order of the image header.
uint16_t wordAt(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) << 8 | static_cast<uint8_t>(s[at + 1]));
}

TEST(OvraImageWriter, NextNameRaisesTheLastCharacter) {
  for (auto [name, next] : std::vector<std::pair<const char*, const char*>>{
           {"GAME", "GAMF"}, {"dsk/prog1", "dsk/prog2"}, {"A9", "A:"}, {"x.", ""}, {"x~", ""}, {"", ""}})
    EXPECT_EQ(nextImageName(name), next) << name;
}

TEST(OvraImageWriter, PartsCutIntoChainedFilesOf8192Bytes) {
  auto m = std::make_unique<Memory>();
  for (uint32_t a = 0xA000; a < 0xA000 + 9000; ++a) m->bytes[a] = static_cast<uint8_t>(a);
  std::vector<LoadFile> files;
  std::string error;
  // The parts come out in the order given: the 10-byte tail first, then 8 990 bytes from >A000,
  // cut into 8 186 and 804. With the 6 header bytes the lengths are 16, 8 192 and 810.
  ASSERT_TRUE(imageFiles(*m, {{0xA000 + 9000 - 10, 0xA000 + 9000}, {0xA000, 0xA000 + 8990}}, "GAME", files, error));
  ASSERT_EQ(files.size(), 3u);
  const struct {
    const char* name;
    uint16_t more, length, address;
  } expected[] = {{"GAME", 0xFFFF, 16, 0xA000 + 8990}, {"GAMF", 0xFFFF, 8192, 0xA000}, {"GAMG", 0, 810, 0xA000 + 8186}};
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string& f = files[i].bytes;
    EXPECT_EQ(files[i].name, expected[i].name);
    // The image header starts at 128, after the PROGRAM header; the first code byte, at 134, is
    // the low byte of its own address, as filled in above.
    EXPECT_EQ(wordAt(f, 128), expected[i].more) << i;
    EXPECT_EQ(wordAt(f, 130), expected[i].length) << i;
    EXPECT_EQ(wordAt(f, 132), expected[i].address) << i;
    EXPECT_EQ(static_cast<uint8_t>(f[134]), static_cast<uint8_t>(expected[i].address)) << i;
    // The PROGRAM header: whole sectors, the last one used up to the EOF offset.
    EXPECT_EQ(wordAt(f, 8), (expected[i].length + 255) / 256) << i;
    EXPECT_EQ(static_cast<uint8_t>(f[10]), 0x01);
    EXPECT_EQ(static_cast<uint8_t>(f[12]), expected[i].length % 256) << i;
    EXPECT_EQ(f.size(), 128u + wordAt(f, 8) * 256u) << i;
  }
}

TEST(OvraImageWriter, NamesThatRunOutAreAnError) {
  auto m = std::make_unique<Memory>();
  std::vector<LoadFile> files;
  std::string error;
  // A~ cannot be raised, so the second of the three files needed for >4000 (16 384) bytes has no
  // name, and out is left untouched.
  EXPECT_FALSE(imageFiles(*m, {{0, 0x4000}}, "A~", files, error));
  EXPECT_NE(error.find("A~"), std::string::npos);
  EXPECT_TRUE(files.empty());
}

}  // namespace
}  // namespace ovra
