// Assembles examples/asm/demo.a99, reads its object file back, checks every
// record and rebuilds the memory image from the load addresses and words.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "test_support.h"

namespace ovra::testing {
namespace {

// Memory as rebuilt from an object file, plus the header, common, entry, DEF and REF items read
// beside it.
struct Image {
  // (segment tag of the load address, common number, address) -> word and its relocation tag
  std::map<std::tuple<char, int, int>, std::pair<int, char>> words;
  std::map<std::string, std::string> defs, refs;  // name -> item
  std::vector<std::string> commons;
  // Stays -1 unless a '0' item is read.
  int programLength = -1;
  std::string module;
  std::string entry;
};

// Walks the items in order, keeping the current segment tag, common number and load address. Each
// load item sets them, and each word item (B, C, T, N) is stored under them and moves the address
// on by 2. A word is therefore filed under the last load item before it.
Image load(const std::string& objectText) {
  Image img;
  // A word that comes before any load item is filed under segment tag 0 at address 0.
  char seg = 0;
  int common = 0, addr = 0;
  for (const ObjectItem& it : parseObject(objectText)) {
    // Reads the four hex digits at offset 'at' of the fields, e.g. "0046DEMO    " at 0 gives 0x46.
    auto hex = [&](size_t at) { return std::stoi(it.fields.substr(at, 4), nullptr, 16); };
    switch (it.tag) {
      case '0':
        // The header item holds the program length in four hex digits, then the module name.
        img.programLength = hex(0);
        img.module = it.fields.substr(4);
        break;
      case 'M': img.commons.push_back(it.fields); break;
      // An absolute, relocatable or data load address names no common block, so the common number
      // drops back to 0.
      case '9': case 'A': case 'S':
        seg = it.tag;
        common = 0;
        addr = hex(0);
        break;
      case 'P':
        seg = 'P';
        addr = hex(0);
        // A common load item holds the address first, then the common number: "P00020002" is
        // address 2 in common 2.
        common = hex(4);
        break;
      case 'B': case 'C': case 'T': case 'N':
        img.words[{seg, common, addr}] = {hex(0), it.tag};
        addr += 2;
        break;
      // The tag is kept with the fields, so a relocatable entry at 0 reads "20000".
      case '1': case '2': img.entry = std::string(1, it.tag) + it.fields; break;
      // DEF and REF items are keyed by the six-character name that follows their four-digit
      // address.
      case '5': case '6': case 'W': img.defs[it.fields.substr(4, 6)] = std::string(1, it.tag) + it.fields; break;
      case '3': case '4': case 'X': img.refs[it.fields.substr(4, 6)] = std::string(1, it.tag) + it.fields; break;
      // The test is marked failed but the walk goes on, so later items are still loaded.
      default: ADD_FAILURE() << "unknown tag " << it.tag;
    }
  }
  return img;
}

TEST(OvraExample, DemoObjectRebuildsItsImage) {
  Scratch s;
  const fs::path example = fs::path(sourceDir()) / "examples" / "asm";
  fs::copy_file(example / "demo.a99", s / "demo.a99");
  fs::copy_file(example / "equates.a99", s / "equates.a99");
  RunResult r = s.run("-Idemo.a99 -R -L -S -s");
  ASSERT_EQ(r.code, 0) << r.out << r.err;

  Image img = load(s.read("demo.obj"));
  // The program words run from 0x00 to 0x44, and 0x44 + 2 gives the length 0x46.
  EXPECT_EQ(img.programLength, 0x46);
  EXPECT_EQ(img.module, "DEMO    ");
  EXPECT_EQ(img.commons, (std::vector<std::string>{"0005$DATA 0000", "0020VARS  0002"}));
  EXPECT_EQ(img.entry, "20000");
  EXPECT_EQ(img.defs, (std::map<std::string, std::string>{{"START ", "50000START "}, {"MSG   ", "5002CMSG   "}}));
  // Each REF names the last word of its chain; that word ends the chain (0).
  EXPECT_EQ(img.refs, (std::map<std::string, std::string>{{"VSBW  ", "3001EVSBW  "}, {"VMBW  ", "30012VMBW  "}}));

  // Program segment, worked out by hand from the source.
  const std::vector<std::pair<int, std::pair<int, char>>> program = {
      {0x00, {0x02E0, 'B'}}, {0x02, {0x0000, 'N'}}, {0x04, {0x0200, 'B'}}, {0x06, {0x0040, 'B'}},
      {0x08, {0x0201, 'B'}}, {0x0A, {0x002C, 'C'}}, {0x0C, {0x0202, 'B'}}, {0x0E, {0x000F, 'B'}},
      {0x10, {0x0420, 'B'}}, {0x12, {0x0000, 'B'}}, {0x14, {0x0200, 'B'}}, {0x16, {0x0060, 'B'}},
      {0x18, {0xD060, 'B'}}, {0x1A, {0x002A, 'C'}}, {0x1C, {0x0420, 'B'}}, {0x1E, {0x0000, 'B'}},
      {0x20, {0x05A0, 'B'}}, {0x22, {0x0000, 'T'}}, {0x24, {0x0460, 'B'}}, {0x26, {0x0028, 'C'}},
      {0x28, {0x10FF, 'B'}}, {0x2A, {0x2A00, 'B'}}, {0x2C, {0x4845, 'B'}}, {0x2E, {0x4C4C, 'B'}},
      {0x30, {0x4F20, 'B'}}, {0x32, {0x4652, 'B'}}, {0x34, {0x4F4D, 'B'}}, {0x36, {0x204F, 'B'}},
      {0x38, {0x5652, 'B'}}, {0x3A, {0x4100, 'B'}}, {0x3C, {0x0001, 'B'}}, {0x3E, {0x0002, 'B'}},
      {0x40, {0xABCD, 'B'}}, {0x42, {0x0000, 'C'}}, {0x44, {0x003C, 'C'}},
  };
  // Each program word is looked up under relocatable tag 'A' in common 0. A missing word stops the
  // test at once.
  for (const auto& [a, w] : program) {
    auto it = img.words.find({'A', 0, a});
    ASSERT_NE(it, img.words.end()) << "program word at " << a;
    EXPECT_EQ(it->second, w) << "program word at " << a;
  }
  using Key = std::tuple<char, int, int>;
  // operator[] inserts an empty entry for a missing key, so a missing word fails its comparison
  // and also raises the size checked at the end.
  EXPECT_EQ((img.words[Key{'S', 0, 0}]), std::make_pair(0x0000, 'B'));
  EXPECT_EQ((img.words[Key{'S', 0, 2}]), std::make_pair(0x0102, 'B'));
  EXPECT_EQ((img.words[Key{'S', 0, 4}]), std::make_pair(0x0300, 'B'));
  // Tag '9' files words by absolute address, here 0xA000 onward.
  EXPECT_EQ((img.words[Key{'9', 0, 0xA000}]), std::make_pair(0xAA01, 'B'));
  EXPECT_EQ((img.words[Key{'9', 0, 0xA002}]), std::make_pair(0x0000, 'C'));
  // Nothing else: the common segment is only reserved.
  EXPECT_EQ(img.words.size(), program.size() + 5);
}

}  // namespace
}  // namespace ovra::testing
