// velmora-cli build, tokenize, tidbit and import, run as a user runs them,
// with the written TI files read back independently of the writers.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "common/strutil.h"
#include "tests/process.h"
#include "tests/scratch.h"

namespace fs = std::filesystem;

namespace {

// Reads a big-endian 16-bit word: the byte at `at` is the high byte, so bytes 0x37, 0xD7 give
// 0x37D7. Each byte is cast to uint8_t first, so a char above 0x7F is not sign-extended into the
// upper bits. `at + 1` must lie inside `b`, which is why callers check the file size before
// reading.
int word(const std::string& b, size_t at) {
  return (static_cast<uint8_t>(b[at]) << 8) | static_cast<uint8_t>(b[at + 1]);
}
// Same unsigned cast as word(), so a byte such as 0x80 compares as 128 and not as a negative char.
int byteAt(const std::string& b, size_t at) { return static_cast<uint8_t>(b[at]); }

}  // namespace

using CliTools = ScratchTest;

// Walks the PROGRAM image from its header words alone: the line-number
// table, every line's address and length byte, and the check word.
TEST_F(CliTools, DemoBuildWritesAProgramImageTheTiCanLoad) {
  // Both demo files go into the scratch folder so that the build writes its outputs there, beside
  // the copied source.
  for (const char* name : {"demo.sxb", "demo.cset"})
    fs::copy_file(sourceDir() + "/examples/demo/" + name, dir_ / name);
  auto r = runProgram("velmora-cli", {"build", path("demo.sxb"), "-v", "0"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Errors:   0\nWarnings: 0\n"), std::string::npos) << r.err;

  // value_or("") turns a missing file into zero lines, so the size assertion fails cleanly instead
  // of the test throwing.
  std::vector<std::string> xb = strutil::splitLines(fileutil::readFile(path("demo.xb")).value_or(""));
  ASSERT_GT(xb.size(), 40u);
  EXPECT_NE(std::find(xb.begin(), xb.end(), "30150 CALL CHAR(42,\"1038FE7C386C4400\")"), xb.end());

  std::string file = fileutil::readFile(path("demo")).value_or("");
  ASSERT_GT(file.size(), 128u);
  // The file starts with a 128-byte TIFILES header; the words and bytes read below at offsets 8,
  // 10 and 12 come from it.
  EXPECT_EQ(file.substr(0, 8), std::string("\x07TIFILES", 8));
  EXPECT_EQ(byteAt(file, 10), 0x01) << "PROGRAM";
  // The loadable image follows the header and is padded to whole 256-byte sectors. The header word
  // at offset 8 counts those sectors, so a 512-byte image must give 2.
  const std::string image = file.substr(128);
  EXPECT_EQ(image.size() % 256, 0u);
  EXPECT_EQ(word(file, 8), static_cast<int>(image.size() / 256));

  // The image opens with four words: the check word, the last and first byte of the line-number
  // table, and the highest used address. The check word must be the XOR of the two table bounds.
  const int checkWord = word(image, 0), tableEnd = word(image, 2), tableStart = word(image, 4), top = word(image, 6);
  EXPECT_EQ(checkWord, tableEnd ^ tableStart);
  EXPECT_EQ(top, 0x37D7) << "a small program sits below the VDP top of CALL FILES(3)";
  // Each table entry is 4 bytes (line number word, address word), and tableEnd is the table's last
  // byte, hence the +1. For example, bounds 100 and 139 give 40 bytes, so 10 lines.
  const int lines = (tableEnd - tableStart + 1) / 4;
  ASSERT_EQ(lines, static_cast<int>(xb.size()));
  // TI memory address a is image offset 8 + (a - tableStart).
  auto at = [&](int address) { return static_cast<size_t>(8 + address - tableStart); };
  // top is the last used byte, so the used length is its offset plus one.
  const int imageLength = static_cast<int>(at(top)) + 1;
  // Only the low byte of the used length is checked as the EOF offset; a length of 600 gives 88.
  EXPECT_EQ(byteAt(file, 12), imageLength % 256) << "EOF offset";
  int expectedEnd = top;  // text line 1 ends at the top; each further line directly below
  for (int k = lines - 1; k >= 0; --k) {
    const size_t entry = 8 + 4 * static_cast<size_t>(k);
    const int lineNr = word(image, entry), address = word(image, entry + 2);
    const int textLine = lines - k;  // entry k describes text line N-k
    // The table's line number must equal the number that starts the matching line of the text
    // listing.
    EXPECT_EQ(std::to_string(lineNr), xb[textLine - 1].substr(0, xb[textLine - 1].find(' ')));
    // The length byte sits just before the line's first token byte, at address - 1.
    const int length = byteAt(image, at(address) - 1);  // token bytes + the closing zero
    EXPECT_EQ(byteAt(image, at(address) + length - 1), 0) << "line " << lineNr;
    EXPECT_EQ(address + length - 1, expectedEnd) << "line " << lineNr;
    // The line below must end two bytes lower than this line's address: one byte is this line's
    // length byte, and the next one down is the last byte of that lower line. A line at 0x3700
    // leaves the next ending at 0x36FE.
    expectedEnd = address - 2;
  }
  // After the loop, expectedEnd is two below the lowest line's address, so equality means no gap
  // between the table and the program text.
  EXPECT_EQ(expectedEnd, tableEnd) << "the table ends directly below the last line";
  // Everything past the used length, up to the sector boundary, must be zero padding.
  for (size_t i = static_cast<size_t>(imageLength); i < image.size(); ++i) ASSERT_EQ(image[i], 0) << i;

  std::string merge = fileutil::readFile(path("demo-M")).value_or("");
  ASSERT_GT(merge.size(), 128u);
  EXPECT_EQ(byteAt(merge, 10), 0x80) << "DISPLAY VARIABLE";
  EXPECT_EQ(byteAt(merge, 13), 163);
  EXPECT_NE(fileutil::readFile(path("demo.vxr")).value_or("").find("SCORE"), std::string::npos);
}

// The assembly example: one build writes the XB program and the E/A 5 image
// of its assembly part, and puts both on the project's disk image.
TEST_F(CliTools, AsmdemoBuildPutsTheXbProgramAndTheImageOnItsDisk) {
  for (const char* name : {"asmdemo.sxb", "asmdemo.xbp", "asmcode.a99"})
    fs::copy_file(sourceDir() + "/examples/asmdemo/" + name, dir_ / name);
  // At verbosity 2 the build prints the assembly summary; out and err are searched together, so
  // the test does not depend on which stream carries it.
  auto r = runProgram("velmora-cli", {"build", path("asmdemo.xbp"), "-v", "2"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE((r.out + r.err).find("Assembly: " + path("asmcode") + " written (>A000, 98 BYTES).\n"),
            std::string::npos)
      << r.out << r.err;
  const std::string image = fileutil::readFile(path("asmcode")).value_or("");
  ASSERT_GE(image.size(), 128u + 6u);
  EXPECT_EQ(word(image, 128), 0x0000);  // the only file
  // The length word counts the 6-byte header as well as the code, so the 98 bytes the build
  // reported give 104.
  EXPECT_EQ(word(image, 130), 98 + 6);
  EXPECT_EQ(word(image, 132), 0xA000);
  EXPECT_EQ(word(image, 134), 0x0300);  // LIMI 0, the code at SLOAD
  auto list = runProgram("velmora-cli", {"disk", "list", path("asmdemo.dsk")});
  ASSERT_EQ(list.status, 0) << list.err;
  // The listing shows both files under upper-case TI names.
  EXPECT_NE(list.out.find("ASMCODE        2  PROGRAM"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("ASMDEMO        2  PROGRAM"), std::string::npos) << list.out;
  // The disk's copy is the file Ovra wrote, under its TI name.
  auto extracted =
      runProgram("velmora-cli", {"disk", "extract", path("asmdemo.dsk"), "ASMCODE", "-o", path("ASMCODE.tfi")});
  ASSERT_EQ(extracted.status, 0) << extracted.err;
  // Only the bytes past the 128-byte header are compared with the file written beside the project.
  EXPECT_EQ(fileutil::readFile(path("ASMCODE.tfi")).value_or("").substr(128), image.substr(128));
}

TEST_F(CliTools, BuildUsesTheProjectFileAndReportsItsProblems) {
  write("p.sxb", "PRINT 1\n");
  write("p.xbp", "[Files]\nSXB=" + path("p.sxb") + "\nXB=" + path("out") + "\n[Build]\nMerge=0\n[Param]\nLineStart=7\n");
  auto r = runProgram("velmora-cli", {"build", path("p.xbp"), "-v", "2"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fileutil::fileExists(path("out")));
  EXPECT_FALSE(fileutil::fileExists(path("p-M")));
  EXPECT_EQ(fileutil::readFile(path("p.xb")), "7 PRINT 1\n");
  EXPECT_NE(r.err.find("   Merge File ommitted."), std::string::npos);

  write("e.sxb", "PRINT 1\n500\n300 PRINT 2\n");
  // A source that fails translation exits with 1, while the unreadable or missing inputs in the
  // cases below exit with 2.
  EXPECT_EQ(runProgram("velmora-cli", {"build", path("e.sxb")}).status, 1);

  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"build", path("none.xbp")}, "cannot read project file"},
      {{"build", path("none.sxb")}, "source file " + path("none.sxb") + " not found"},
      {{"build"}, "build needs exactly one"},
  };
  for (const auto& c : cases) {
    auto failed = runProgram("velmora-cli", c.args);
    EXPECT_EQ(failed.status, 2) << c.message;
    EXPECT_NE(failed.err.find(c.message), std::string::npos) << failed.err;
  }
}

// A Makefile in the folder above names the source by its relative path.
TEST_F(CliTools, BuildOfASourceInASubfolderWritesBesideIt) {
  fs::create_directories(dir_ / "sub");
  write("sub/g.sxb", "PRINT 1\n");
  // The third argument sets the working folder, so the relative path resolves from the scratch
  // folder.
  auto r = runProgram("velmora-cli", {"build", "sub/g.sxb", "-v", "0"}, dir_.string());
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* name : {"sub/g.xb", "sub/g", "sub/g-M", "sub/g.vxr"})
    EXPECT_TRUE(fileutil::fileExists(path(name))) << name;

  // Names a project file gives are taken from the project's folder.
  write("sub/g.xbp", "[Files]\nXB=out\n[Build]\nMerge=0\n");
  // The bare XB=out is taken relative to sub/, which puts the program at sub/out.
  r = runProgram("velmora-cli", {"build", "sub/g.xbp", "-v", "0"}, dir_.string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fileutil::fileExists(path("sub/out")));
}

TEST_F(CliTools, TokenizeWritesOnlyTheNamedFiles) {
  std::string xb = write("t.xb", "10 PRINT \"HI\"\n20 GOTO 10\n");
  // Only --merge names an output here, so only the merge file may be written.
  auto r = runProgram("velmora-cli", {"tokenize", xb, "--merge", path("t-M"), "--mem", "IV254", "-v", "0"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fileutil::fileExists(path("t-M")));
  EXPECT_FALSE(fileutil::fileExists(path("t")));
  auto program = runProgram("velmora-cli", {"tokenize", xb, "--program", path("t"), "--mem", "IV254"});
  std::string file = fileutil::readFile(path("t")).value_or("");
  ASSERT_GT(file.size(), 16u);
  EXPECT_EQ(byteAt(file, 10), 0x82) << "IV254 gives the long INTERNAL VARIABLE 254 form";
  // The record length byte holds the 254 of IV254.
  EXPECT_EQ(byteAt(file, 13), 254);

  auto missing = runProgram("velmora-cli", {"tokenize", path("none.xb"), "-v", "0"});
  // A missing input exits with 1 and reports return code 10, whereas an unparsable --mem value
  // exits with 2 as a usage error.
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("Return code 10"), std::string::npos) << missing.err;
  auto bad = runProgram("velmora-cli", {"tokenize", xb, "--mem", "lots"});
  EXPECT_EQ(bad.status, 2);
}

TEST_F(CliTools, TidbitAndImportRoundTrip) {
  std::string tb = write("prog.tb", "LOOP: PRINT \"A\"\n  GOTO LOOP\n");
  auto r = runProgram("velmora-cli", {"tidbit", tb, "--start", "10", "--inc", "10", "-v", "0"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Labels become line numbers from --start in steps of --inc, so LOOP resolves to 10 and the GOTO
  // names 10.
  EXPECT_EQ(fileutil::readFile(path("prog.xb")), "10 PRINT \"A\"\n20 GOTO 10\n");

  auto imported = runProgram("velmora-cli", {"import", path("prog.xb"), "-v", "0"});
  EXPECT_EQ(imported.status, 0) << imported.err;
  std::string sxb = fileutil::readFile(path("prog.sxb")).value_or("");
  // Import turns the numeric GOTO target back into a label reference.
  EXPECT_NE(sxb.find("GOTO LABEL"), std::string::npos) << sxb;

  auto again = runProgram("velmora-cli", {"import", path("prog.xb")});
  EXPECT_EQ(again.status, 2) << "an existing file is kept";
  EXPECT_EQ(runProgram("velmora-cli", {"import", path("prog.xb"), "--force"}).status, 0);

  // Translating the imported program back gives the same program.
  auto back = runProgram("velmora-cli", {"translate", path("prog.sxb"), "-o", path("back.xb"), "--start", "10",
                                         "--no-stdlib", "-v", "0"});
  EXPECT_EQ(back.status, 0) << back.err;
  // Reading the files as optionals makes a missing back.xb differ from an existing prog.xb, so the
  // comparison fails.
  EXPECT_EQ(fileutil::readFile(path("back.xb")), fileutil::readFile(path("prog.xb")));
}

TEST_F(CliTools, BuildWithTranslationErrorsKeepsTheLastProgramAndSaysItFailed) {
  write("g.sxb", "PRINT 1\nEND\n");
  ASSERT_EQ(runProgram("velmora-cli", {"build", path("g.sxb"), "-v", "0"}).status, 0);
  // The good build's program is kept so the failed build can be shown to leave it untouched.
  const auto program = fileutil::readFile(path("g"));
  ASSERT_TRUE(program);

  write("g.sxb", "PRINT 1\nGOTO NOWHERE\nWHILE X\nPRINT\n");
  auto r = runProgram("velmora-cli", {"build", path("g.sxb"), "-v", "0"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(fileutil::readFile(path("g")), program) << "the tokenizer does not run";
  const std::string ending = "Errors:   2\nWarnings: 0\nBuild failed: 2 errors.\n";
  ASSERT_GE(r.err.size(), ending.size()) << r.err;
  // The failure summary must be the very last text on stderr, after the error and warning counts.
  EXPECT_EQ(r.err.substr(r.err.size() - ending.size()), ending) << "the build ends with its failure: " << r.err;

  // A level-1 message that begins with ERROR fails the build too.
  write("g.sxb", "PRINT 1\nWEND\n");
  auto nesting = runProgram("velmora-cli", {"build", path("g.sxb"), "-v", "0"});
  EXPECT_EQ(nesting.status, 1) << nesting.err;
  EXPECT_NE(nesting.err.find("Build failed: 2 errors.\n"), std::string::npos) << nesting.err;
}
