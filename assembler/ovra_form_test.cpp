// The loadable forms of the real ovra (-F image, cart, bin, xb), checked
// against the object file the same source gives: every word the object file
// loads must stand at its placed address in the form's files, and every file
// header word and the chain of image files must be as the loader reads them.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "test_support.h"

namespace ovra::testing {
namespace {

uint16_t wordAt(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) << 8 | static_cast<uint8_t>(s[at + 1]));
}

// What a tagged-object loader puts in memory: absolute words where they are,
// relocatable addresses and C words moved by base.
std::map<uint32_t, uint16_t> loadObject(const std::string& obj, uint32_t base) {
  std::map<uint32_t, uint16_t> memory;
  uint32_t at = 0;
  for (const ObjectItem& it : parseObject(obj)) {
    uint16_t v = static_cast<uint16_t>(std::stoul(it.fields.substr(0, 4), nullptr, 16));
    switch (it.tag) {
      case 'A': at = base + v; break;
      case '9': at = v; break;
      case 'B': memory[at] = v; at += 2; break;
      case 'C': memory[at] = static_cast<uint16_t>(v + base); at += 2; break;
      case 'S': case 'P': case 'T': case 'N': ADD_FAILURE() << "segment not handled by this loader"; break;
      default: break;
    }
  }
  return memory;
}

struct ImageFile {
  std::string name;
  uint16_t more, length, address;
  std::string code;
};

// Follows an E/A 5 chain from its first file, checking each TIFILES header.
std::vector<ImageFile> readImages(const Scratch& s, std::string name) {
  std::vector<ImageFile> files;
  for (;;) {
    std::string f = s.read(name);
    if (f.size() < 128 + 6) {
      ADD_FAILURE() << name << " missing or short";
      break;
    }
    EXPECT_EQ(f.substr(0, 8), std::string("\x07TIFILES"));
    ImageFile img{name, wordAt(f, 128), wordAt(f, 130), wordAt(f, 132), {}};
    const size_t n = img.length;
    EXPECT_LE(n, 8192u) << name;
    EXPECT_EQ(wordAt(f, 8), (n + 255) / 256) << name << ": sectors";
    EXPECT_EQ(static_cast<uint8_t>(f[10]), 0x01) << name << ": PROGRAM flag";
    EXPECT_EQ(static_cast<uint8_t>(f[12]), n % 256) << name << ": EOF offset";
    EXPECT_EQ(f.size(), 128 + wordAt(f, 8) * 256u) << name;
    img.code = f.substr(128 + 6, n - 6);
    files.push_back(img);
    if (img.more != 0xFFFF) {
      EXPECT_EQ(img.more, 0x0000) << name;
      break;
    }
    name.back() = static_cast<char>(name.back() + 1);
    if (files.size() > 10) break;
  }
  return files;
}

// Every word of the object file, placed, found in the files' bytes.
void expectWordsIn(const std::map<uint32_t, uint16_t>& object, const std::map<uint32_t, uint8_t>& memory) {
  for (auto [addr, word] : object) {
    auto hi = memory.find(addr), lo = memory.find(addr + 1);
    ASSERT_TRUE(hi != memory.end() && lo != memory.end()) << std::hex << "word at " << addr << " not written";
    EXPECT_EQ(hi->second << 8 | lo->second, word) << std::hex << "word at " << addr;
  }
}

std::map<uint32_t, uint8_t> bytesAt(uint32_t address, const std::string& bytes) {
  std::map<uint32_t, uint8_t> m;
  for (size_t i = 0; i < bytes.size(); ++i) m[address + static_cast<uint32_t>(i)] = static_cast<uint8_t>(bytes[i]);
  return m;
}

struct ImageCase {
  const char* name;
  const char* source;
  uint32_t base;  // where the relocatable code goes
  std::vector<std::pair<uint16_t, uint16_t>> files;  // load address and code bytes of each file, in order
};

class OvraImage : public ::testing::TestWithParam<ImageCase> {};

// Assembles t.a99 into an object file and into an image, and checks the image
// files against the object file.
void checkImage(const Scratch& s, const ImageCase& c) {
  RunResult obj = s.run("-It.a99 -R");
  ASSERT_EQ(obj.code, 0) << obj.out << obj.err;
  RunResult r = s.run("-It.a99 -R -F image -L");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_FALSE(fs::exists(s / "tt.obj"));
  std::vector<ImageFile> files = readImages(s, "t");
  ASSERT_EQ(files.size(), c.files.size());
  std::map<uint32_t, uint8_t> memory;
  for (size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(files[i].address, c.files[i].first) << files[i].name;
    EXPECT_EQ(files[i].length, c.files[i].second + 6) << files[i].name;
    EXPECT_EQ(files[i].more, i + 1 < files.size() ? 0xFFFF : 0x0000) << files[i].name;
    for (auto [a, b] : bytesAt(files[i].address, files[i].code)) EXPECT_TRUE(memory.emplace(a, b).second);
    // The listing and the console say where each file begins.
    char line[80];
    std::snprintf(line, sizeof line, "  FILE %s AT >%04X, %u BYTES\n", files[i].name.c_str(),
                  static_cast<unsigned>(files[i].address), static_cast<unsigned>(files[i].code.size()));
    EXPECT_NE(s.read("t.lst").find(line), std::string::npos) << line;
    EXPECT_NE(r.out.find(line), std::string::npos) << line;
  }
  expectWordsIn(loadObject(s.read("t.obj"), c.base), memory);
}

TEST_P(OvraImage, FilesHoldTheObjectsWords) {
  Scratch s;
  s.write("t.a99", GetParam().source);
  checkImage(s, GetParam());
}

// The example project's assembly part: one file, started at SLOAD.
TEST(OvraImage, ExampleProjectsAssemblyPart) {
  Scratch s;
  std::string source = readFile(sourceDir() + "/examples/asmdemo/asmcode.a99");
  ASSERT_NE(source.find("SLOAD"), std::string::npos);
  s.write("t.a99", source);
  checkImage(s, {"asmcode", "", 0xA000, {{0xA000, 0x62}}});
}

// The Ovra example REFs two E/A utilities: no loadable form can be made of it.
TEST(OvraImage, ExampleWithRefsIsRefused) {
  Scratch s;
  s.write("t.a99", readFile(sourceDir() + "/examples/asm/demo.a99"));
  fs::copy_file(sourceDir() + "/examples/asm/equates.a99", s / "equates.a99");
  RunResult r = s.run("-It.a99 -F image -R");  // registers as the scripts give them
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("*****  Unresolved reference VSBW\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("*****  Unresolved reference VMBW\n"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(s / "t"));
}

const ImageCase kImages[] = {
    {"Relocatable",
     "       DEF  START\nSTART  LWPI >8300\n       LI   R0,MSG\n       B    *R11\nMSG    TEXT 'HELLO'\n"
     "       DATA START\n       END  START\n",
     0xA000, {{0xA000, 18}}},
    // The loader starts at the first file: the code from the END label on comes first.
    {"EntryInsideTheCode", "MSG    DATA 1,2\nSTART  LI R0,MSG\n       B *R11\n       END START\n", 0xA000,
     {{0xA004, 6}, {0xA000, 4}}},
    // Every gap between absolute sections starts a new file; BSS inside a section is zeros.
    {"AbsoluteSections",
     "       AORG >A000\nSTART  LI R1,>1234\n       BSS 4\n       DATA >5678\n       AORG >B000\n       DATA 1\n"
     "       END START\n",
     0, {{0xA000, 10}, {0xB000, 2}}},
    // The SAVE utility's convention: SFIRST up to SLAST, started at SLOAD.
    {"SaveConvention",
     "       DEF SFIRST,SLAST,SLOAD\nSFIRST\nSLOAD  B @START\nMSG    DATA 1\nSTART  LWPI >8300\n"
     "       B *R11\nSLAST  END\n",
     0xA000, {{0xA000, 12}}},
    {"SaveConventionStartsAtSload",
     "       DEF SFIRST,SLAST,SLOAD\nSFIRST DATA 7,8\nSLOAD  LWPI >8300\n       B *R11\nSLAST  END\n", 0xA000,
     {{0xA004, 6}, {0xA000, 4}}},
    // 9 006 bytes: 8 186 in the first file (8 192 with its header), the rest in the next.
    {"SplitsAbove8K", "START  LI R0,>1234\n       BSS 9000\n       DATA START\n       END\n", 0xA000,
     {{0xA000, 8186}, {0xA000 + 8186, 820}}},
};

INSTANTIATE_TEST_SUITE_P(Forms, OvraImage, ::testing::ValuesIn(kImages),
                         [](const auto& info) { return std::string(info.param.name); });

// /dev/null takes the whole output of a one-file form, but the names after it
// in an image chain would be new files beside the device.
TEST(OvraImage, DeviceTakesOnlyAOneFileImage) {
  Scratch s;
  s.write("t.a99", "       DATA 1\n       END\n");
  EXPECT_EQ(s.run("-It.a99 -F image -O/dev/null").code, 0);
  s.write("t.a99", "       BSS 9000\n       END\n");
  RunResult r = s.run("-It.a99 -F image -O/dev/null");
  EXPECT_EQ(r.code, 3);
  EXPECT_EQ(r.err, "Can't write output file </dev/nulm>\n");
  EXPECT_FALSE(fs::exists("/dev/nulm"));
}

// A further file of an image is named only during the run; it is refused,
// and nothing written, when it would replace the source or a COPY file.
TEST(OvraImage, AFurtherFileNeverReplacesAnInput) {
  const std::map<std::string, std::string> inputs{{"t.a99", "       COPY \"coq\"\n       BSS 9000\n       END\n"},
                                                  {"coq", "       NOP\n"}};
  for (auto [output, input] : {std::pair{"t.a98", "t.a99"}, std::pair{"cop", "coq"}}) {
    Scratch s;
    for (const auto& [name, text] : inputs) s.write(name, text);
    RunResult r = s.run(std::string("-It.a99 -F image -O ") + output);
    EXPECT_EQ(r.code, 3) << output;
    EXPECT_EQ(r.err, std::string("Can't write output file <") + input + ">\n");
    EXPECT_EQ(s.read(input), inputs.at(input));
    EXPECT_FALSE(fs::exists(s / output)) << output;
  }
}

TEST(OvraImage, A8192ByteFileTakes32Sectors) {
  Scratch s;
  s.write("t.a99", "       BSS 16000\n       END\n");
  ASSERT_EQ(s.run("-It.a99 -F image").code, 0);
  std::string f = s.read("t");
  EXPECT_EQ(wordAt(f, 8), 32);
  EXPECT_EQ(f[12], 0);
  EXPECT_EQ(f.size(), 128u + 8192u);
}

struct CartCase {
  const char* name;
  const char* source;
  uint32_t base;
  std::string header;  // the 48 bytes Ovra writes at >6000, empty when the code brings its own
};

class OvraCart : public ::testing::TestWithParam<CartCase> {};

TEST_P(OvraCart, RomHoldsTheObjectsWords) {
  const CartCase& c = GetParam();
  Scratch s;
  s.write("t.a99", c.source);
  ASSERT_EQ(s.run("-It.a99 -R").code, 0);
  RunResult r = s.run("-It.a99 -R -F cart");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  std::string rom = s.read("tC.bin");
  auto object = loadObject(s.read("t.obj"), c.base);
  ASSERT_FALSE(object.empty());
  // The ROM ends at its last byte.
  EXPECT_EQ(rom.size(), object.rbegin()->first + 2 - 0x6000);
  expectWordsIn(object, bytesAt(0x6000, rom));
  if (!c.header.empty()) {
    EXPECT_EQ(rom.substr(0, 0x30), c.header);
  }
}

std::string cartHeader(uint16_t start, const std::string& name) {
  std::string h = std::string("\xAA\x01\x01\x00\x00\x00\x60\x0C\x00\x00\x00\x00\x00\x00", 14);
  h += static_cast<char>(start >> 8);
  h += static_cast<char>(start & 0xFF);
  h += static_cast<char>(name.size());
  h += name;
  h.resize(0x30, '\0');
  return h;
}

const CartCase kCarts[] = {
    {"OwnHeader",
     "       BYTE >AA,1,1,0\n       DATA 0,PROG,0,0\nPROG   DATA 0,START\n       BYTE 4\n       TEXT 'DEMO'\n"
     "       EVEN\nSTART  LIMI 0\n       JMP START\n       END\n",
     0x6000, ""},
    {"HeaderWritten", "       DATA 5\nSTART  LI R0,>0123\n       JMP START\n       END START\n", 0x6030,
     cartHeader(0x6032, "TC")},
    {"HeaderStartsAtFirstWord", "       LI R0,>0123\n       B *R11\n       END\n", 0x6030, cartHeader(0x6030, "TC")},
    {"Absolute", "       AORG >6000\n       BYTE >AA,1\n       AORG >6100\n       DATA >1234\n       END\n", 0, ""},
};

INSTANTIATE_TEST_SUITE_P(Forms, OvraCart, ::testing::ValuesIn(kCarts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OvraBin, LowestToHighestGapsZero) {
  Scratch s;
  for (auto [source, expected] : std::vector<std::pair<const char*, std::string>>{
           {"       AORG >100\n       DATA >1111\n       AORG >106\n       DATA >2222\n       END\n",
            std::string("\x11\x11\0\0\0\0\x22\x22", 8)},
           // The last byte waits for a partner until the end of the program.
           {"       TEXT 'ABC'\n       END\n", std::string("ABC\0", 4)},
           {"A      DATA B\nB      DATA A\n       END\n", std::string("\0\x02\0\0", 4)}}) {
    s.write("t.a99", source);
    ASSERT_EQ(s.run("-It.a99 -F bin").code, 0) << source;
    EXPECT_EQ(s.read("t.bin"), expected) << source;
  }
}

// The XB form, read back as XB's loader reads it.
TEST(OvraXb, LineTableCodeAndBranch) {
  Scratch s;
  s.write("t.a99", "MSG    DATA 1,2\nGO     LI R0,MSG\n       B *R11\n       END GO\n");
  ASSERT_EQ(s.run("-It.a99 -R").code, 0);
  RunResult r = s.run("-It.a99 -R -F xb");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  std::string f = s.read("tX");
  ASSERT_GE(f.size(), 128u + 512u);
  EXPECT_EQ(f.substr(0, 8), std::string("\x07TIFILES"));
  EXPECT_EQ(static_cast<uint8_t>(f[10]), 0x82);
  EXPECT_EQ(static_cast<uint8_t>(f[13]), 254);
  const size_t sectors = wordAt(f, 8);
  EXPECT_EQ(f.size(), 128 + sectors * 256);
  EXPECT_EQ(static_cast<uint8_t>(f[14]), sectors);
  // Records: one a sector, a length byte first, the >FF mark after it.
  std::vector<std::string> records;
  for (size_t i = 0; i < sectors; ++i) {
    size_t at = 128 + i * 256, n = static_cast<uint8_t>(f[at]);
    records.push_back(f.substr(at + 1, n));
    EXPECT_EQ(static_cast<uint8_t>(f[at + 1 + n]), 0xFF);
  }
  EXPECT_EQ(static_cast<uint8_t>(f[12]), records.back().size() + 1);
  const std::string& h = records[0];
  ASSERT_EQ(h.size(), 10u);
  EXPECT_EQ(wordAt(h, 0), 0xABCD);
  const uint16_t first = wordAt(h, 2), last = wordAt(h, 4);
  EXPECT_EQ(last, first + 3);
  EXPECT_EQ(wordAt(h, 6), first ^ last);
  EXPECT_EQ(wordAt(h, 8), 0xFFE7);
  std::string memory;
  for (size_t i = 1; i < records.size(); ++i) memory += records[i];
  ASSERT_EQ(memory.size(), 0xFFE7u - first + 1);
  // One line, number 1; its tokens sit right above the table.
  EXPECT_EQ(wordAt(memory, 0), 1);
  const uint16_t tokens = wordAt(memory, 2);
  EXPECT_EQ(tokens, first + 5);
  const size_t length = static_cast<uint8_t>(memory[4]);
  EXPECT_EQ(memory[4 + length], '\0');
  const std::string line = memory.substr(5, length - 1);
  EXPECT_EQ(line.substr(0, 7), std::string("\x9D\xC8\x04INIT", 7));
  EXPECT_NE(line.find(std::string("\x9D\xC8\x04LINK\xB7\xC7\x02GO\xB6")), std::string::npos);
  // The code follows the line and ends at the branch >FFE4: B @GO.
  const uint32_t code = first + 4 + length + 1;
  EXPECT_EQ(wordAt(memory, 0xFFE4 - first), 0x0460);
  EXPECT_EQ(wordAt(memory, 0xFFE6 - first), code + 4);
  auto object = loadObject(s.read("t.obj"), code);
  EXPECT_EQ(object.rbegin()->first + 2, 0xFFE4u);
  expectWordsIn(object, bytesAt(first, memory));
}

struct RefusedCase {
  const char* name;
  const char* source;
  const char* options;
  const char* message;  // on the console
  const char* output;   // the file that must not be written
};

class OvraFormRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(OvraFormRefused, ErrorAndNoFile) {
  const RefusedCase& c = GetParam();
  Scratch s;
  s.write("t.a99", c.source);
  RunResult r = s.run(std::string("-It.a99 -R ") + c.options);
  EXPECT_EQ(r.code, 1) << r.out << r.err;
  EXPECT_NE((r.out + r.err).find(c.message), std::string::npos) << r.out << r.err;
  EXPECT_FALSE(fs::exists(s / c.output));
}

const RefusedCase kRefused[] = {
    {"UsedRef", "       REF VSBW,VMBW\n       BLWP @VSBW\n       END\n", "-F image",
     "*****  Unresolved reference VSBW\n", "t"},
    {"XbTakesNoAbsoluteCode", "       AORG >A000\n       NOP\n       END\n", "-F xb", "Only relocatable code", "tX"},
    {"XbTooLarge", "       BSS >6000\n       END\n", "-F xb", "does not fit in XB's memory", "tX"},
    {"CartOutsideItsRom", "       AORG >5FFE\n       DATA 1,2\n       END\n", "-F cart",
     "must lie in >6000 to >7FFF", "tC.bin"},
    {"CartWithData", "       DSEG\n       DATA 1\n       DEND\n       NOP\n       END\n", "-F cart",
     "cannot hold the data or common segment", "tC.bin"},
    {"CodeOutsideSaveRange", "       DEF SFIRST,SLAST,SLOAD\n       DATA 9\nSFIRST\nSLOAD  NOP\nSLAST  END\n",
     "-F image", "lies outside SFIRST to SLAST", "t"},
    {"SourceErrors", "       NOP\n       FOO\n       END\n", "-F bin", "No bin written: the source has errors",
     "t.bin"},
};

INSTANTIATE_TEST_SUITE_P(Forms, OvraFormRefused, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OvraFormNames, ImageOfSourceWithoutExtensionNeedsO) {
  Scratch s;
  s.write("prog", "       NOP\n       END\n");
  RunResult r = s.run("-Iprog -F image");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "Name the output with -O: the source <prog> has no extension\n");
  EXPECT_EQ(s.read("prog"), "       NOP\n       END\n");
  r = s.run("-Iprog -F image -O PROGA");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(fs::exists(s / "PROGA"));
}

}  // namespace
}  // namespace ovra::testing
