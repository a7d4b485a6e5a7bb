/*
 * Runs TOKENIZE end to end in temporary folders and checks its output files byte for byte, its log
 * lines by level and text, and its return codes. The cases cover each failing step, the
 * memory-base and TI BASIC options, the switch to the long format, the cross-reference round trip,
 * and the rule that no output replaces an input or the files of a good earlier build. Tests also
 * read module globals such as STATREC, PRG, MEMBASE, TIBAS and IV254 right after a run, before the
 * next run changes them. setLogVerbosity is global too, so tests that lower it set it back to 5.
 */
#include "tokenizer/utokenize.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "common/fileutil.h"
#include "tokenizer/test_support.h"

namespace {

using namespace utokenize;
using testsupport::bytes;
using testsupport::hex;
using testsupport::LogCapture;
namespace fs = std::filesystem;

class Tokenize : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name make the folder unique, so tests in parallel processes
    // never share files.
    dir_ = fs::temp_directory_path() /
           ("tokenize_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // Every call writes the same prog.xb, so a second call replaces the text of the first.
  std::string xb(const std::string& text) {
    const std::string p = path("prog.xb");
    EXPECT_TRUE(fileutil::writeFile(p, text));
    return p;
  }
  // By default the run uses -mem=AUTO and all three outputs. Clearing a flag passes an empty name,
  // which makes TOKENIZE skip that file.
  int32_t run(const std::string& text, const std::string& options = "-mem=AUTO ",
              bool withMerge = true, bool withProgram = true, bool withXRef = true) {
    return TOKENIZE(xb(text), withProgram ? path("prog.prg") : "",
                    withMerge ? path("prog.mrg") : "", withXRef ? path("prog.vxr") : "",
                    log.proc(), options);
  }
  // A missing file reads as "<missing>", so a byte comparison fails with a readable value instead
  // of dereferencing an empty optional.
  std::string read(const std::string& name) { return fileutil::readFile(path(name)).value_or("<missing>"); }

  fs::path dir_;
  // proc() captures this object by address, so entries pile up across runs until a test clears
  // them.
  LogCapture log;
};

// Each expected image is a 128-byte header (16 bytes plus 112 zeros) followed by data padded to
// 256 bytes: 15 + 241 for PROGRAM and 9 + 247 for MERGE. The empty cross-reference reads as "",
// not "<missing>", so the file is still created.
TEST_F(Tokenize, OneLineWritesAllThreeFiles) {
  EXPECT_EQ(run("10 PRINT\n"), 0);
  EXPECT_EQ(hex(read("prog.prg")),
            hex(bytes("07 54 49 46 49 4C 45 53 00 01 01 00 0F 00 00 00") + std::string(112, '\0') +
                bytes("00 05 37 D4 37 D1 37 D7 00 0A 37 D6 02 9C 00") + std::string(241, '\0')));
  EXPECT_EQ(hex(read("prog.mrg")),
            hex(bytes("07 54 49 46 49 4C 45 53 00 01 80 01 08 A3 01 00") + std::string(112, '\0') +
                bytes("04 00 0A 9C 00 02 FF FF FF") + std::string(247, '\0')));
  EXPECT_EQ(read("prog.vxr"), "");
  EXPECT_EQ(STATREC.Size, 7);
  EXPECT_EQ(log.count(0), 0);
  EXPECT_EQ(log.count(1), 0);
  // The read step and all three write steps log at level 2. The MERGE name gets three blanks and
  // the PROGRAM name one, so both names start in column 14.
  for (const std::string& m : {"Read file " + path("prog.xb") + " into memory",
                               "Writing MERGE-File   " + path("prog.mrg"),
                               "Writing PROGRAM-File " + path("prog.prg"),
                               "Writing variable X-Ref file " + path("prog.vxr")})
    EXPECT_TRUE(log.has(2, m)) << m;
  EXPECT_TRUE(log.has(5, "MemBase: AUTO"));
}

// The option forces the long format even for this tiny program. The data has two 256-byte sectors,
// 12 + 244 and 9 + 247 bytes, and the run logs the long-format info lines.
TEST_F(Tokenize, Iv254WritesTheLongFormat) {
  EXPECT_EQ(run("10 PRINT\n", "-mem=IV254 "), 0);
  EXPECT_EQ(hex(read("prog.prg")),
            hex(bytes("07 54 49 46 49 4C 45 53 00 02 82 01 08 FE 02 00") + std::string(112, '\0') +
                bytes("0A AB CD FF E1 FF E4 00 05 FF E7 FF") + std::string(244, '\0') +
                bytes("07 00 0A FF E6 02 9C 00 FF") + std::string(247, '\0')));
  EXPECT_TRUE(log.has(2, "Info: Program too large for VDP RAM, use Long Format for CPU RAM"));
  EXPECT_TRUE(log.has(2, "      Program requires 32k Extension to load."));
}

TEST_F(Tokenize, MemoryBaseOptions) {
  const struct {
    const char* options;
    const char* top;  // image offset 6-7
    bool filesWarning;
  } cases[] = {
      {"-mem=FILES(0) ", "3F FF", true},
      {"-MEM=files(2)", "39 DD", false},
      {"-mem=auto ", "37 D7", false},
      {"", "37 D7", false},
      {"-TiBas -mem=FILES(1) -x", "3B E3", false},
      {"-mem=SOMETHINGLONG", "37 D7", false},
  };
  // The log is cleared for each case, so the FILES(0) warning is judged for that run alone.
  // Options are upper-cased first, can stand anywhere among others such as -x, and both "" and an
  // unknown value give the same top as AUTO.
  for (const auto& c : cases) {
    log.entries.clear();
    ASSERT_EQ(run("10 PRINT\n", c.options), 0) << c.options;
    EXPECT_EQ(hex(read("prog.prg").substr(128 + 6, 2)), c.top) << c.options;
    EXPECT_EQ(log.has(1, "Warning: CALL FILES(0) does not work on real hardware!"), c.filesWarning);
  }
  // memBaseOption keeps at most 10 characters, so SOMETHINGLONG becomes SOMETHINGL.
  run("10 PRINT\n", "-mem=SOMETHINGLONG");
  EXPECT_EQ(MEMBASE, "SOMETHINGL");
  // The value is upper-cased before it is compared, so iv254 still sets IV254.
  run("10 PRINT\n", "-mem=iv254");
  EXPECT_TRUE(IV254);
  // Each run resets MEMBASE to AUTO and IV254 to false, so nothing is left over from the run
  // before.
  run("10 PRINT\n", "");
  EXPECT_EQ(MEMBASE, "AUTO");
  EXPECT_FALSE(IV254);
}

// TIBAS is set again on every run. With -tibas the REM line's tokens end in an extra 20 byte; the
// next run without the option drops it. PRG is read from index 1, the first line.
TEST_F(Tokenize, TiBasicOptionAddsTheRemarkBlank) {
  ASSERT_EQ(run("10 REM A\n", "-mem=AUTO -tibas"), 0);
  EXPECT_TRUE(TIBAS);
  EXPECT_EQ(hex(PRG[1].Tokens), "9A 20 41 20");
  ASSERT_EQ(run("10 REM A\n", "-mem=AUTO "), 0);
  EXPECT_FALSE(TIBAS);
  EXPECT_EQ(hex(PRG[1].Tokens), "9A 20 41");
}

// Lines "n REM XXX..." of k X's take k + 8 bytes of program memory.
std::string programOfSize(int size) {
  std::string text;
  int line = 1;
  while (size > 0) {
    // A line holds at most 247 X's, which is 255 bytes. 11775 = 46 × 255 + 45, so that size ends
    // with a line of 37 X's, and 11776 ends with one of 38. The sizes used here leave a last
    // remainder above 8.
    const int k = std::min(247, size - 8);
    text += std::to_string(line++) + " REM " + std::string(k, 'X') + "\n";
    size -= k + 8;
  }
  return text;
}

// 11775 is the largest program AUTO keeps in the PROGRAM format, and one byte more switches to the
// long format. Header byte 10 is 01 in the PROGRAM image and 82 in the long one, as in the IV254
// test.
TEST_F(Tokenize, AutoSwitchesToTheLongFormatAbove11775Bytes) {
  ASSERT_EQ(run(programOfSize(11775)), 0);
  EXPECT_EQ(STATREC.Size, 11775);
  std::string f = read("prog.prg");
  EXPECT_EQ(static_cast<uint8_t>(f[10]), 0x01);
  // The table starts 11775 bytes below the top: 0x37D7 - 11775 + 1.
  EXPECT_EQ(hex(f.substr(128 + 4, 4)), "09 D9 37 D7");

  ASSERT_EQ(run(programOfSize(11776)), 0);
  EXPECT_EQ(STATREC.Size, 11776);
  f = read("prog.prg");
  EXPECT_EQ(static_cast<uint8_t>(f[10]), 0x82);
  // 0xFFE7 - 11776 + 1 = 0xD1E8.
  EXPECT_EQ(hex(f.substr(128, 5)), "0A AB CD D1 E8");
  EXPECT_EQ(hex(f.substr(128 + 9, 2)), "FF E7");

  // FILES keeps a large program in the PROGRAM format.
  ASSERT_EQ(run(programOfSize(11776), "-mem=FILES(0)"), 0);
  EXPECT_EQ(static_cast<uint8_t>(read("prog.prg")[10]), 0x01);
}

// With every name empty nothing is created. The size summary is still logged, and a missing
// cross-reference is reported at level 2, not as an error.
TEST_F(Tokenize, EmptyNamesWriteNothing) {
  EXPECT_EQ(run("10 PRINT\n", "", false, false, false), 0);
  EXPECT_FALSE(fs::exists(path("prog.prg")));
  EXPECT_FALSE(fs::exists(path("prog.mrg")));
  EXPECT_FALSE(fs::exists(path("prog.vxr")));
  EXPECT_TRUE(log.has(2, "  Total Size:       7"));
  EXPECT_TRUE(log.has(2, "No variable X-Ref file found."));
}

// Each cross-reference entry is a name padded to 32 columns followed by its short name. IGNORED
// has blanks there, so only two short names are read.
TEST_F(Tokenize, CrossReferenceIsReadAndRewritten) {
  const std::string pad27(27, ' ');
  ASSERT_TRUE(fileutil::writeFile(path("prog.vxr"), "SCORE" + pad27 + "S\n" +
                                                        "IGNORED" + std::string(25, ' ') + "   \n" +
                                                        "GONE" + std::string(28, ' ') + "G\n"));
  ASSERT_EQ(run("100 SCORE=SCORE+1\n110 LIVES=SCORE\n120 IGNORED=1\n"), 0);
  // SCORE appears in the tokens as its short name S, while LIVES keeps its full spelling.
  EXPECT_EQ(hex(PRG[1].Tokens), "53 BE 53 C1 C8 01 31");
  EXPECT_EQ(hex(PRG[2].Tokens), "4C 49 56 45 53 BE 53");
  // In the rewritten file, each known name keeps its short name and gets its line numbers after
  // eight blanks. The unused GONE keeps an empty list, and names not listed before follow with a
  // blank short-name column.
  EXPECT_EQ(read("prog.vxr"), "SCORE" + pad27 + "S        100, 110\n" +
                                  "GONE" + std::string(28, ' ') + "G        \n" +
                                  "LIVES" + pad27 + "         110\n" +
                                  "IGNORED" + std::string(25, ' ') + "         120\n");
  EXPECT_TRUE(log.has(2, "2 variable shortnames read."));
}

TEST_F(Tokenize, FailingStepsGiveTheirReturnCodes) {
  std::string vxr129;  // one pair more than the table holds
  for (int i = 0; i <= kMaxVars; ++i) {
    const std::string name = "NAME" + std::to_string(i);
    vxr129 += name + std::string(32 - name.size(), ' ') + "N\n";
  }
  const std::string prg = path("prog.prg"), mrg = path("prog.mrg"), vxr = path("prog.vxr");
  const std::string noDir = path("missing/x");
  const std::string line252 = "10 REM " + std::string(250, 'X') + "\n";
  const std::string line300 = [] {
    std::string l = "10 PRINT 111";
    for (int i = 0; i < 49; ++i) l += ",111";
    return l + "\n";
  }();  // 9C, 50 numbers of 5 bytes and 49 commas: 300 token bytes
  // The cases follow the order of the steps in TOKENIZE, so each code is that of the first failing
  // step. An input that opens but cannot be read gives 11 rather than 10. The 300-byte line is run
  // without a MERGE name, so the PROGRAM write is the step that fails. A text with no lines passes
  // MERGE but fails PROGRAM.
  const struct {
    const char* what;
    std::string xbText;   // empty: no XB file written
    std::string xbName;   // empty: the written file
    std::string vxrText;  // written to the cross-reference name when not empty
    std::string vxrName, mrgName, prgName;
    int32_t rc;
    std::string message;
    bool outputsWritten;
  } cases[] = {
      {"XB file missing", "", path("none.xb"), "", vxr, mrg, prg, 10,
       "Error opening file " + path("none.xb"), false},
      {"XB file unreadable", "", "/proc/self/mem", "", vxr, mrg, prg, 11,
       "Error reading file /proc/self/mem", false},
      {"cross-reference is a folder", "10 PRINT\n", "", "", dir_.string(), mrg, prg, 13,
       "Error opening file " + dir_.string(), false},
      {"too many short names", "10 PRINT\n", "", vxr129, vxr, mrg, prg, 14,
       "Error reading file " + vxr, false},
      {"line reference too large", "10 GOTO 70000\n", "", "", vxr, mrg, prg, 20,
       "Error converting file " + path("prog.xb"), false},
      {"line numbers out of order", "20 PRINT\n10 END\n", "", "", vxr, mrg, prg, 21,
       "Error: Line number 10 is not above the line before it (20) [10 END]", false},
      {"MERGE folder missing", "10 PRINT\n", "", "", vxr, noDir, prg, 30,
       "Error writing MERGE-File " + noDir, false},
      {"MERGE line of 252 bytes", line252, "", "", vxr, mrg, prg, 30,
       "Error writing MERGE-File " + mrg, false},
      {"PROGRAM folder missing", "10 PRINT\n", "", "", vxr, mrg, noDir, 40,
       "Error writing PROGRAM-File " + noDir, false},
      {"PROGRAM without lines", "\n", "", "", vxr, mrg, prg, 40,
       "Error writing PROGRAM-File " + prg, false},
      {"PROGRAM line of 300 bytes", line300, "", "", vxr, "", prg, 40,
       "Error writing PROGRAM-File " + prg, false},
      {"cross-reference folder missing", "10 PRINT\n", "", "", noDir, mrg, prg, 50,
       "Error writing variable X-Ref file " + noDir, true},
  };
  // All outputs are removed before each case, so the existence checks below see only what that
  // case wrote.
  for (const auto& c : cases) {
    fs::remove(prg);
    fs::remove(vxr);
    fs::remove(mrg);
    const std::string xbName = c.xbName.empty() ? xb(c.xbText) : c.xbName;
    if (!c.vxrText.empty()) {
      ASSERT_TRUE(fileutil::writeFile(c.vxrName, c.vxrText));
    }
    log.entries.clear();
    // The options are empty, so every case runs with the AUTO memory base.
    EXPECT_EQ(TOKENIZE(xbName, c.prgName, c.mrgName, c.vxrName, log.proc(), ""), c.rc) << c.what;
    // hasStart is used because the error line goes on with its cause in parentheses.
    EXPECT_TRUE(log.hasStart(0, c.message)) << c.what;
    EXPECT_TRUE(log.has(2, "Errors found, RC=" + std::to_string(c.rc))) << c.what;
    // Codes below 30 stop before the first write, so neither file may exist. At 40 the MERGE file,
    // written first, may already be there.
    if (c.rc < 30) {
      EXPECT_FALSE(fs::exists(prg)) << c.what;
      EXPECT_FALSE(fs::exists(mrg)) << c.what;
    }
    // Only a cross-reference write failure comes after both files are written, so only that case
    // expects the PROGRAM file.
    if (c.outputsWritten) {
      EXPECT_TRUE(fs::exists(prg)) << c.what;
    }
  }
}

// An error the conversion logs without failing (a jump to a name the
// translator left behind) means the program is wrong: the files of the last
// good build stay as they are.
TEST_F(Tokenize, ErrorsDuringConversionKeepTheLastGoodFiles) {
  // Each output starts as "good", so any replacement shows.
  for (const char* name : {"prog.prg", "prog.mrg", "prog.vxr"}) ASSERT_TRUE(fileutil::writeFile(path(name), "good"));
  // The unresolved label is logged as an error without throwing. The counted error turns the run
  // into code 21 before any write step.
  EXPECT_EQ(run("10 GOTO NOWHERE :: PRINT\n20 END\n"), 21);
  EXPECT_TRUE(std::any_of(log.entries.begin(), log.entries.end(), [](const auto& e) {
    return e.second.rfind("ERROR: Unresolved Label in <", 0) == 0;
  }));
  for (const char* name : {"prog.prg", "prog.mrg", "prog.vxr"}) EXPECT_EQ(read(name), "good") << name;
  // A clean run afterwards does replace the files, which shows that the 21 came from the logged
  // error. errorsLogged is reset on every run.
  EXPECT_EQ(run("10 GOTO 20\n20 END\n"), 0);
  EXPECT_NE(read("prog.prg"), "good");
}

// A log that shows less than level 5 skips the per-line trace; the files
// stay the same to the byte.
TEST_F(Tokenize, QuietLogWritesTheSameFilesWithoutTheTrace) {
  const std::string text = "10 A=1::PRINT \"X\";A ! note\n20 DATA 1,\"B\"\n30 IF A THEN 10 ELSE 20\n";
  // Verbosity is global and is set back to 5 before the checks, so later tests run with the full
  // trace.
  setLogVerbosity(5);
  ASSERT_EQ(run(text), 0);
  const std::string program = read("prog.prg"), merge = read("prog.mrg");
  const int traced = log.count(5);
  log.entries.clear();
  setLogVerbosity(0);
  ASSERT_EQ(run(text), 0);
  setLogVerbosity(5);
  EXPECT_EQ(read("prog.prg"), program);
  EXPECT_EQ(read("prog.mrg"), merge);
  // "MemBase: AUTO" is logged at level 5 whatever the verbosity, so the quiet run has fewer
  // level-5 lines, not none.
  EXPECT_LT(log.count(5), traced);
}

// A log that shows less than level 3 is not given the variable list; and a
// list line of a name that begins with ERROR is no error message, whatever
// the log shows.
TEST_F(Tokenize, VariableListLinesNeverCountAsErrors) {
  const struct {
    const char* text;
    int32_t rc;
  } cases[] = {
      {"10 ERROR$=\"A\"\n", 0},
      {"10 ERROR_1=1\n", 0},
      {"10 ERRORS=1\n", 0},
      {"10 EXX=1::ERROR1=2\n", 0},
  };
  for (const auto& c : cases) {
    // Every verbosity is tried for each text. A variable-list line counted as an error would make
    // the code 21 at 3 and 5, and the list header may appear only from 3 up.
    for (int32_t verbosity : {5, 3, 2, 0}) {
      log.entries.clear();
      setLogVerbosity(verbosity);
      EXPECT_EQ(run(c.text), c.rc) << c.text << verbosity;
      EXPECT_EQ(log.has(3, "Variable Cross-Reference"), verbosity >= 3) << c.text << verbosity;
    }
  }
  // Restores the default for the tests that follow.
  setLogVerbosity(5);
}

// The unresolved-name check walks the whole token line. A name with a byte
// that reads as a token (here 0xC9, the line-number token) sends that walk
// over the bytes after it, onto the string's length byte 134 = 0x86, GOTO:
// the line is then taken for a jump to a name, and nothing is written.
TEST_F(Tokenize, NameBytesThatReadAsTokensStillGoThroughTheUnresolvedNameCheck) {
  const std::string line = "10 X\xC9=\"" + std::string(134, 'A') + "\"::PRINT\n";
  EXPECT_EQ(run(line), 21);
  // This line differs only by the missing C9 byte and returns 0, so the string length alone does
  // not trigger code 21.
  EXPECT_EQ(run("10 X=\"" + std::string(134, 'A') + "\"::PRINT\n"), 0);
}

// Level-1 warnings are not counted as errors, so the run still returns 0. The warning names the
// line by its position in the text, 2, because the line has no number.
TEST_F(Tokenize, StrangeLinesAreWarningsOnly) {
  EXPECT_EQ(run("10 PRINT\nPRINT\n20 END\n"), 0);
  EXPECT_TRUE(log.has(1, "Line 2is strange [PRINT]"));
  EXPECT_EQ(MAXL, 2);
}

}  // namespace

namespace {

using namespace utokenize;
using testsupport::LogCapture;
namespace fs = std::filesystem;

// Unlike Tokenize, this fixture has no shared log: each test or case makes its own LogCapture, so
// its entries start empty.
class TokenizeFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tokenize_files_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

// The XB file is missing (10), yet the short names are still read and logged. Only one level-0
// line appears, and the cross-reference file keeps its contents because no write step runs.
TEST_F(TokenizeFiles, AFailedRunStillReadsTheShortNames) {
  const std::string vxr = path("p.vxr");
  ASSERT_TRUE(fileutil::writeFile(vxr, "SCORE" + std::string(27, ' ') + "S\n"));
  LogCapture log;
  EXPECT_EQ(TOKENIZE(path("none.xb"), path("p.prg"), "", vxr, log.proc(), ""), 10);
  EXPECT_TRUE(log.has(2, "Read variable X-Ref file " + vxr + " for shortnames."));
  EXPECT_TRUE(log.has(2, "1 variable shortnames read."));
  EXPECT_EQ(log.count(0), 1);
  EXPECT_EQ(*fileutil::readFile(vxr), "SCORE" + std::string(27, ' ') + "S\n");
}

// Inputs that are not regular files are refused at once, naming the file,
// and no output is touched.
TEST_F(TokenizeFiles, InputsMustBeRegularFiles) {
  const std::string fifo = path("pipe");
  // Opening a named pipe for reading waits for a writer, so this case would hang unless the pipe
  // is refused before it is opened.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = path("big.xb");
  // One byte above fileutil::kMaxInputBytes, which the expected reason reports as larger than 16
  // MB.
  ASSERT_TRUE(fileutil::writeFile(big, std::string(fileutil::kMaxInputBytes + 1, ' ')));
  const std::string good = path("good.xb");
  ASSERT_TRUE(fileutil::writeFile(good, "10 PRINT\n"));
  const struct {
    std::string xb, vxr;
    int32_t rc;
    std::string error, reason;
  } cases[] = {
      {fifo, "", 10, "Error opening file " + fifo, fifo + " is not a regular file"},
      {"/dev/zero", "", 10, "Error opening file /dev/zero", "/dev/zero is not a regular file"},
      {dir_.string(), "", 10, "Error opening file " + dir_.string(),
       dir_.string() + " is not a regular file"},
      {big, "", 10, "Error opening file " + big, big + " is larger than 16 MB"},
      {good, fifo, 13, "Error opening file " + fifo, fifo + " is not a regular file"},
      {good, "/dev/full", 13, "Error opening file /dev/full", "/dev/full is not a regular file"},
  };
  for (const auto& c : cases) {
    // Both outputs are reset to "old" for each case; a refused input must leave them untouched.
    for (const char* out : {"p.prg", "p.mrg"}) ASSERT_TRUE(fileutil::writeFile(path(out), "old"));
    LogCapture log;
    EXPECT_EQ(TOKENIZE(c.xb, path("p.prg"), path("p.mrg"), c.vxr, log.proc(), ""), c.rc) << c.xb;
    // The error and its cause must share one level-0 line, in the form failure (cause).
    EXPECT_TRUE(log.has(0, c.error + " (" + c.reason + ")")) << c.xb;
    for (const char* out : {"p.prg", "p.mrg"}) EXPECT_EQ(*fileutil::readFile(path(out)), "old") << c.xb;
  }
}

// An output naming an input, or the other output, is refused before
// anything is written.
TEST_F(TokenizeFiles, OutputsNeverOverwriteInputsOrEachOther) {
  // No files named prg or mrg exist. The link points to the XB text, so only a file-system
  // identity check, not a name comparison, catches that case.
  const std::string xb = path("p.xb"), vxr = path("p.vxr"), prg = path("p"), mrg = path("p-M");
  const std::string link = path("link.xb");
  const std::string xbText = "10 PRINT\n", vxrText = "SCORE" + std::string(27, ' ') + "S\n";
  const struct {
    std::string program, merge, xref;
    int32_t rc;
    std::string error, reason;
  } cases[] = {
      {xb, mrg, vxr, 40, "Error writing PROGRAM-File " + xb,
       xb + " is also the XB text file; nothing is written"},
      {link, mrg, vxr, 40, "Error writing PROGRAM-File " + link,
       link + " is also the XB text file; nothing is written"},
      {prg, vxr, vxr, 30, "Error writing MERGE-File " + vxr,
       vxr + " is also the X-Ref file; nothing is written"},
      {prg, prg, vxr, 30, "Error writing MERGE-File " + prg,
       prg + " is also the PROGRAM-File; nothing is written"},
      {prg, mrg, xb, 50, "Error writing variable X-Ref file " + xb,
       xb + " is also the XB text file; nothing is written"},
  };
  for (const auto& c : cases) {
    // The folder is rebuilt for each case, so the symlink can be made again and nothing from the
    // case before remains.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_TRUE(fileutil::writeFile(xb, xbText));
    ASSERT_TRUE(fileutil::writeFile(vxr, vxrText));
    fs::create_symlink(xb, link);
    LogCapture log;
    // refuseClashingOutputs checks MERGE first, then PROGRAM, then the cross-reference. With the
    // same name for PROGRAM and MERGE, the MERGE step reports the clash as 30. A clash code
    // replaces any code from reading.
    EXPECT_EQ(TOKENIZE(xb, c.program, c.merge, c.xref, log.proc(), ""), c.rc) << c.error;
    EXPECT_TRUE(log.has(0, c.error + " (" + c.reason + ")")) << c.error;
    // There is exactly one level-0 line: the clash is logged once and nothing else fails.
    EXPECT_EQ(log.count(0), 1) << c.error;
    EXPECT_EQ(*fileutil::readFile(xb), xbText) << c.error;
    EXPECT_EQ(*fileutil::readFile(vxr), vxrText) << c.error;
    EXPECT_FALSE(fs::exists(prg)) << c.error;
    EXPECT_FALSE(fs::exists(mrg)) << c.error;
  }
}

// A file that cannot be written keeps its old contents whole.
TEST_F(TokenizeFiles, AFailedWriteLeavesTheOldFile) {
  std::string line300 = "10 PRINT 111";
  for (int i = 0; i < 49; ++i) line300 += ",111";
  const std::string xb = path("p.xb");
  ASSERT_TRUE(fileutil::writeFile(xb, line300 + "\n"));
  ASSERT_TRUE(fileutil::writeFile(path("p.prg"), "old program"));
  LogCapture log;
  // There is no MERGE or cross-reference name, so PROGRAM is the first and only write; the
  // 300-byte line makes it fail.
  EXPECT_EQ(TOKENIZE(xb, path("p.prg"), "", "", log.proc(), ""), 40);
  EXPECT_EQ(*fileutil::readFile(path("p.prg")), "old program");
  int files = 0;  // the XB text and the old PROGRAM file, no temporary file left
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 2);
}

}  // namespace

// Whoever sees a failure sees its cause: it stands on the error's own line,
// at the error's level, not only in the detail levels.
TEST_F(Tokenize, FailuresCarryTheirCauseOnTheErrorLine) {
  std::string big;  // 2000 lines of 20 token bytes: a MERGE stream above 32767 bytes
  for (int i = 1; i <= 2000; ++i) big += std::to_string(i) + " PRINT \"" + std::string(16, 'X') + "\"\n";
  const std::string mrg = path("p-M");
  // Only a MERGE name is given, so the stream limit is the first failure, and its cause names the
  // limit.
  EXPECT_EQ(TOKENIZE(xb(big), "", mrg, "", log.proc(), ""), 30);
  EXPECT_TRUE(log.has(0, "Error writing MERGE-File " + mrg + " (MERGE stream of 32768 bytes or more)"));
  log.entries.clear();
  // The exception text from the conversion becomes the cause in parentheses.
  EXPECT_EQ(TOKENIZE(xb("10 GOTO 70000\n"), "", mrg, "", log.proc(), ""), 20);
  EXPECT_TRUE(
      log.has(0, "Error converting file " + path("prog.xb") + " (Line number reference 70000 above 65535)"));
  log.entries.clear();
  // The PROGRAM name lies in a missing folder, so the cause itself holds the file name and the
  // system error text.
  EXPECT_EQ(TOKENIZE(xb("10 END\n"), path("none/p"), "", "", log.proc(), ""), 40);
  EXPECT_TRUE(log.has(0, "Error writing PROGRAM-File " + path("none/p") + " (" + path("none/p") +
                             " cannot be created (No such file or directory))"));
}
