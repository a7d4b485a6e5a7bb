// velmora-cli disk, run as a user runs it, on images and files the test
// puts together byte by byte.
#include <gtest/gtest.h>

#include "common/fileutil.h"
#include "common/strutil.h"
#include "disk/test_images.h"
#include "tests/process.h"
#include "tests/scratch.h"

namespace {

using testimages::tifiles;

// count whole 256-byte sectors filled with one byte. The unsigned 256u keeps the product unsigned.
std::string sectors(int count, char fill) {
  return std::string(count * 256u, fill);
}

// A sector of a VARIABLE file: length-prefixed records, the 0xFF mark, zeros.
std::string variableSector(const std::vector<std::string>& records) {
  // Each record is preceded by one byte holding its length, so a record must be shorter than 256
  // bytes. For example, {"ONE","TWO"} gives 3 O N E 3 T W O, then 0xFF, then zeros up to 256
  // bytes.
  std::string s;
  for (const std::string& r : records) s += static_cast<char>(r.size()) + r;
  s += '\xFF';
  // This pads the data to exactly one sector and assumes the records and their mark fit.
  s.resize(256, '\0');
  return s;
}

// Each disk run executes in the scratch folder, so bare file names such as "work.dsk" resolve
// there. read() returns "" for a missing file.
class CliDisk : public ScratchTest {
 protected:
  ProcessResult disk(std::vector<std::string> args) {
    args.insert(args.begin(), "disk");
    return runProgram("velmora-cli", args, dir_.string());
  }
  std::string read(const std::string& name) const { return fileutil::readFile(path(name)).value_or(""); }
};

TEST_F(CliDisk, NewAddListExtractGivesTheFilesBack) {
  // Two sides, double density and 80 tracks give 2880 sectors of 256 bytes, which is the
  // 737280-byte size checked below.
  auto r =
      disk({"new", "work.dsk", "--sides", "2", "--density", "double", "--tracks", "80", "--name", "tools"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read("work.dsk").size(), 737280u);

  const std::string hello = write("hello.tfi", tifiles("HELLO", 0x01, 0, 0x42, 0, 0, sectors(3, 'h')));
  const std::string notes = write(
      "notes.tfi",
      tifiles("NOTES", 0x88, 3, 0x30, 80, 2, variableSector({"ONE", "TWO"}) + variableSector({"THREE"})));
  // This builds a 128-byte header with the name padded to ten characters and a few header bytes
  // set. One data sector follows it. add reports the result as SCORES, DIS/FIX 32.
  std::string v9t9(128, '\0');
  v9t9.replace(0, 10, "SCORES    ");
  v9t9[13] = 8;
  v9t9[15] = 1;
  v9t9[17] = 32;
  v9t9[18] = 6;
  write("scores", v9t9 + sectors(1, 's'));
  // One add takes several files, and each is reported in the order given.
  r = disk({"add", "work.dsk", "hello.tfi", "notes.tfi", "scores"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "added HELLO (PROGRAM, 3 sectors)\nadded NOTES (DIS/VAR 80, 2 sectors)\nadded SCORES (DIS/FIX "
            "32, 1 sectors)\n");

  r = disk({"list", "work.dsk"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto lines = strutil::splitLines(r.out);
  ASSERT_EQ(lines.size(), 4u) << r.out;
  // Each listed size is one more than the data sectors that add reported: 3 becomes 4, 2 becomes 3
  // and 1 becomes 2.
  EXPECT_EQ(lines[0], "HELLO          4  PROGRAM");
  EXPECT_EQ(lines[1], "NOTES          3  DIS/VAR 80        3  P");
  EXPECT_EQ(lines[2], "SCORES         2  DIS/FIX 32        6");
  // Two sectors per allocation unit on this disk: each file takes whole units.
  EXPECT_EQ(
      lines[3],
      "TOOLS: 3 files, 16 sectors used, 2864 free, 2880 in all (double sided, double density, 80 tracks)");

  std::filesystem::create_directories(path("out"));
  // Names on the command line match disk names regardless of case, so "hello" finds HELLO.
  r = disk({"extract", "work.dsk", "hello", "NOTES", "-d", "out"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Files added as TIFILES come back byte for byte. The headerless SCORES is extracted as a
  // TIFILES file built from its header values.
  EXPECT_TRUE(read("out/HELLO") == read("hello.tfi"));
  EXPECT_TRUE(read("out/NOTES") == read("notes.tfi"));
  r = disk({"extract", "work.dsk", "SCORES", "-o", "scores.tfi"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(read("scores.tfi") == tifiles("SCORES", 0x00, 8, 0, 32, 6, sectors(1, 's')));

  // An existing output file is refused with status 2 unless --force is given.
  r = disk({"extract", "work.dsk", "HELLO", "-d", "out"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "velmora-cli disk: out/HELLO exists; use --force to overwrite it\n");
  // Naming the image itself as the output is refused even with --force, and the image keeps its
  // size.
  r = disk({"extract", "work.dsk", "HELLO", "-o", "work.dsk", "--force"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(read("work.dsk").size(), 737280u);
}

TEST_F(CliDisk, RemoveRenameAndReplace) {
  ASSERT_EQ(disk({"new", "a.dsk"}).status, 0);
  // The header name is empty, so the disk name comes from the host file name: "game" gives GAME
  // and "game-M" gives GAME-M.
  write("game", tifiles("", 0x01, 0, 0x10, 0, 0, sectors(2, 'a')));
  write("game-M", tifiles("", 0x80, 1, 0x10, 163, 1, variableSector({"\x01\x00\x64\x9C"})));
  ASSERT_EQ(disk({"add", "a.dsk", "game", "game-M"}).status, 0);
  // Adding a name already on the disk without --force fails with status 1.
  auto r = disk({"add", "a.dsk", "game"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "velmora-cli disk: a.dsk: GAME is already on the disk; use --force to replace it\n");
  write("game", tifiles("", 0x01, 0, 0x10, 0, 0, sectors(4, 'b')));
  r = disk({"add", "a.dsk", "game", "--force"});
  EXPECT_EQ(r.out, "replaced GAME (PROGRAM, 4 sectors)\n");
  // The new name is stored in upper case: "merge" becomes MERGE.
  ASSERT_EQ(disk({"rename", "a.dsk", "GAME-M", "merge"}).status, 0);
  ASSERT_EQ(disk({"remove", "a.dsk", "game"}).status, 0);
  r = disk({"list", "a.dsk"});
  EXPECT_EQ(r.out,
            "MERGE          2  DIS/VAR 163       1\n"
            "A: 1 file, 4 sectors used, 716 free, 720 in all (double sided, single density, 40 tracks)\n");
}

// a/GAME takes its disk name from its file name and b/game.tfi takes it from its header, so both
// become GAME. The clash is refused with status 2 before anything is written.
TEST_F(CliDisk, TwoFilesForOneTiNameAreRefusedWithOrWithoutForce) {
  ASSERT_EQ(disk({"new", "a.dsk"}).status, 0);
  std::filesystem::create_directories(path("a"));
  std::filesystem::create_directories(path("b"));
  write("a/GAME", tifiles("", 0x01, 0, 0, 0, 0, sectors(1, 'a')));
  write("b/game.tfi", tifiles("GAME", 0x01, 0, 0, 0, 0, sectors(2, 'b')));
  const std::string before = read("a.dsk");
  for (const char* force : {"", "--force"}) {
    std::vector<std::string> args = {"add", "a.dsk", "a/GAME", "b/game.tfi"};
    // The empty string stands for "no flag" and is not passed on.
    if (*force) args.push_back(force);
    auto r = disk(args);
    EXPECT_EQ(r.status, 2) << force;
    EXPECT_EQ(r.out, "") << force;
    EXPECT_EQ(r.err, "velmora-cli disk: a/GAME and b/game.tfi would both be GAME on the disk\n") << force;
    EXPECT_TRUE(read("a.dsk") == before) << force;
  }
}

TEST_F(CliDisk, FullDiskAndDamagedImageStayAsTheyWere) {
  ASSERT_EQ(disk({"new", "small.dsk", "--sides", "1"}).status, 0);
  write("big", tifiles("BIG", 0x01, 0, 0, 0, 0, sectors(300, 'x')));
  write("more", tifiles("MORE", 0x01, 0, 0, 0, 0, sectors(60, 'y')));
  const std::string before = read("small.dsk");
  // BIG fits, but then MORE needs 61 sectors and finds only 57 free. The whole add fails, so BIG
  // is not left on the disk either.
  auto r = disk({"add", "small.dsk", "big", "more"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "velmora-cli disk: small.dsk: more: Disk full: MORE needs 61 sectors, 57 are free\n");
  EXPECT_TRUE(read("small.dsk") == before) << "the first file is not written either";

  // One side, 40 tracks and 9 sectors per track make 360 sectors. LOOP's cluster list names sector
  // 40 twice, and the index also points at sector 500, which lies beyond the disk.
  std::string image = testimages::formatted(1, 40, 9, "BROKEN");
  testimages::putDescriptor(image, 2, {"OK", 0x01, 0, 0, 0, 0, {{34, 1}}});
  testimages::putDescriptor(image, 3, {"LOOP", 0x80, 3, 0, 80, 0, {{40, 2}, {40, 2}}});
  testimages::setIndex(image, {3, 2, 500});
  write("broken.dsk", image);
  // list still shows every entry it can read and exits 1. The damaged file appears on both
  // outputs, while the bad index entry appears only on standard error.
  r = disk({"list", "broken.dsk"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(
      r.out,
      "LOOP       damaged: its cluster chain runs in a loop: sector 40 comes twice\n"
      "OK             2  PROGRAM\n"
      "BROKEN: 2 files, 7 sectors used, 353 free, 360 in all (single sided, single density, 40 tracks)\n");
  EXPECT_EQ(
      r.err,
      "velmora-cli disk: damaged: LOOP: its cluster chain runs in a loop: sector 40 comes twice\n"
      "velmora-cli disk: damaged: entry 3 of the file descriptor index points to sector 500, outside the "
      "disk's 360 sectors\n");
  // Changes to a damaged image are refused and it stays byte for byte the same, yet reading a
  // sound file from it still succeeds.
  r = disk({"remove", "broken.dsk", "OK"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(read("broken.dsk") == image);
  r = disk({"extract", "broken.dsk", "OK"});
  EXPECT_EQ(r.status, 0) << r.err;

  // 1000 bytes are not a multiple of 256, so the image is rejected as a usage-level error with
  // status 2.
  write("odd.dsk", std::string(1000, '\0'));
  r = disk({"list", "odd.dsk"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "velmora-cli disk: odd.dsk: bad geometry: 1000 bytes are no whole number of 256-byte sectors of "
            "a TI disk\n");
}

TEST_F(CliDisk, BuildPutsTheProgramOntoTheProjectsImage) {
  write("p.sxb", "PRINT \"HI\"\n");
  // The project's Disk key points the build at an existing image that already holds OTHER.
  write("p.xbp", "[Files]\nSXB=" + path("p.sxb") + "\nDisk=" + path("emu.dsk") + "\n");
  ASSERT_EQ(disk({"new", "emu.dsk", "--sides", "1"}).status, 0);
  write("other", tifiles("OTHER", 0x01, 0, 0, 0, 0, sectors(1, 'o')));
  ASSERT_EQ(disk({"add", "emu.dsk", "other"}).status, 0);
  auto r = runProgram("velmora-cli", {"build", path("p.xbp"), "-v", "0"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Disk image " + path("emu.dsk") + ": P (PROGRAM, 1 sectors).\n"), std::string::npos)
      << r.err;
  // The build adds P and P-M beside OTHER, and the list's fourth line is the summary.
  r = disk({"list", "emu.dsk"});
  auto lines = strutil::splitLines(r.out);
  ASSERT_EQ(lines.size(), 4u) << r.out;
  // Names are padded, so comparing the first six columns checks the name alone.
  EXPECT_EQ(lines[0].substr(0, 6), "OTHER ");
  EXPECT_EQ(lines[1].substr(0, 6), "P     ");
  EXPECT_EQ(lines[2].substr(0, 6), "P-M   ");
}

TEST_F(CliDisk, UsageErrors) {
  // The misuses are: no subcommand, an unknown subcommand, list without an image, an unsupported
  // track count, an unknown density, a name that is too long or dotted, -o with two files, and
  // rename without a new name.
  const std::vector<std::vector<std::string>> misuses = {
      {},
      {"format", "x.dsk"},
      {"list"},
      {"new", "x.dsk", "--tracks", "35"},
      {"new", "x.dsk", "--density", "high"},
      {"new", "x.dsk", "--name", "TOO.LONG"},
      {"extract", "x.dsk", "A", "B", "-o", "f"},
      {"rename", "x.dsk", "A"},
  };
  for (const auto& args : misuses) {
    auto r = disk(args);
    EXPECT_EQ(r.status, 2) << strutil::join(args, " ");
    EXPECT_NE(r.err.find("Try 'velmora-cli --help'."), std::string::npos) << r.err;
  }
  // None of these misuses creates x.dsk, including the invalid new commands.
  EXPECT_FALSE(fileutil::fileExists(path("x.dsk")));
}

}  // namespace
