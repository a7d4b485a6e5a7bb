/*
 * Loads lines into the shared PRG table and MAXL through setProgram, then checks the sector stream
 * from buildMergeStream or the whole file that WRITEMERGEFILE writes to a string stream. The cases
 * pin exact bytes, the placement of records and of the end record at sector ends, and the sizes
 * that make the write throw.
 */
#include "tokenizer/mergewriter.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tokenizer/linetokenizer.h"
#include "tokenizer/test_support.h"

namespace {

using namespace utokenize;
using testsupport::bytes;
using testsupport::hex;

void setProgram(const std::vector<std::pair<int32_t, std::string>>& lines) {
  MAXL = static_cast<int32_t>(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    PRG[i + 1].LineNr = lines[i].first;
    PRG[i + 1].Tokens = lines[i].second;
  }
}

std::string mergeFile() {
  std::ostringstream out;
  WRITEMERGEFILE(out);
  return out.str();
}

TEST(MergeFile, OneLine) {
  setProgram({{10, bytes("9C")}});
  const std::string expected = bytes("07 54 49 46 49 4C 45 53 00 01 80 01 08 A3 01 00") +
                               std::string(112, '\0') + bytes("04 00 0A 9C 00 02 FF FF FF") +
                               std::string(247, '\0');
  EXPECT_EQ(hex(mergeFile()), hex(expected));
}

TEST(MergeFile, EmptyProgramHasOnlyTheEndRecord) {
  setProgram({});
  EXPECT_EQ(hex(buildMergeStream()), "02 FF FF FF");
}

TEST(MergeFile, EndRecordMovesToTheNextSectorWhenItDoesNotFit) {
  const struct {
    size_t tokens;       // token bytes of the one line
    uint8_t sectors;     // header offset 9
    uint8_t eofOffset;   // header offset 12
    size_t endRecordAt;  // where 02 FF FF starts in the stream
  } cases[] = {
      {248, 1, 255, 252},  // line ends at byte 251: 02 FF FF FF fills the sector
      {249, 2, 3, 256},    // line ends at byte 252
      {251, 2, 3, 256},    // the longest line: record and mark fill a sector
  };
  // 248 tokens give a 252-byte record and 252 + 3 = 255 still fits; 249 give 253 bytes, 253 + 3 >
  // 255, so the end record moves to 256 and the EOF offset is (260 - 1) % 256 = 3.
  for (const auto& c : cases) {
    setProgram({{10, std::string(c.tokens, 'A')}});
    const std::string stream = buildMergeStream();
    ASSERT_EQ(stream.size(), c.endRecordAt + 4) << c.tokens;
    EXPECT_EQ(hex(stream.substr(c.endRecordAt)), "02 FF FF FF");
    if (c.endRecordAt == 256) {
      // The byte right after the line's record is the sector mark; for 251 tokens that is byte
      // 255, so no zeros follow.
      EXPECT_EQ(static_cast<uint8_t>(stream[c.tokens + 4]), 0xFF) << "sector mark";
      EXPECT_EQ(stream.substr(c.tokens + 5, 256 - c.tokens - 5), std::string(256 - c.tokens - 5, '\0'));
    }
    const std::string f = mergeFile();
    EXPECT_EQ(static_cast<uint8_t>(f[9]), c.sectors) << c.tokens;
    EXPECT_EQ(static_cast<uint8_t>(f[12]), c.eofOffset) << c.tokens;
    EXPECT_EQ(static_cast<uint8_t>(f[14]), c.sectors) << c.tokens;
    EXPECT_EQ(f.size(), 128u + 256u * c.sectors);
  }
}

TEST(MergeFile, RecordsNeverCrossASector) {
  // Each record is 204 bytes with length byte 0xCB; since 204 + 204 > 255 the second starts at 256
  // and ends at 460, where 204 + 3 leaves room for the end record.
  setProgram({{1, std::string(200, 'A')}, {2, std::string(200, 'B')}});
  const std::string stream = buildMergeStream();
  EXPECT_EQ(hex(stream.substr(0, 3)), "CB 00 01");
  EXPECT_EQ(static_cast<uint8_t>(stream[203]), 0);
  EXPECT_EQ(static_cast<uint8_t>(stream[204]), 0xFF);
  EXPECT_EQ(stream.substr(205, 51), std::string(51, '\0'));
  EXPECT_EQ(hex(stream.substr(256, 3)), "CB 00 02");
  EXPECT_EQ(hex(stream.substr(460)), "02 FF FF FF");
}

TEST(MergeFile, LimitsMakeTheWriteFail) {
  std::vector<std::pair<int32_t, std::string>> tooMany;
  // Each 200-byte line fills a sector alone, so the 129th record would have to start at 128 * 256
  // = 32768.
  for (int i = 1; i <= 129; ++i) tooMany.emplace_back(i, std::string(200, 'A'));
  const struct {
    const char* what;
    std::vector<std::pair<int32_t, std::string>> lines;
  } cases[] = {
      {"252 token bytes", {{10, std::string(252, 'A')}}},
      {"line number 65536", {{65536, "A"}}},
      {"stream of 32768 bytes", tooMany},
  };
  for (const auto& c : cases) {
    setProgram(c.lines);
    std::ostringstream out;
    EXPECT_THROW(WRITEMERGEFILE(out), std::runtime_error) << c.what;
  }
  tooMany.pop_back();  // 128 sectors, the end record in the last
  setProgram(tooMany);
  EXPECT_EQ(buildMergeStream().size(), 127u * 256 + 204 + 4);
}

}  // namespace
