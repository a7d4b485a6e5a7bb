/*
 * Tests for the completion list. The CompletionList tests check the case-ignoring order and that a
 * case-equal entry is refused. The ReadLib tests pass single lines, and one small program, through
 * readLibLines and compare what each adds. The UpdateAutoComplete fixture writes library, package
 * and source files into its own temporary folder and checks the counts of the rebuilt list. The
 * CodeCompletion cases check the text that is inserted.
 */
#include "shell/editing/uautocomplete.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/fileutil.h"
#include "common/strutil.h"

namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::string>;

// Compares lower-case copies, so it checks the same order the list keeps. Neighbours that are
// equal ignoring case still pass, because is_sorted only fails when a later entry is strictly
// smaller.
bool sortedIgnoringCase(const Entries& e) {
  return std::is_sorted(e.begin(), e.end(), [](const std::string& a, const std::string& b) {
    return strutil::lower(a) < strutil::lower(b);
  });
}

bool contains(const Entries& e, const std::string& entry) {
  return std::find(e.begin(), e.end(), entry) != e.end();
}

TEST(CompletionEntries, BuiltInAndDesignTimeLists) {
  const auto& builtIn = uautocomplete::builtInEntries();
  EXPECT_EQ(builtIn.size(), 129u);
  EXPECT_EQ(builtIn.front(), "ABS");
  EXPECT_EQ(builtIn.back(), "XOR");
  EXPECT_TRUE(contains(builtIn, "CLEAR - call"));
  EXPECT_TRUE(contains(builtIn, "UALPHA"));  // the keyword of VALIDATE(UALPHA)

  uautocomplete::CompletionList list;
  // Every built-in entry must be accepted by an empty list, which proves no two of the 129 are
  // equal ignoring case.
  for (const auto& e : builtIn) EXPECT_TRUE(list.add(e)) << e;  // no duplicates among them

  const auto& design = uautocomplete::designTimeEntries();
  EXPECT_EQ(design.size(), 150u);
  EXPECT_EQ(design.front(), "::");
  EXPECT_TRUE(contains(design, "CLEAR "));
  EXPECT_TRUE(contains(design, "CALL VERSION("));
  EXPECT_TRUE(contains(design, "UALPHA"));
}

TEST(CompletionList, SortedWithoutCaseDuplicates) {
  uautocomplete::CompletionList list;
  // The expected order puts "MY_" before "MYA". That holds only when comparing in lower case,
  // where '_' (0x5F) is below 'a' (0x61); in upper case 'A' (0x41) would come first.
  for (const char* e : {"WHILE", "wend", "MY_ - call", "MYA - call", "b"}) EXPECT_TRUE(list.add(e));
  // Refused because "wend" is already present. The spelling added first is the one that stays.
  EXPECT_FALSE(list.add("WEND"));
  EXPECT_FALSE(list.add("B"));
  EXPECT_EQ(list.entries(), (Entries{"b", "MY_ - call", "MYA - call", "wend", "WHILE"}));
}

struct LibLineCase {
  const char* line;
  Entries added;
};

TEST(ReadLib, LinesGiveCallsSubsAndLabels) {
  // A name before a single ':' becomes an upper-case label. A SUB keeps "(" when its parameter
  // list follows directly. CALL counts only at the start of a line, not after THEN or "::". Each
  // blank-separated word after "INTERNAL:" becomes a call, so the double blank yields an empty
  // name.
  const LibLineCase cases[] = {
      {"  loop: x=x+1", {"LOOP - label"}},
      {"x=1::y=2", {}},
      {"cls::print", {"CLS - label"}},
      {"Label2:", {"LABEL2 - label"}},
      {":: print x", {}},  // a continuation, not a label
      {"SUB MYSUB(A,B)", {"MYSUB( - call"}},
      {"SUB MY_SUB", {"MY_ - call"}},
      {"  call hchar(1,2,42)", {"HCHAR( - call"}},
      {"CALL X", {"X - call"}},
      {"CALL KEY (0,K,S)", {"KEY - call"}},
      {"SUBEND", {}},
      {"if x then call clear", {}},
      {"x=1 :: call clear", {}},
      {"INTERNAL:CLS SCROLL", {"CLS - call", "SCROLL - call"}},
      {"INTERNAL: A  B", {" - call", "A - call", "B - call"}},
  };
  for (const auto& c : cases) {
    // A fresh list for each case, so the entries reflect that one line alone.
    uautocomplete::CompletionList list;
    uautocomplete::readLibLines({c.line}, list);
    EXPECT_EQ(list.entries(), c.added) << c.line;
  }
}

// The values of a CASE branch look like labels ("LEFTKEY: X=X-1") but are
// none; a label after ENDCASE is one again, also after nested selections.
TEST(ReadLib, CaseValuesAreNoLabels) {
  uautocomplete::CompletionList list;
  // The inner CASE J ... ENDCASE must not end the outer selection early. Otherwise QUITKEY, which
  // follows the inner ENDCASE, would count as a label. Only START and DONE may appear.
  uautocomplete::readLibLines({"CONST LEFTKEY=83", "START:", "  CASE K OF", "    LEFTKEY: X=X-1",
                               "    CASE J OF", "      1: Y=1", "    ENDCASE", "    QUITKEY: QUIT=1",
                               "    ELSE K=0", "  ENDCASE", "DONE: END"},
                              list);
  EXPECT_EQ(list.entries(), (std::vector<std::string>{"DONE - label", "START - label"}));
}

class UpdateAutoComplete : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random seed and the test's name go into the folder's name, so separate tests and runs do
    // not share files. TearDown removes the whole folder.
    dir_ = fs::temp_directory_path() /
           ("ueditcmds_ac_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string write(const std::string& name, const std::string& text) {
    std::string path = (dir_ / name).string();
    EXPECT_TRUE(fileutil::writeFile(path, text));
    return path;
  }

  fs::path dir_;
};

TEST_F(UpdateAutoComplete, CollectsEverySource) {
  uautocomplete::AutoCompleteSources src;
  src.variableNames = {"AB", "ABC", "X$"};
  src.userLibrary = write("user.xblib", "SUB MYSUB(A,B)\r\n  PRINT A\r\nSUBEND\r\nCALL CLEAR\r\n");
  src.package = write("pkg.xbpkg", "INTERNAL:SCROLL\n");
  src.standardLibraryFile = write("StdLib.xblib", "SUB STDSUB\nSUBEND\n");
  src.sourceFile = write("prog.sxb", "start: call clear\n  goto start\n");

  // With the standard library unchecked, four entries are added to the 129 built-ins: ABC (AB and
  // X$ are not longer than two characters), MYSUB(, SCROLL and START. STDSUB is skipped even
  // though its file exists.
  Entries off = uautocomplete::UPDATEAUTOCOMPLETE(src);
  EXPECT_TRUE(sortedIgnoringCase(off));
  for (const char* e : {"ABC - variable", "MYSUB( - call", "SCROLL - call", "START - label"}) {
    EXPECT_TRUE(contains(off, e)) << e;
  }
  EXPECT_FALSE(contains(off, "AB - variable"));
  EXPECT_FALSE(contains(off, "STDSUB - call"));
  EXPECT_EQ(off.size(), 129u + 4);  // CALL CLEAR adds nothing new

  // Checking the box adds STDSUB, one more entry: 134.
  src.standardLibrary = true;
  Entries on = uautocomplete::UPDATEAUTOCOMPLETE(src);
  EXPECT_TRUE(contains(on, "STDSUB - call"));
  EXPECT_EQ(on.size(), 129u + 5);
}

TEST_F(UpdateAutoComplete, MissingFilesAndEmptyPackageAreSkipped) {
  uautocomplete::AutoCompleteSources src;
  src.userLibrary = (dir_ / "missing.xblib").string();
  src.package = "";
  src.standardLibrary = true;
  src.standardLibraryFile = dir_.string();  // a folder, not a file
  src.sourceFile = write("prog.sxb", "loop: goto loop\n");
  // The missing library, the empty package and the folder given as the standard library add
  // nothing and throw nothing. Only LOOP joins the 129 built-ins, giving 130.
  Entries entries = uautocomplete::UPDATEAUTOCOMPLETE(src);
  EXPECT_EQ(entries.size(), 130u);
  EXPECT_TRUE(contains(entries, "LOOP - label"));
}

struct InsertCase {
  const char* entry;
  const char* line;
  size_t column;
  const char* inserted;
};

TEST(CodeCompletion, AddsCallWhenMissingAndDropsTheKind) {
  // Column 1 clips the start to column 1, and "HC" holds no CALL, so the prefix is added. At
  // column 16 of "if x then call cl", columns 11 to 14 read "call", so no prefix is added. At
  // column 6 of "x=1::CL", columns 1 to 4 read "x=1:", so "CALL " is added.
  const InsertCase cases[] = {
      {"HCHAR( - call", "HC", 1, "CALL HCHAR("},
      {"HCHAR( - call", "    CALL HC", 10, "HCHAR("},
      {"CLEAR - call", "CALL CL", 6, "CLEAR"},
      {"CLEAR - call", "if x then call cl", 16, "CLEAR"},
      {"CLEAR - call", "x=1::CL", 6, "CALL CLEAR"},
      {"ABC - variable", "x=AB", 3, "ABC"},
      {"LOOP - label", "GOTO LO", 6, "LOOP"},
      {"PRINT", "pr", 1, "PRINT"},
      {"::", "x=1", 4, "::"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(uautocomplete::SynCompletion1CodeCompletion(c.entry, c.line, c.column), c.inserted)
        << c.entry << " in " << c.line;
  }
}

}  // namespace
