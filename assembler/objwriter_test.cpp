/*
 * Tests the object writer through its output. Each test feeds ObjectWriter calls, then reads the
 * text back as tagged items. The items are parsed from what was written, so the tests check the
 * final record layout, not the writer's internal state.
 */
#include "objwriter.h"
#include "symbols.h"

#include <gtest/gtest.h>

#include <sstream>

#include "test_support.h"

namespace ovra {
namespace {

class OvraWriter : public ::testing::Test {
 protected:
  // Closes the open record and line first: items still in the record would otherwise be missing
  // from the text that is parsed. Each item comes back as its tag character followed by its
  // fields.
  std::vector<std::string> items() {
    w.endRecord();
    w.endLine();
    std::vector<std::string> out;
    for (const auto& it : testing::parseObject(text.text()))
      out.push_back(std::string(1, it.tag) + it.fields);
    return out;
  }
  OutputFile text;
  SegmentTable segments;
  ObjectWriter w{&text, segments};
};

TEST_F(OvraWriter, BytesPairAtEvenAddresses) {
  w.byte(kSegProgram, 0, true, 0x11);
  w.byte(kSegProgram, 1, true, 0x22);
  w.byte(kSegProgram, 2, true, 0x33);
  w.flushByte();
  // Bytes 0x11 at 0 and 0x22 at 1 share one word; 0x33 at 2 has no partner, so flushByte writes it
  // as the high byte with a zero low byte.
  EXPECT_EQ(items(), (std::vector<std::string>{"A0000", "B1122", "B3300"}));
}

TEST_F(OvraWriter, ByteAtOddAddressIsTheLowByte) {
  w.byte(kSegProgram, 5, true, 0x44);
  w.byte(kSegProgram, 6, true, 0x55);
  w.flushByte();
  // Address 5 is odd, so the word starts at 4, and 0x44 becomes the low byte of word 0044.
  EXPECT_EQ(items(), (std::vector<std::string>{"A0004", "B0044", "B5500"}));
}

TEST_F(OvraWriter, BytesOfDifferentSegmentsDoNotPair) {
  w.byte(kSegProgram, 0, true, 0x41);
  w.byte(kSegData, 1, true, 0x42);
  w.flushByte();
  // The data-segment byte cannot join the pending program byte, so the program byte is flushed
  // alone. The writer then emits an S load address for the other segment.
  EXPECT_EQ(items(), (std::vector<std::string>{"A0000", "B4100", "S0000", "B0042"}));
}

TEST_F(OvraWriter, DirectiveLoadAddressRepeatsOnceWordsWereWritten) {
  w.loadAddress(kSegProgram, 0, true);
  w.loadAddress(kSegProgram, 0, true);  // nothing moved the loader
  w.dataWord(kSegProgram, 0, true, 1, false, kNoSegment);
  w.loadAddress(kSegProgram, 0, true);  // the loader is at 2 now
  w.dataWord(kSegProgram, 0, true, 2, false, kNoSegment);
  EXPECT_EQ(items(), (std::vector<std::string>{"A0000", "B0001", "A0000", "B0002"}));
}

TEST_F(OvraWriter, FiveLinkItemsARecord) {
  for (const char* n : {"A", "B", "C", "D", "E", "F"}) w.ref(n, 0, false, kNoSegment);
  w.endRecord();
  w.endLine();
  std::string t = text.text();
  // Each reference item takes eleven columns. Five fit in a record, so the sixth one, F, starts
  // the second line at offset 81, after 80 columns and a newline.
  EXPECT_EQ(t.substr(0, 55), "40000A     40000B     40000C     40000D     40000E     ");
  EXPECT_EQ(t.substr(81, 11), "40000F     ");
  EXPECT_EQ(t.substr(157, 5), "0002\n");  // the second record's sequence number
}

TEST_F(OvraWriter, WordTagsFollowTheValueSegment) {
  segments.common("BUF");
  w.dataWord(kSegAbsolute, 0x100, false, 1, false, kNoSegment);
  w.dataWord(kSegAbsolute, 0x102, false, 2, true, kSegProgram);
  w.dataWord(kSegAbsolute, 0x104, false, 3, true, kSegData);
  w.dataWord(kSegAbsolute, 0x106, false, 4, true, 5);
  w.dataWord(kSegAbsolute, 0x108, false, 5, true, kNoSegment);
  // The word's tag follows the value's segment: B for absolute, C for program, T for data, and N
  // plus a number for the common segment. A relocatable value with no segment also gets C.
  EXPECT_EQ(items(), (std::vector<std::string>{"90100", "B0001", "C0002", "T0003", "N00040002", "C0005"}));
}

}  // namespace
}  // namespace ovra
