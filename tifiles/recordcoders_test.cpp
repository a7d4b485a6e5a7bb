#include "tifiles/recordcoders.h"

#include <gtest/gtest.h>

namespace {

using namespace utifilesedit;

// Bytes from a list of values, then zeros up to `size`.
std::string bytesThenZeros(std::initializer_list<int> values, size_t size) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  s.resize(size, '\0');
  return s;
}

std::string sector(size_t n, char fill) {
  return std::string(n, fill);
}

TEST(RecordLength, ParsedClampedOrRefused) {
  const struct {
    std::string text;
    int32_t value;
    std::string error;
  } cases[] = {
      {"80", 80, ""},
      {" 64 ", 64, ""},
      {"255", 255, ""},
      {"999", 255, ""},
      {"0", 0, "Division by zero"},
      {"-5", 0, "Division by zero"},
      {"abc", 0, "\"abc\" is an invalid integer"},
      {"", 0, "\"\" is an invalid integer"},
  };
  for (const auto& c : cases) {
    const RecordLength r = parseRecordLength(c.text);
    EXPECT_EQ(r.Value, c.value) << c.text;
    EXPECT_EQ(r.Error, c.error) << c.text;
  }
}

TEST(SaveDV, HelloAndAnEmptyLineFillOneSector) {
  const SectorData d = SAVEDV({"HELLO", ""}, 80);
  EXPECT_EQ(d.Error, "");
  EXPECT_EQ(d.FS, 7);
  EXPECT_EQ(d.Sectors, bytesThenZeros({0x05, 0x48, 0x45, 0x4C, 0x4C, 0x4F, 0x00, 0xFF}, 256));
}

TEST(SaveDV, RecordMovesOnWhenItAndTheEndMarkNoLongerFit) {
  // 253 data bytes end at offset 253 and the first empty record sits at 254.
  // The second empty record would leave no room for the end mark, so 0xFF
  // closes the sector at 255 and the record opens the next one.
  const std::string big(253, 'x');
  const SectorData d = SAVEDV({big, "", "", "AB"}, 255);
  ASSERT_EQ(d.Error, "");
  const std::string expected = bytesThenZeros({253}, 1) + big + bytesThenZeros({0x00, 0xFF}, 2) +
                               bytesThenZeros({0x00, 0x02, 'A', 'B', 0xFF}, 256);
  EXPECT_EQ(d.Sectors, expected);
  EXPECT_EQ(d.FS, 256 + 4);
}

TEST(SaveDV, ThreeEightyByteRecordsPerSector) {
  const std::string line(80, 'R');
  const SectorData d = SAVEDV({line, line, line, line}, 80);
  ASSERT_EQ(d.Sectors.size(), 512u);
  EXPECT_EQ(static_cast<uint8_t>(d.Sectors[243]), 0xFF);
  EXPECT_EQ(d.Sectors.substr(244, 12), sector(12, '\0'));
  EXPECT_EQ(d.Sectors[256], 80);
  EXPECT_EQ(static_cast<uint8_t>(d.Sectors[256 + 81]), 0xFF);
  EXPECT_EQ(d.FS, 256 + 81);
}

TEST(SaveDV, LinesAreCutToTheRecordLengthAnd254) {
  EXPECT_EQ(SAVEDV({"ABCDEFGHIJ"}, 4).Sectors, bytesThenZeros({4, 'A', 'B', 'C', 'D', 0xFF}, 256));
  // A length byte of 255 would be taken for the end mark: the longest record
  // is 254 bytes, which with its length byte and the end mark fills a sector.
  const SectorData d = SAVEDV({std::string(300, 'z'), "Q"}, 255);
  EXPECT_EQ(d.Sectors, bytesThenZeros({254}, 1) + std::string(254, 'z') + bytesThenZeros({0xFF}, 1) +
                           bytesThenZeros({1, 'Q', 0xFF}, 256));
  EXPECT_EQ(LOADDV(d.Sectors), (std::vector<std::string>{std::string(254, 'z'), "Q"}));
}

TEST(SaveDV, NoLinesGiveNoSectors) {
  const SectorData d = SAVEDV({}, 80);
  EXPECT_EQ(d.Error, "");
  EXPECT_EQ(d.FS, 0);
  EXPECT_EQ(d.Sectors, "");
}

TEST(SaveDF, TwoRecordsOf128FillExactlyOneSector) {
  const std::string a(128, 'A'), b = "short";
  const SectorData d = SAVEDF({a, b}, 128);
  EXPECT_EQ(d.FS, 256);
  EXPECT_EQ(d.Sectors, a + "short" + sector(123, ' '));
}

TEST(SaveDF, RecordsDoNotCrossSectors) {
  const SectorData d = SAVEDF({"1", "2", "3", "4"}, 80);
  ASSERT_EQ(d.Sectors.size(), 512u);
  EXPECT_EQ(d.Sectors.substr(0, 240), "1" + sector(79, ' ') + "2" + sector(79, ' ') + "3" + sector(79, ' '));
  EXPECT_EQ(d.Sectors.substr(240, 16), sector(16, '\0'));
  EXPECT_EQ(d.Sectors.substr(256, 80), "4" + sector(79, ' '));
  EXPECT_EQ(d.Sectors.substr(336), sector(176, '\0'));
  EXPECT_EQ(d.FS, 336);
  EXPECT_EQ(SAVEDF({"LONGER THAN FOUR"}, 4).Sectors.substr(0, 5), std::string("LONG\0", 5));
}

TEST(SaveCoders, ContentsBeyond65536BytesAreRefused) {
  // DF128: 512 records fill the 256 sectors exactly; one more does not fit.
  std::vector<std::string> df(512, "x");
  SectorData d = SAVEDF(df, 128);
  EXPECT_EQ(d.Error, "");
  EXPECT_EQ(d.FS, 65536);
  EXPECT_EQ(d.Sectors.size(), 65536u);
  df.push_back("x");
  d = SAVEDF(df, 128);
  EXPECT_EQ(d.Error, "Error: File too large.");
  EXPECT_EQ(d.Sectors, "");

  // DV80: three records of 80 per sector, 768 in all.
  std::vector<std::string> dv(768, std::string(80, 'v'));
  d = SAVEDV(dv, 80);
  EXPECT_EQ(d.Error, "");
  EXPECT_EQ(d.FS, 255 * 256 + 243);
  EXPECT_EQ(LOADDV(d.Sectors).size(), 768u);
  dv.push_back(std::string(80, 'v'));
  EXPECT_EQ(SAVEDV(dv, 80).Error, "Error: File too large.");
}

TEST(SaveCoders, RecordLengthOutsideOneTo255IsRefused) {
  for (int32_t r : {0, -1, 256}) {
    EXPECT_EQ(SAVEDV({"A"}, r).Error, "Division by zero") << r;
    EXPECT_EQ(SAVEDF({"A"}, r).Error, "Division by zero") << r;
  }
}

TEST(LoadDV, ReadsRecordsAndJumpsAtEndMarks) {
  const std::string data =
      bytesThenZeros({2, 'H', 'I', 0, 0xFF, 9, 9}, 256) + bytesThenZeros({1, 'Z', 0xFF}, 256);
  EXPECT_EQ(LOADDV(data), (std::vector<std::string>{"HI", "", "Z"}));
  EXPECT_EQ(LOADDV(""), std::vector<std::string>{});
  // A record running past the data is cut there.
  EXPECT_EQ(LOADDV(bytesThenZeros({10, 'A', 'B'}, 3)), std::vector<std::string>{"AB"});
}

TEST(LoadDF, ShowsEverySlotOfEverySector) {
  const std::string data = "ONE" + sector(77, ' ') + sector(176, '\0');
  const Records r = LOADDF(data, 80);
  EXPECT_EQ(r.Error, "");
  EXPECT_EQ(r.Lines, (std::vector<std::string>{"ONE" + sector(77, ' '), sector(80, '\0'), sector(80, '\0')}));
  // A short last sector reads as zeros past the data.
  const Records cut = LOADDF(sector(100, 'q'), 80);
  ASSERT_EQ(cut.Lines.size(), 3u);
  EXPECT_EQ(cut.Lines[1], sector(20, 'q') + sector(60, '\0'));
}

TEST(LoadDF, RecordLengthZero) {
  EXPECT_EQ(LOADDF(sector(256, 'a'), 0).Error, "Division by zero");
  const Records none = LOADDF("", 0);
  EXPECT_EQ(none.Error, "");
  EXPECT_TRUE(none.Lines.empty());
}

TEST(Coders, AnyByteSurvivesSaveAndLoad) {
  std::vector<std::string> lines;
  for (int start = 0; start < 256; start += 64) {
    std::string line;
    for (int b = start; b < start + 64; ++b) line += static_cast<char>(b);
    lines.push_back(line);
  }
  EXPECT_EQ(LOADDV(SAVEDV(lines, 80).Sectors), lines);
  EXPECT_EQ(LOADDF(SAVEDF(lines, 64).Sectors, 64).Lines, lines);
  // 254-byte records: each fills a sector with its length byte and end mark.
  const std::vector<std::string> full = {std::string(254, '\xFF'), std::string(254, '\x01')};
  EXPECT_EQ(LOADDV(SAVEDV(full, 255).Sectors), full);
}

}  // namespace
