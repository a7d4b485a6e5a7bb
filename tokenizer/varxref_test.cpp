/*
 * Checks the variable table and its cross-reference file: line lists kept once per line in the
 * order met, look-ups that follow records changed or cleared around the slot index, short names,
 * the 32-character name limit, the full table, the file's fixed columns, and reading and writing
 * with their return codes. VLIST and the slot index are global, so each test starts from an empty
 * table in a folder of its own.
 */
#include "tokenizer/varxref.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/fileutil.h"
#include "tokenizer/test_support.h"

namespace {

using namespace utokenize;
using testsupport::LogCapture;
namespace fs = std::filesystem;

// The first two columns of a file line, for names of at most 32 characters; the short name is not
// padded, so a test adds the rest of its 9 columns itself ("S" is followed by 8 blanks).
std::string pad(const std::string& name, const std::string& shortName) {
  return name + std::string(32 - name.size(), ' ') + shortName;
}

class VarXRef : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep the folders of concurrent runs and of different tests
    // apart.
    dir_ = fs::temp_directory_path() / ("vxr_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    clearVars();
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(VarXRef, InsertVarListsEachLineOnceInTheOrderMet) {
  std::string a = "A";
  for (int line : {30, 10, 30, 100, 10, 3}) {
    std::string name = "A";
    INSERTVAR(name, line);
    EXPECT_EQ(name, "A");
  }
  std::string b = "B";
  INSERTVAR(b, 20);
  // The repeated 30 and 10 are found in the ascending LineNrs and not appended again, while Lines
  // keeps the order in which the numbers were met.
  EXPECT_EQ(VLIST[1].Lines, "30, 10, 100, 3");
  EXPECT_EQ(VLIST[2].Name, "B");
  EXPECT_EQ(VLIST[2].Lines, "20");
  EXPECT_EQ(varCount(), 2);
}

// The table may be changed between two look-ups (the IDE puts records back):
// a name is then found where it stands now, not where it stood.
TEST_F(VarXRef, InsertVarFollowsChangesMadeAroundIt) {
  std::string a = "A";
  INSERTVAR(a, 1);
  // The index still gives slot 1 for A, but that record now holds B, so A is searched for in VLIST
  // and entered in slot 2.
  VLIST[1].Name = "B";
  std::string again = "A";
  INSERTVAR(again, 2);
  EXPECT_EQ(VLIST[2].Name, "A");
  EXPECT_EQ(VLIST[2].Lines, "2");
  VLIST[2].Short = "S";
  std::string shortened = "A";
  INSERTVAR(shortened, 3);
  EXPECT_EQ(shortened, "S");
  EXPECT_EQ(VLIST[2].Lines, "2, 3");
  // Clears the index as well, so A takes slot 1 again.
  clearVars();
  std::string fresh = "A";
  INSERTVAR(fresh, 4);
  EXPECT_EQ(fresh, "A");
  EXPECT_EQ(VLIST[1].Name, "A");
  EXPECT_EQ(VLIST[1].Lines, "4");
}

TEST_F(VarXRef, InsertVarGivesTheShortName) {
  VLIST[1] = {"LONGNAME", "L", ""};
  std::string name = "LONGNAME";
  INSERTVAR(name, 5);
  EXPECT_EQ(name, "L");
  EXPECT_EQ(VLIST[1].Lines, "5");
  // The short name is not itself looked up.
  std::string shortUse = "L";
  INSERTVAR(shortUse, 6);
  // L is stored as a name of its own in the next free record.
  EXPECT_EQ(VLIST[2].Name, "L");
}

TEST_F(VarXRef, NamesAreComparedOnTheirFirst32Characters) {
  std::string longName(40, 'N');
  INSERTVAR(longName, 1);
  EXPECT_EQ(VLIST[1].Name, std::string(32, 'N'));
  std::string other = std::string(32, 'N') + "X";
  // Cut to its first 32 characters, this name is the one already stored, so no record is added.
  INSERTVAR(other, 2);
  EXPECT_EQ(varCount(), 1);
  EXPECT_EQ(VLIST[1].Lines, "1, 2");
}

// The table holds more names than any program the TI can load; past that a
// new name ends the conversion.
TEST_F(VarXRef, ANameBeyondTheTableThrows) {
  // Filled directly, the records have no index entries: V1 and the last name are found by
  // searching VLIST, and X finds no empty record.
  for (int i = 1; i <= kMaxVars; ++i) VLIST[i].Name = "V" + std::to_string(i);
  std::string again = "V1";
  EXPECT_NO_THROW(INSERTVAR(again, 1));
  std::string last = "V" + std::to_string(kMaxVars);
  EXPECT_NO_THROW(INSERTVAR(last, 2));
  EXPECT_EQ(VLIST[kMaxVars].Lines, "2");
  std::string extra = "X";
  EXPECT_THROW(INSERTVAR(extra, 1), std::runtime_error);
  EXPECT_EQ(varCount(), kMaxVars);
}

TEST_F(VarXRef, FileLineHasFixedColumns) {
  EXPECT_EQ(varRefLine({"SCORE", "S", "100, 110"}), pad("SCORE", "S") + std::string(8, ' ') + "100, 110");
  const std::string line = varRefLine({std::string(32, 'A'), "ABCDEFGH", "1"});
  // A full-width name and short name leave one blank before the line list, which starts at column
  // 41.
  EXPECT_EQ(line.substr(32, 9), "ABCDEFGH ");
  EXPECT_EQ(line.substr(41), "1");
}

TEST_F(VarXRef, ReadsPairsAndSkipsLinesWithoutBoth) {
  const std::string file = path("p.vxr");
  // SCORE ends in CR LF; UNPAIRED has no short name, the third line no name, and SHORT ends before
  // the short-name column, so only SCORE and LIVES (trimmed to LV) are taken.
  ASSERT_TRUE(fileutil::writeFile(file, pad("SCORE", "S") + "        100\r\n" +
                                            pad("UNPAIRED", "") + "         20\n" +
                                            pad("", "Z") + "\n" + "SHORT\n" +
                                            pad("LIVES", "LV       ") + "\n"));
  // Gone after reading, as readShortNames empties the table first.
  VLIST[5] = {"OLD", "", "1"};
  LogCapture log;
  EXPECT_EQ(readShortNames(file, log.proc()), 0);
  EXPECT_EQ(varCount(), 2);
  EXPECT_EQ(VLIST[1].Name, "SCORE");
  EXPECT_EQ(VLIST[1].Short, "S");
  EXPECT_EQ(VLIST[1].Lines, "");
  EXPECT_EQ(VLIST[2].Name, "LIVES");
  EXPECT_EQ(VLIST[2].Short, "LV");
  EXPECT_TRUE(VLIST[5].Name.empty());
  EXPECT_TRUE(log.has(2, "Read variable X-Ref file " + file + " for shortnames."));
  EXPECT_TRUE(log.has(4, "  SCORE -> S"));
  EXPECT_TRUE(log.has(2, "2 variable shortnames read."));
}

TEST_F(VarXRef, MissingFileIsNoError) {
  LogCapture log;
  VLIST[1] = {"OLD", "", "1"};
  EXPECT_EQ(readShortNames(path("none.vxr"), log.proc()), 0);
  EXPECT_EQ(readShortNames("", log.proc()), 0);
  EXPECT_EQ(varCount(), 0);
  // Each of the two calls logs the missing file once at level 2.
  EXPECT_EQ(log.count(2), 2);
  EXPECT_TRUE(log.has(2, "No variable X-Ref file found."));
}

TEST_F(VarXRef, ReadFailures) {
  std::string many;
  for (int i = 1; i <= kMaxVars + 1; ++i)
    many += pad("NAME" + std::to_string(i), "N" + std::to_string(i)) + "\n";
  ASSERT_TRUE(fileutil::writeFile(path("many.vxr"), many));
  fs::create_directories(path("dir.vxr"));
  // A directory fails to open with a reason other than kReadFailed and gives 13; the 32768th pair
  // gives 14; /proc/self/mem is expected to fail as kReadFailed, giving 14 with the short message.
  const struct {
    std::string file;
    int32_t rc;
    std::string message;
  } cases[] = {
      {path("dir.vxr"), 13,
       "Error opening file " + path("dir.vxr") + " (" + path("dir.vxr") + " is not a regular file)"},
      {path("many.vxr"), 14, "Error reading file " + path("many.vxr") + " (more than 32767 short names)"},
      {"/proc/self/mem", 14, "Error reading file /proc/self/mem"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(readShortNames(c.file, log.proc()), c.rc) << c.file;
    EXPECT_TRUE(log.has(0, c.message)) << c.file;
    EXPECT_EQ(log.count(0), 1);
  }
}

TEST_F(VarXRef, WritesEveryRecordUpToTheFirstEmptyName) {
  VLIST[1] = {"SCORE", "S", "100"};
  VLIST[2] = {"UNUSED", "U", ""};
  VLIST[3] = {"X", "", "10, 20"};
  // Record 4 is empty, so AFTERGAP lies past the table's end and is not written.
  VLIST[5] = {"AFTERGAP", "", "1"};
  LogCapture log;
  const std::string file = path("out.vxr");
  EXPECT_EQ(writeVarXRef(file, log.proc()), 0);
  EXPECT_TRUE(log.has(2, "Writing variable X-Ref file " + file));
  EXPECT_EQ(*fileutil::readFile(file), pad("SCORE", "S") + "        100\n" + pad("UNUSED", "U") +
                                           "        \n" + pad("X", "") + "         10, 20\n");
  // Written and read back, the pairs survive.
  EXPECT_EQ(readShortNames(file, nullptr), 0);
  // X has no short name, so only SCORE and UNUSED are read back.
  EXPECT_EQ(varCount(), 2);
  EXPECT_EQ(VLIST[2].Short, "U");
}

TEST_F(VarXRef, WriteFailureGivesCode50) {
  LogCapture log;
  // The folders above the file do not exist, so writing fails with the reason in parentheses.
  const std::string file = path("missing/dir/out.vxr");
  EXPECT_EQ(writeVarXRef(file, log.proc()), 50);
  EXPECT_TRUE(log.has(0, "Error writing variable X-Ref file " + file + " (" + file +
                             " cannot be created (No such file or directory))"));
}

}  // namespace
