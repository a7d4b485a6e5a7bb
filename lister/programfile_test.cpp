/*
 * Tests the reading and listing of TI program files that the tokenizer builds. It checks four
 * things: every form in every container lists the same text; damaged or foreign files give the
 * expected first error, or a single warning; over-long lines are reported; and any prefix or byte
 * change is read without a crash. The helpers drive the tokenizer's shared state in a fixed order
 * before asking it for bytes, so each call replaces the program held before. Tests that patch
 * utokenize::PRG and then ask for bytes again rely on that state.
 */
#include "lister/lister.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tokenizer/fiadheader.h"
#include "tokenizer/test_support.h"
#include "tokenizer/utokenize.h"

namespace {

using lister::ProgramKind;
using testsupport::bytes;

// Already in the form the lister prints, so listing any of its files must give this exact text
// back.
const char* const kProgram = "10 REM TEST\n20 PRINT \"HI\";A$ :: GOTO 10\n30 END\n";

// Tokenizes `text` and returns the PROGRAM file (TIFILES), long form when
// `memBase` is IV254.
std::string programFile(const std::string& text, const std::string& memBase = "AUTO") {
  // The steps run in this order on the tokenizer's globals, and MEMBASE and IV254 are set after
  // conversion, so they change only the form of the file that the bytes take.
  utokenize::WRITELOG = nullptr;
  utokenize::clearVars();
  utokenize::loadLines(text);
  utokenize::CONVERTLINES();
  utokenize::MEMBASE = memBase;
  // Any value other than exactly "IV254", the default "AUTO" included, gives the PROGRAM image
  // form.
  utokenize::IV254 = memBase == "IV254";
  return utokenize::programFileBytes();
}

std::string mergeFile(const std::string& text) {
  // Called for its effect of loading and converting the lines; its PROGRAM bytes are dropped.
  programFile(text);
  return utokenize::mergeFileBytes();
}

std::string withoutHeader(const std::string& file) {
  // The TIFILES header takes the first 128 bytes; substr throws std::out_of_range on a file
  // shorter than that.
  return file.substr(128);
}

// The same file behind a V9T9 header instead of the TIFILES one.
std::string asV9T9(const std::string& file) {
  fiadheader::TTIFilesHeader h;
  // Takes the first 128 bytes as the TIFILES header, turns it into V9T9 header bytes and keeps the
  // body from byte 128 on.
  std::memcpy(&h, file.data(), 128);
  return fiadheader::headerBytes(fiadheader::v9t9FromTIFiles(h, {})) + file.substr(128);
}

void poke(std::string& s, size_t at, const std::string& hex) {
  // Replaces as many bytes as the hex text names: "12 34" is 5 characters, and 5/3+1 gives 2
  // bytes.
  s.replace(at, hex.size() / 3 + 1, bytes(hex));
}

TEST(ListProgramFile, EveryFormAndContainerListsTheProgram) {
  const std::string expected = "10 REM TEST\n20 PRINT \"HI\";A$ :: GOTO 10\n30 END\n";
  const struct {
    const char* what;
    std::string file;
    ProgramKind kind;
  } cases[] = {
      {"PROGRAM, TIFILES", programFile(kProgram), ProgramKind::Image},
      {"PROGRAM, V9T9", asV9T9(programFile(kProgram)), ProgramKind::Image},
      {"PROGRAM, raw", withoutHeader(programFile(kProgram)), ProgramKind::Image},
      {"long, TIFILES", programFile(kProgram, "IV254"), ProgramKind::Long},
      {"long, V9T9", asV9T9(programFile(kProgram, "IV254")), ProgramKind::Long},
      {"long, raw", withoutHeader(programFile(kProgram, "IV254")), ProgramKind::Long},
      {"MERGE, TIFILES", mergeFile(kProgram), ProgramKind::Merge},
      {"MERGE, V9T9", asV9T9(mergeFile(kProgram)), ProgramKind::Merge},
      {"MERGE, raw", withoutHeader(mergeFile(kProgram)), ProgramKind::Merge},
  };
  // Every case is listed under the name "F" and must match the expected kind and text, with
  // neither errors nor warnings.
  for (const auto& c : cases) {
    const lister::Listing l = lister::listProgramFile(c.file, "F");
    EXPECT_EQ(l.kind, c.kind) << c.what;
    EXPECT_EQ(l.text, expected) << c.what;
    EXPECT_TRUE(l.errors.empty()) << c.what << ": " << (l.errors.empty() ? "" : l.errors[0]);
    EXPECT_TRUE(l.warnings.empty()) << c.what;
  }
}

// Damaged and foreign files: a clear message naming the file, what could be
// listed, and never a read outside the bytes (the sanitizer build checks).
TEST(ListProgramFile, DamagedAndForeignFiles) {
  const std::string prg = programFile(kProgram);  // image at 128: 8 header bytes, table of 3 entries, lines
  const std::string mrg = mergeFile(kProgram);
  std::string badCheck = prg;
  // Byte 128 starts the image, so this overwrites its check word with >1234, the value the
  // expected message quotes.
  poke(badCheck, 128, "12 34");
  std::string protectedImage = prg;  // check word negated: saved PROTECTED
  // The check word is read big-endian from the first two image bytes; its two's-complement
  // negation is written back the same way.
  const uint16_t check =
      static_cast<uint16_t>(static_cast<uint8_t>(prg[128]) << 8 | static_cast<uint8_t>(prg[129]));
  const uint16_t negated = static_cast<uint16_t>(-check);
  protectedImage[128] = static_cast<char>(negated >> 8);
  protectedImage[129] = static_cast<char>(negated & 0xFF);
  std::string protectedFlag = prg;
  // Header byte 10 set to >09 must give only the "marked protected" warning.
  protectedFlag[10] = 0x09;
  std::string tableOut = prg;
  poke(tableOut, 128 + 8 + 2, "00 10");  // the entry of line 30 points below the program
  std::string unknownToken = prg;
  unknownToken[unknownToken.find("\x8B")] = '\xAB';  // END becomes an unused byte
  std::string lengthZero = prg;
  lengthZero[lengthZero.find("\x8B") - 1] = 0;
  // Keeps 30 of the 46 image bytes, the numbers the expected message gives.
  const std::string cut = prg.substr(0, 128 + 30);
  std::string notEnded = mrg;
  // Turns the first "02 FF FF" record, the MERGE end record, into an ordinary 2-byte record, so
  // the file has no end.
  notEnded.replace(notEnded.find(bytes("02 FF FF")), 3, bytes("02 00 00"));
  std::string badRecord = mrg;
  badRecord[128 + static_cast<uint8_t>(mrg[128])] = 'X';  // line 10's record loses its end mark
  std::string notLong = programFile(kProgram, "IV254");
  // The second byte of the long form's first record is changed, so that record no longer reads as
  // the long program header.
  notLong[128 + 1] = 0x12;
  std::string dataFile = prg;
  dataFile[10] = 0x00;  // DISPLAY FIXED
  dataFile[13] = 80;
  // Two records, "HELLO" and "ABC", then >FF, padded with 245 zero bytes to 256 data bytes.
  const std::string dv80 = fiadheader::headerBytes(fiadheader::makeTIFilesHeader(1, 0x80, 3, 10, 80, 1)) +
                           bytes("05 48 45 4C 4C 4F 03 41 42 43 FF") + std::string(245, '\0');

  const struct {
    const char* what;
    std::string file;
    ProgramKind kind;
    const char* text;
    const char* message;  // the first error; a "listed anyway" warning comes without errors
  } cases[] = {
      {"empty", "", ProgramKind::NotAProgram, "",
       "F: not a TI program: no TIFILES or V9T9 header, and neither a PROGRAM image nor a long or MERGE "
       "program"},
      {"XB text", "100 PRINT \"HI\"\n110 END\n", ProgramKind::NotAProgram, "", nullptr},
      {"127 zero bytes", std::string(127, '\0'), ProgramKind::NotAProgram, "", nullptr},
      {"TIFILES header only", prg.substr(0, 128), ProgramKind::Image, "",
       "F: the program image is only 0 bytes long"},
      {"check word", badCheck, ProgramKind::Image, "10 REM TEST\n20 PRINT \"HI\";A$ :: GOTO 10\n30 END\n",
       "F: the header's check word >1234 does not match its addresses"},
      {"line outside", tableOut, ProgramKind::Image, "10 REM TEST\n20 PRINT \"HI\";A$ :: GOTO 10\n",
       "F: line 30 lies outside the program (address >0010)"},
      {"unknown token", unknownToken, ProgramKind::Image, "10 REM TEST\n20 PRINT \"HI\";A$ :: GOTO 10\n30\n",
       "F: line 30: unknown token byte >AB"},
      {"length 0", lengthZero, ProgramKind::Image, "10 REM TEST\n20 PRINT \"HI\";A$ :: GOTO 10\n",
       "F: line 30 has a length of 0"},
      {"cut short", cut, ProgramKind::Image, "20 PRINT \"HI\";\n30 END\n",
       "F: the program image is cut short: 30 of 46 bytes"},
      {"protected", protectedImage, ProgramKind::Image,
       "10 REM TEST\n20 PRINT \"HI\";A$ :: GOTO 10\n30 END\n", "F: the program is protected; listed anyway"},
      {"protected flag", protectedFlag, ProgramKind::Image,
       "10 REM TEST\n20 PRINT \"HI\";A$ :: GOTO 10\n30 END\n",
       "F: the file is marked protected; listed anyway"},
      {"MERGE without end", notEnded, ProgramKind::Merge,
       "10 REM TEST\n20 PRINT \"HI\";A$ :: GOTO 10\n30 END\n",
       "F: a record of 2 bytes is not a program line"},
      {"MERGE bad record", badRecord, ProgramKind::Merge, "20 PRINT \"HI\";A$ :: GOTO 10\n30 END\n",
       "F: a record of 9 bytes is not a program line"},
      {"long without its header record", notLong, ProgramKind::Long, "",
       "F: the first record is not the header of a long program"},
      {"DISPLAY FIXED 80", dataFile, ProgramKind::NotAProgram, "",
       "F: not a program: a DISPLAY FIXED 80 data file"},
      {"DISPLAY VARIABLE 80", dv80, ProgramKind::NotAProgram, "",
       "F: not a program: a DISPLAY VARIABLE 80 data file"},
  };
  for (const auto& c : cases) {
    const lister::Listing l = lister::listProgramFile(c.file, "F");
    EXPECT_EQ(l.kind, c.kind) << c.what;
    EXPECT_EQ(l.text, c.text) << c.what;
    // A message containing "listed anyway" is a warning: no errors and exactly one warning. Other
    // cases need at least one error, and it is compared only when a message is given.
    const bool warningOnly = c.message && std::string(c.message).find("listed anyway") != std::string::npos;
    if (!warningOnly) {
      ASSERT_FALSE(l.errors.empty()) << c.what;
      if (c.message) {
        EXPECT_EQ(l.errors[0], c.message) << c.what;
      }
    } else {
      EXPECT_TRUE(l.errors.empty()) << c.what;
      ASSERT_EQ(l.warnings.size(), 1u) << c.what;
      EXPECT_EQ(l.warnings[0], c.message) << c.what;
    }
  }
}

// A line of up to 254 token bytes can list longer than the tokenizer reads
// back (the TI's own editor makes such lines too).
TEST(ListProgramFile, LinesTooLongToReadBackAreReported) {
  programFile("10 GOTO 1\n20 END\n");
  std::string line = "10 GOTO 1";
  for (int i = 0; i < 62; ++i) {
    // Sixty-two groups of 4 bytes plus GOTO 1's own 4 bytes make 252. The listed statement text is
    // "GOTO 1" (6) plus 62×6, which is 378, the count the warning gives without the line number.
    utokenize::PRG[1].Tokens += bytes("B3 C9 27 10");  // ",10000": 252 token bytes in all
    line += ",10000";
  }
  // The bytes are made straight from the edited PRG, with no new conversion.
  const lister::Listing l = lister::listProgramFile(utokenize::programFileBytes(), "F");
  EXPECT_TRUE(l.errors.empty());
  EXPECT_EQ(l.text, line + "\n20 END\n");
  ASSERT_EQ(l.warnings.size(), 1u);
  EXPECT_EQ(l.warnings[0], "F: line 10 lists as 378 characters; only 255 are read back");
}

// Every prefix of a good file, and every single-byte change of it, is read
// without a crash and without reading past the buffer.
TEST(ListProgramFile, EveryPrefixAndByteChangeIsSafe) {
  for (const std::string& file :
       {programFile(kProgram), programFile(kProgram, "IV254"), mergeFile(kProgram)}) {
    // Lengths from 0 up to the whole file, the empty string included.
    for (size_t n = 0; n <= file.size(); ++n) lister::listProgramFile(file.substr(0, n), "F");
    // Each byte of the header and the first 64 body bytes, set to seven values; only a result read
    // as no program is checked, for empty text.
    for (size_t at = 0; at < 128 + 64 && at < file.size(); ++at) {
      for (int v : {0x00, 0x01, 0x7F, 0x80, 0xC7, 0xFE, 0xFF}) {
        std::string changed = file;
        changed[at] = static_cast<char>(v);
        const lister::Listing l = lister::listProgramFile(changed, "F");
        if (l.kind == ProgramKind::NotAProgram) {
          EXPECT_TRUE(l.text.empty());
        }
      }
    }
  }
}

}  // namespace

// Line numbers the TI cannot hold make a file damaged, in every form.
TEST(ListProgramFile, LineNumbersTheTiCannotHoldAreDamage) {
  const struct {
    std::vector<int32_t> numbers;
    std::string error;
  } cases[] = {
      {{0, 20, 30}, "line 0 has a number outside 1 to 32767"},
      {{10, 20, 40000}, "line 40000 has a number outside 1 to 32767"},
      {{10, 10, 30}, "line 10 is not above the line before it (10)"},
      {{10, 30, 20}, "line 20 is not above the line before it (30)"},
  };
  for (const auto& c : cases) {
    programFile(kProgram);
    // Only the numbers of the three lines change; the image and MERGE bytes then come from the
    // same state.
    for (size_t i = 0; i < c.numbers.size(); ++i) utokenize::PRG[i + 1].LineNr = c.numbers[i];
    for (const std::string& file : {utokenize::programFileBytes(), utokenize::mergeFileBytes()}) {
      // readProgramFile itself does not name the file, so its errors carry no "F: " in front.
      const lister::ProgramFile p = lister::readProgramFile(file);
      EXPECT_NE(std::find(p.errors.begin(), p.errors.end(), c.error), p.errors.end())
          << c.error << " / " << (p.errors.empty() ? "no error" : p.errors[0]);
    }
  }
  // The unchanged program reads with no errors, so the errors above come from the numbers alone.
  EXPECT_TRUE(lister::readProgramFile(programFile(kProgram)).errors.empty());
}
