/*
 * Exercises the editor's load and save functions on real files in a temporary directory made for
 * each test. The tests check the exact bytes written, the fields and records read back, and that
 * refused or failed operations leave files and module state untouched. SetUp calls resetState so
 * each test starts with zero headers and no snapshot. That matters because SAVETIFILE builds on TH
 * and compares against LAST. Expected headers are spelled out byte by byte and padded to 128 with
 * zeros.
 */
#include "tifiles/utifilesedit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/fileutil.h"
#include "tifiles/latin1text.h"

namespace {

using namespace utifilesedit;
namespace fsys = std::filesystem;

// Values are cast to char, so 0xFF lands as one byte, not a UTF-8 sequence.
std::string bytesThenZeros(std::initializer_list<int> values, size_t size) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  s.resize(size, '\0');
  return s;
}

std::string fileBytes(const std::string& path) {
  return fileutil::readFile(path).value_or("<missing>");
}

class TiFilesEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    resetState();
    // Process id and test name keep parallel runs and separate tests from sharing or removing each
    // other's files.
    dir_ = fsys::temp_directory_path() / ("velmora-tifiles-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fsys::remove_all(dir_);
    fsys::create_directories(dir_);
  }
  void TearDown() override { fsys::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  TiFileFields form(const std::string& host, bool variable, const std::string& recLen,
                    HeaderLayout layout = HeaderLayout::TIFiles) const {
    TiFileFields f;
    f.TiFileName = "HELLO";
    f.HostPath = host;
    f.Variable = variable;
    f.RecLen = recLen;
    f.Layout = layout;
    return f;
  }

  fsys::path dir_;
};

TEST_F(TiFilesEdit, SavesDV80BehindATIFilesHeader) {
  const std::string file = path("HELLO");
  const SaveResult s = SAVETIFILE(form(file, true, "80"), {"HELLO", ""});
  ASSERT_TRUE(s.Saved) << s.Message;
  // Magic, then sectors 0x0001, flags 0x80 (variable), 3 records per sector (254/80), EOF offset 7
  // and record length 0x50; the name starts at offset 16.
  const std::string header = bytesThenZeros({0x07, 'T',  'I',  'F',  'I',  'L', 'E', 'S', 0x00, 0x01, 0x80,
                                             0x03, 0x07, 0x50, 0x00, 0x00, 'H', 'E', 'L', 'L',  'O'},
                                            128);
  const std::string data = bytesThenZeros({0x05, 0x48, 0x45, 0x4C, 0x4C, 0x4F, 0x00, 0xFF}, 256);
  EXPECT_EQ(fileBytes(file), header + data);
  EXPECT_EQ(s.Fields.NumSec, 1);
  EXPECT_EQ(s.Fields.RecSec, 3);
  EXPECT_EQ(s.Fields.Eof, 7);
  EXPECT_EQ(CURRFN, file);
  EXPECT_EQ(FS, 7);
}

TEST_F(TiFilesEdit, DF128WithTwoLinesIsOneSectorAndLoadsBack) {
  const std::string file = path("DATA");
  const std::vector<std::string> lines = {std::string(128, 'a'), std::string(128, 'b')};
  TiFileFields f = form(file, false, "128");
  f.Protected = true;
  ASSERT_TRUE(SAVETIFILE(f, lines).Saved);
  // Flags 0x08 is protected alone on a fixed file; 256/128 gives 2 records per sector and the EOF
  // offset is 0.
  const std::string header = bytesThenZeros({0x07, 'T',  'I',  'F',  'I',  'L', 'E', 'S', 0x00, 0x01, 0x08,
                                             0x02, 0x00, 0x80, 0x00, 0x00, 'H', 'E', 'L', 'L',  'O'},
                                            128);
  EXPECT_EQ(fileBytes(file), header + lines[0] + lines[1]);

  resetState();
  const LoadResult l = LOADTIFILE(file);
  ASSERT_TRUE(l.Loaded) << l.Message;
  EXPECT_EQ(l.Records, lines);
  EXPECT_FALSE(l.Fields.Variable);
  EXPECT_TRUE(l.Fields.Protected);
  EXPECT_EQ(l.Fields.RecLen, "128");
  EXPECT_EQ(l.Fields.NumSec, 1);
  EXPECT_EQ(l.Fields.RecSec, 2);
  EXPECT_EQ(l.Fields.TiFileName, "HELLO");
  EXPECT_EQ(l.Fields.Layout, HeaderLayout::TIFiles);
  EXPECT_EQ(CURRFN, file);
}

TEST_F(TiFilesEdit, V9T9FileLoadsAndSavesAsEither) {
  // A V9T9 DV80 file made by hand: name, two unused bytes kept on saving,
  // flags, records per sector, sectors, EOF offset, record length.
  const std::string file = path("V9");
  // V9T9 fields: name at 0..9, two bytes at 10..11 that must survive, then flags, records per
  // sector, sectors, EOF offset and record length.
  std::string header = bytesThenZeros(
      {'N', 'O', 'T', 'E', 'S', 0, 0, 0, 0, 0, 0x12, 0x34, 0x80, 0x03, 0x00, 0x01, 0x04, 0x50}, 128);
  header[30] = 0x55;  // below offset 38: still V9T9
  const std::string data = bytesThenZeros({0x03, 'O', 'N', 'E', 0xFF}, 256);
  ASSERT_TRUE(fileutil::writeFile(file, header + data));

  const LoadResult l = LOADTIFILE(file);
  ASSERT_TRUE(l.Loaded) << l.Message;
  EXPECT_EQ(l.Fields.Layout, HeaderLayout::V9T9);
  EXPECT_EQ(l.Fields.TiFileName, "NOTES");
  EXPECT_EQ(l.Fields.Eof, 4);
  EXPECT_EQ(l.Fields.NumSec, 1);
  EXPECT_EQ(l.Records, std::vector<std::string>{"ONE"});

  // Saved again as V9T9 with one more line: the fields move, the bytes the
  // editor does not use stay as read.
  const std::string v9 = path("V9.out");
  TiFileFields f = l.Fields;
  f.HostPath = v9;
  ASSERT_TRUE(SAVETIFILE(f, {"ONE", "TWO"}).Saved);
  std::string expectHeader = bytesThenZeros(
      {'N', 'O', 'T', 'E', 'S', 0, 0, 0, 0, 0, 0x12, 0x34, 0x80, 0x03, 0x00, 0x01, 0x08, 0x50}, 128);
  expectHeader[30] = 0x55;
  EXPECT_EQ(fileBytes(v9), expectHeader + bytesThenZeros({3, 'O', 'N', 'E', 3, 'T', 'W', 'O', 0xFF}, 256));

  // And as TIFILES.
  const std::string ti = path("TI.out");
  f.HostPath = ti;
  f.Layout = HeaderLayout::TIFiles;
  // The records differ from the snapshot of the previous save, so this writes freshly encoded
  // sectors. The name bytes still come from TH because the name is unchanged.
  ASSERT_TRUE(SAVETIFILE(f, {"ONE"}).Saved);
  const LoadResult back = LOADTIFILE(ti);
  ASSERT_TRUE(back.Loaded);
  EXPECT_EQ(back.Fields.Layout, HeaderLayout::TIFiles);
  EXPECT_EQ(back.Fields.TiFileName, "NOTES");
  EXPECT_EQ(back.Records, std::vector<std::string>{"ONE"});
  // Encoding "ONE" again reproduces the original V9T9 file's data sector exactly.
  EXPECT_EQ(fileBytes(ti).substr(128), data);
}

TEST_F(TiFilesEdit, SavingOverAFileKeepsTheLastVersionAsBak) {
  const std::string file = path("KEEP.dv");
  const std::string bak = path("KEEP.dv.bak");
  const TiFileFields f = form(file, true, "80");
  ASSERT_TRUE(SAVETIFILE(f, {"FIRST"}).Saved);
  // The first save has nothing to back up, so no .bak appears.
  EXPECT_FALSE(fileutil::fileExists(bak));
  const std::string first = fileBytes(file);
  ASSERT_TRUE(SAVETIFILE(f, {"SECOND"}).Saved);
  EXPECT_EQ(fileBytes(bak), first);
  const std::string second = fileBytes(file);
  ASSERT_TRUE(SAVETIFILE(f, {"THIRD"}).Saved);
  EXPECT_EQ(fileBytes(bak), second);
  EXPECT_EQ(LOADTIFILE(file).Records, std::vector<std::string>{"THIRD"});
}

TEST_F(TiFilesEdit, RefusedSavesWriteNothingAndMakeNoBackup) {
  const std::string file = path("OLD");
  ASSERT_TRUE(SAVETIFILE(form(file, true, "80"), {"OLD"}).Saved);
  const std::string before = fileBytes(file);

  TiFileFields internal = form(file, true, "80");
  internal.Internal = true;
  TiFileFields fixed0 = form(file, false, "0");
  const struct {
    TiFileFields fields;
    std::vector<std::string> lines;
    std::string message;
  } cases[] = {
      {form(file, false, "128"), std::vector<std::string>(513, "x"), "Error: File too large."},
      {internal, {"A"}, "Error: Internal format not supported yet."},
      {fixed0, {"A"}, "Division by zero"},
      {form(file, true, "x"), {"A"}, "\"x\" is an invalid integer"},
  };
  for (const auto& c : cases) {
    const SaveResult s = SAVETIFILE(c.fields, c.lines);
    EXPECT_FALSE(s.Saved);
    EXPECT_EQ(s.Message, c.message);
    EXPECT_EQ(fileBytes(file), before);
    EXPECT_FALSE(fileutil::fileExists(file + ".bak"));
  }
  // Still the 4 bytes of the first save ("OLD" plus its length byte), since no refused save
  // changed FS.
  EXPECT_EQ(FS, 4);
}

TEST_F(TiFilesEdit, SaveWithoutAUsablePathReportsIt) {
  // Blanks trim to an empty path, a directory cannot be written over, and a missing parent makes
  // writeFile fail.
  for (const std::string& host : {std::string("   "), dir_.string(), path("no/such/dir/F")}) {
    const SaveResult s = SAVETIFILE(form(host, true, "80"), {"A"});
    EXPECT_FALSE(s.Saved) << host;
    EXPECT_TRUE(s.Message.starts_with("Error: Cannot create")) << s.Message;
  }
  // The directory was not renamed to a .bak, since the path checks run before any backup.
  EXPECT_TRUE(fsys::is_directory(dir_));
}

TEST_F(TiFilesEdit, HeaderNameIsTrimmedUpperCasedAndCut) {
  TiFileFields f = form(path("N"), true, "80");
  f.TiFileName = "  my long file name ";
  ASSERT_TRUE(SAVETIFILE(f, {}).Saved);
  // The header starts from the zero TH of resetState, so the cut name is padded with zeros rather
  // than blanks.
  EXPECT_EQ(fileBytes(path("N")).substr(16, 12), std::string("MY LONG FI\0\0", 12));
  EXPECT_EQ(fiadheader::sectorCount(TH), 0);
}

TEST_F(TiFilesEdit, LevelThreeCountAndUnusedHeaderBytesAreKeptAsRead) {
  const std::string file = path("L3");
  std::string header =
      fiadheader::headerBytes(fiadheader::makeTIFilesHeader(1, 0x80, 3, 3, 80, 0x0305, "L3"));
  header[60] = static_cast<char>(0xAA);
  header[100] = 0x01;  // a TIFILES header need not be zero past offset 38
  ASSERT_TRUE(fileutil::writeFile(file, header + bytesThenZeros({1, 'X', 0xFF}, 256)));
  const LoadResult l = LOADTIFILE(file);
  ASSERT_TRUE(l.Loaded) << l.Message;
  ASSERT_TRUE(SAVETIFILE(l.Fields, {"X", "Y"}).Saved);
  const std::string saved = fileBytes(file);
  // Sectors, flags, records per sector and record length stay the same; the EOF offset becomes 4
  // (1+1 plus 1+1) and the level-3 bytes are unchanged.
  EXPECT_EQ(saved.substr(8, 8), bytesThenZeros({0x00, 0x01, 0x80, 0x03, 0x04, 0x50, 0x05, 0x03}, 8));
  EXPECT_EQ(static_cast<uint8_t>(saved[60]), 0xAA);
  EXPECT_EQ(saved[100], 0x01);
}

TEST_F(TiFilesEdit, FullDataAreaCountsAll256Sectors) {
  const std::string file = path("FULL");
  ASSERT_TRUE(SAVETIFILE(form(file, false, "128"), std::vector<std::string>(512, "r")).Saved);
  const std::string saved = fileBytes(file);
  EXPECT_EQ(saved.size(), 128u + 65536u);
  // 512 × 128 bytes are (65536+255)/256 = 256 sectors, stored high byte first as 0x01 0x00.
  EXPECT_EQ(saved.substr(8, 2), std::string("\x01\x00", 2));
  const LoadResult l = LOADTIFILE(file);
  EXPECT_EQ(l.Fields.NumSec, 256);
  EXPECT_EQ(l.Records.size(), 512u);
}

TEST_F(TiFilesEdit, LongFilesAreReadUpTo65536DataBytes) {
  const std::string file = path("LONG");
  const std::string header = fiadheader::headerBytes(fiadheader::makeTIFilesHeader(0, 0, 2, 0, 128, 0));
  // 70000 data bytes, but readHead stops after header plus kDataMax, so 65536 bytes load as 512
  // records of 128.
  ASSERT_TRUE(fileutil::writeFile(file, header + std::string(70000, 'd')));
  const LoadResult l = LOADTIFILE(file);
  ASSERT_TRUE(l.Loaded);
  EXPECT_EQ(FS, 65536);
  EXPECT_EQ(l.Records.size(), 512u);
}

TEST_F(TiFilesEdit, FailedLoadsChangeNothing) {
  const std::string good = path("GOOD");
  ASSERT_TRUE(SAVETIFILE(form(good, true, "80"), {"KEEP"}).Saved);
  ASSERT_TRUE(LOADTIFILE(good).Loaded);
  // After a load FS is the whole data read (one sector, 256), not the 5 bytes SAVETIFILE recorded.
  const std::string tfBefore(reinterpret_cast<const char*>(TF.data()), 16);

  std::string junk(128, '\0');
  // One non-zero byte at offset 127 fails both the magic and the V9T9 zero test.
  junk[127] = 'j';
  const std::string program =
      fiadheader::headerBytes(fiadheader::makeTIFilesHeader(1, 0x01, 0, 10, 0, 0)) + std::string(256, 'p');
  const std::string internal =
      fiadheader::headerBytes(fiadheader::makeTIFilesHeader(1, 0x82, 1, 8, 254, 1)) + std::string(256, 'i');
  const std::string df0 =
      fiadheader::headerBytes(fiadheader::makeTIFilesHeader(1, 0x00, 0, 0, 0, 0)) + std::string(256, 'z');
  const struct {
    std::string name, bytes, message;
  } cases[] = {
      {"SHORT", std::string(127, '\0'), "Error: Unknown file format."},
      {"JUNK", junk, "Error: " + path("JUNK") + " has no TIFILES or V9T9 header."},
      {"PROG", program, "Error: " + path("PROG") + " is a program file"},
      {"INT", internal, "Error: Internal format not supported yet."},
      {"DF0", df0, "Division by zero"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(fileutil::writeFile(path(c.name), c.bytes));
    // Set before each load to show a failed load leaves the changed flag alone.
    DIRTY = true;
    const LoadResult l = LOADTIFILE(path(c.name));
    EXPECT_FALSE(l.Loaded) << c.name;
    EXPECT_EQ(l.Message, c.message);
    EXPECT_EQ(CURRFN, good);
    EXPECT_EQ(FS, 256);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(TF.data()), 16), tfBefore);
    EXPECT_EQ(fiadheader::fileName(TH), "HELLO");
    EXPECT_TRUE(DIRTY);
  }
  // Neither a missing file nor a directory is loaded, and neither is an error.
  for (const std::string& p : {path("MISSING"), dir_.string()}) {
    const LoadResult l = LOADTIFILE(p);
    EXPECT_FALSE(l.Loaded);
    EXPECT_EQ(l.Message, "");
  }
}

TEST_F(TiFilesEdit, HeaderOfZerosIsAnEmptyDisplayFixedFile) {
  const std::string file = path("ZERO");
  // No magic and bytes 38..127 all zero make this a V9T9 header with flags 0, record length 0 and
  // no data, so no records.
  ASSERT_TRUE(fileutil::writeFile(file, std::string(128, '\0')));
  const LoadResult l = LOADTIFILE(file);
  ASSERT_TRUE(l.Loaded) << l.Message;
  EXPECT_EQ(l.Fields.Layout, HeaderLayout::V9T9);
  EXPECT_FALSE(l.Fields.Variable);
  EXPECT_FALSE(l.Fields.Internal);
  EXPECT_EQ(l.Fields.RecLen, "0");
  EXPECT_EQ(l.Fields.NumSec, 0);
  EXPECT_TRUE(l.Records.empty());
}

TEST_F(TiFilesEdit, RecordTextThroughTheMemo) {
  // The window shows latin1text::memoText and saves latin1text::memoRecords.
  const std::string file = path("LATIN");
  const std::vector<std::string> records = {"caf\xE9", "\x01\x7F\xFF", ""};
  const std::string memo = latin1text::memoText(records);
  // Latin-1 bytes 0xE9 and 0xFF become two UTF-8 bytes each, lines join with newlines, and the
  // empty last record leaves a trailing newline.
  EXPECT_EQ(memo, "caf\xC3\xA9\n\x01\x7F\xC3\xBF\n");
  ASSERT_TRUE(SAVETIFILE(form(file, true, "80"), latin1text::memoRecords(memo)).Saved);
  EXPECT_EQ(LOADTIFILE(file).Records, records);
}

TEST(DiskShortcuts, LimitsAndClicks) {
  const TDataDsk d = makeShortcut("ABCDEFGHIJKLMN", std::string(200, 'p'));
  EXPECT_EQ(d.Label, "ABCDEFGHIJ");
  EXPECT_EQ(d.Path, std::string(128, 'p'));
  // Six two-byte characters fit the 10-character limit, so all 12 bytes remain.
  EXPECT_EQ(makeShortcut("\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4", "").Label.size(), 12u);
  EXPECT_EQ(shortcutClick({"DSK1", ""}), ShortcutClick::SetShortcut);
  EXPECT_EQ(shortcutClick({"DSK1", "/data"}), ShortcutClick::GoToPath);
}

}  // namespace
