// A whole XB program through a run: its PROGRAM image is walked here byte by
// byte from the header's addresses alone, its MERGE records are read back,
// and both must tell the same program as the text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "common/fileutil.h"
#include "common/strutil.h"
#include "tokenizer/test_support.h"
#include "tokenizer/utokenize.h"

namespace {

using testsupport::bytes;
using testsupport::hex;
namespace fs = std::filesystem;

// The sample is looked up under a directory from the environment, else relative to the working
// directory.
std::string samplePath() {
  const char* root = std::getenv("VELMORA_SOURCE_DIR");
  return std::string(root ? root : "..") + "/tests/golden/tokenizer/sample.xb";
}

// Big-endian, as the image stores its words.
uint16_t word(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) << 8 | static_cast<uint8_t>(b[at + 1]));
}

// Token bytes written by hand for some lines of the sample.
const std::map<int, std::string> kExpectedTokens = {
    {100, "9A 20 53 41 4D 50 4C 45 20 50 52 4F 47 52 41 4D"},
    {140, "8C 49 BE C8 01 31 B1 C8 02 31 30"},
    {180, "9C C7 06 54 4F 54 41 4C 3A B4 54 4F 54 41 4C"},
    {190, "84 54 4F 54 41 4C C0 C8 03 33 30 30 B0 C9 00 DC 81 C9 00 C8"},
    {230, "87 C9 03 E8"},
    {250, "9B 49 C2 C8 01 39 86 C9 01 04 B3 C9 01 0E"},
    {260, "A2 F0 B7 C8 02 31 32 B3 C8 01 31 B6 B5 C7 0B 48 45 4C 4C 4F 20 57 4F 52 4C 44 82 86 C9 01 18"},
    {290, "93 C7 05 41 4C 50 48 41 B3 C8 02 34 32"},
    {300, "41 BE C8 06 32 2E 35 45 2B 33 82 42 BE C8 04 31 45 2D 35"},
    {310, "9C ED C9 01 40 B5 41"},
    {320, "A3 C8 07 23 23 23 23 2E 23 23"},
    {340, "84 4E 24 BE C7 00 B0 C9 01 4A"},
    {1000, "58 BE D7 C3 C8 03 31 30 30 82 88"},
    {1010, "A1 C8 06 53 48 4F 57 49 54 B7 56 B3 4D 24 B6"},
    {1040, "A8"},
};

// Each test gets a fresh directory named by process id, and the sample's PROGRAM, MERGE and
// cross-reference files are made there once per test.
class SampleProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("sample_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    const auto text = fileutil::readFile(samplePath());
    ASSERT_TRUE(text.has_value()) << samplePath();
    for (const std::string& line : strutil::splitLines(*text))
      if (!strutil::trim(line).empty()) numbers_.push_back(std::stoi(line));
    // No log is given and AUTO is used, so the short sample lands below top 0x37D7.
    ASSERT_EQ(utokenize::TOKENIZE(samplePath(), path("s.prg"), path("s.mrg"), path("s.vxr"), nullptr,
                                  "-mem=AUTO "),
              0);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& n) const { return (dir_ / n).string(); }
  std::string read(const std::string& n) const { return fileutil::readFile(path(n)).value_or(""); }

  fs::path dir_;
  std::vector<int> numbers_;  // line numbers in text order
};

TEST_F(SampleProgram, ProgramImageWalksFromItsHeader) {
  const std::string file = read("s.prg");
  ASSERT_GE(file.size(), 128u + 256);
  EXPECT_EQ(file.substr(0, 8), bytes("07 54 49 46 49 4C 45 53"));
  EXPECT_EQ(static_cast<uint8_t>(file[10]), 0x01);
  const size_t sectors = word(file, 8);
  const size_t eof = static_cast<uint8_t>(file[12]);
  ASSERT_EQ(file.size(), 128 + 256 * sectors);
  // A zero EOF offset would mean the image ends on a sector boundary with a zero sector after it,
  // where this length formula fails.
  ASSERT_NE(eof, 0u);
  const size_t length = (sectors - 1) * 256 + eof;
  const std::string image = file.substr(128, length);
  EXPECT_EQ(file.substr(128 + length), std::string(256 - eof, '\0'));

  // Words 2 and 4 hold the table's last and first byte addresses, word 6 the top.
  const uint16_t last = word(image, 2), first = word(image, 4), top = word(image, 6);
  EXPECT_EQ(word(image, 0), last ^ first);
  EXPECT_EQ(top, 0x37D7);
  const size_t n = numbers_.size();
  ASSERT_EQ(n, 31u);
  EXPECT_EQ(last - first + 1u, 4 * n);
  // The image from offset 8 is memory from the table's first byte to the top.
  auto at = [&](uint32_t address) { return 8 + address - first; };
  EXPECT_EQ(at(top), length - 1);

  std::map<int, std::string> tokensByLine;
  // Lines follow the table directly, so the first line starts right after its last byte.
  uint32_t expectedStart = last + 1u;
  for (size_t k = 0; k < n; ++k) {
    const int number = word(image, 8 + 4 * k);
    const uint16_t address = word(image, 8 + 4 * k + 2);
    // The table lists lines in reverse text order, the last line lying lowest.
    EXPECT_EQ(number, numbers_[n - 1 - k]) << "entry " << k;
    // Each entry points one past the line's length byte.
    ASSERT_EQ(address - 1u, expectedStart) << "line " << number;
    const uint8_t len = static_cast<uint8_t>(image[at(address - 1u)]);
    ASSERT_GE(len, 1);
    // The length counts the tokens and their closing zero.
    EXPECT_EQ(image[at(address) + len - 1], '\0') << "line " << number;
    tokensByLine[number] = image.substr(at(address), len - 1u);
    // The next line starts past this line's length byte and its len bytes.
    expectedStart = address + len;
  }
  // The highest line ends exactly at the top address.
  EXPECT_EQ(expectedStart, top + 1u);

  for (const auto& [number, tokens] : kExpectedTokens)
    EXPECT_EQ(hex(tokensByLine[number]), tokens) << "line " << number;
  // The statistics size is the image without its 8 header bytes.
  EXPECT_EQ(utokenize::STATREC.Size, static_cast<int32_t>(length - 8));
}

TEST_F(SampleProgram, MergeRecordsHoldTheSameLines) {
  const std::string file = read("s.mrg");
  ASSERT_GT(file.size(), 128u);
  // Offset 10 is the variable flag and offset 13 the record length 163.
  EXPECT_EQ(static_cast<uint8_t>(file[10]), 0x80);
  EXPECT_EQ(static_cast<uint8_t>(file[13]), 163);
  const std::string data = file.substr(128);
  std::vector<std::pair<int, std::string>> records;
  size_t p = 0;
  bool ended = false;
  while (p < data.size() && !ended) {
    const uint8_t len = static_cast<uint8_t>(data[p]);
    // A 0xFF length marks the end of this sector's records, so reading jumps to the next 256-byte
    // boundary.
    if (len == 0xFF) {  // end of this sector's records
      p = (p / 256 + 1) * 256;
      continue;
    }
    // A record is its length byte plus len bytes and must stay within its sector.
    ASSERT_LE(p % 256 + len + 1, 256u) << "record crosses a sector at " << p;
    const int number = word(data, p + 1);
    // The end record has number 0xFFFF and length 2, is followed by the final FF, and the header's
    // EOF offset is that mark's place in its sector.
    if (number == 0xFFFF) {
      EXPECT_EQ(len, 2);
      EXPECT_EQ(static_cast<uint8_t>(data[p + 3]), 0xFF);
      EXPECT_EQ(static_cast<uint8_t>(file[12]), (p + 3) % 256);
      ended = true;
      break;
    }
    EXPECT_EQ(data[p + len], '\0');
    // The tokens are len minus the two number bytes and the closing zero.
    records.emplace_back(number, data.substr(p + 3, len - 3u));
    p += len + 1u;
  }
  ASSERT_TRUE(ended);
  ASSERT_EQ(records.size(), numbers_.size());
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].first, numbers_[i]);
    // PRG still holds the lines the run tokenized.
    EXPECT_EQ(records[i].second, utokenize::PRG[i + 1].Tokens);
    const auto expected = kExpectedTokens.find(records[i].first);
    if (expected != kExpectedTokens.end()) {
      EXPECT_EQ(hex(records[i].second), expected->second);
    }
  }
}

TEST_F(SampleProgram, CrossReferenceListsNamesInFirstUseOrder) {
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"SCORES", "120, 150, 160"}, {"TOTAL", "130, 160, 180, 190, 240"},
      {"I", "140, 150, 160, 170, 250"}, {"A$", "280"},
      {"B", "280, 300"},           {"A", "300, 310"},
      {"N$", "330, 340"},          {"X", "1000"},
      {"V", "1010, 1020"},         {"M$", "1010, 1020"},
  };
  std::string text;
  // Each name is padded to 41 columns, followed by its line numbers.
  for (const auto& [name, lines] : expected) text += name + std::string(41 - name.size(), ' ') + lines + "\n";
  EXPECT_EQ(read("s.vxr"), text);
}

}  // namespace
