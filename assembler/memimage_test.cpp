/*
 * Checks the memory image with hand-built segment tables and recorders: segment placement and
 * rounding, relocation of word values by their value's segment, word-aligned sections, refusal of
 * code past >FFFF, and which ranges the recorder drops.
 */
#include "memimage.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

SegmentTable withSizes(uint16_t program, uint16_t data) {
  SegmentTable t;
  t.entry(kSegProgram).size = program;
  t.entry(kSegData).size = data;
  return t;
}

TEST(OvraMemImage, DataAndCommonsFollowTheProgramAtEvenAddresses) {
  SegmentTable t = withSizes(5, 3);
  int common = t.common("BUF");
  t.entry(common).size = 4;
  Placement p = placeSegments(t, 0xA000);
  EXPECT_EQ(p.bases[kSegProgram], 0xA000u);
  // Program size 5 at >A000 rounds up to >A006; data size 3 then ends at >A009 and rounds up to
  // >A00A.
  EXPECT_EQ(p.bases[kSegData], 0xA006u);
  EXPECT_EQ(p.bases[kSegBlank], 0xA00Au);  // the blank common is empty
  EXPECT_EQ(p.bases[static_cast<size_t>(common)], 0xA00Au);
  // The 4-byte common at >A00A ends at >A00E.
  EXPECT_EQ(relocatableEnd(t, p), 0xA00Eu);
  EXPECT_EQ(p.address(kSegPseg, true, 2), 0xA002u);
  EXPECT_EQ(p.address(kSegAbsolute, false, 0x1234), 0x1234u);
}

TEST(OvraMemImage, WordsAreRelocatedByTheSegmentOfTheirValue) {
  SegmentTable t = withSizes(4, 2);
  ImageRecorder r;
  r.extent(kSegProgram, 0, 4);
  r.extent(kSegData, 0, 2);
  r.word(kSegProgram, true, 0, 0x0002, true, kSegProgram);  // C word
  r.word(kSegProgram, true, 2, 0x0000, true, kSegData);     // T word
  r.word(kSegData, true, 0, 0x1234, false, kSegData);       // B word in the data segment
  auto m = std::make_unique<Memory>();
  std::string error;
  ASSERT_TRUE(fillMemory(r, placeSegments(t, 0x100), *m, error)) << error;
  // Program base 0x100: C word 0x0002 becomes 0x0102; data base 0x104 turns T word 0 into 0x0104,
  // while the B word 0x1234 at 0x104 is stored unchanged.
  EXPECT_EQ(m->bytes[0x100], 0x01);
  EXPECT_EQ(m->bytes[0x101], 0x02);
  EXPECT_EQ(m->bytes[0x102], 0x01);
  EXPECT_EQ(m->bytes[0x103], 0x04);
  EXPECT_EQ(m->bytes[0x104], 0x12);
  EXPECT_EQ(m->bytes[0x105], 0x34);
  EXPECT_EQ(m->lowest(), 0x100u);
  EXPECT_EQ(m->highest(), 0x106u);
}

TEST(OvraMemImage, SectionsAreWholeWordsSeparatedByGaps) {
  auto m = std::make_unique<Memory>();
  // 0x10 to 0x12 cover words 0x10 and 0x12, and 0x15 covers word 0x14, giving one run to 0x16;
  // 0x20 gives a run to 0x22.
  for (uint32_t a : {0x10u, 0x11u, 0x12u, 0x15u, 0x20u}) m->used[a] = true;
  auto s = m->sections();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].start, 0x10u);
  EXPECT_EQ(s[0].end, 0x16u);
  EXPECT_EQ(s[1].start, 0x20u);
  EXPECT_EQ(s[1].end, 0x22u);
}

TEST(OvraMemImage, ProgramPastTheTopIsRefused) {
  SegmentTable t = withSizes(0x100, 0);
  ImageRecorder r;
  r.extent(kSegProgram, 0, 0x100);
  auto m = std::make_unique<Memory>();
  std::string error;
  // 0xFF80 + 0x100 = 0x10080, which lies past 0x10000.
  EXPECT_FALSE(fillMemory(r, placeSegments(t, 0xFF80), *m, error));
  EXPECT_NE(error.find(">FFFF"), std::string::npos);
}

TEST(OvraMemImage, DummyAndEmptyRangesAreNotRecorded) {
  ImageRecorder r;
  r.extent(kSegDummy, 0, 10);
  r.extent(kSegProgram, 4, 4);
  r.extent(kSegPseg, 0, 2);
  ASSERT_EQ(r.extents.size(), 1u);
  EXPECT_EQ(r.extents[0].seg, kSegProgram);
  EXPECT_TRUE(hasRelocatable(r));
  EXPECT_FALSE(hasAbsolute(r));
}

}  // namespace
}  // namespace ovra
