/*
 * Tests the importer on its own exports and on hand-written programs in other styles, checking the
 * screen it rebuilds and the notes it leaves.
 */
#include "screens/import.h"

#include <gtest/gtest.h>

#include "screens/export_test_support.h"

namespace screens::test {
namespace {

class ScreenImportTest : public ToolChainTest {};

// What an export writes, read back from the SXB text, from the translated
// and listed program and from the PROGRAM file, is the screen again.
TEST_F(ScreenImportTest, ImportOfTheExportGivesTheSameScreen) {
  // Every sample screen, in every export form and with colours, goes through three routes: the SXB
  // text, the listing of the built program that calls the routine, and the PROGRAM file at
  // prog.prg. Each route must give back the same screen.
  for (const Screen& original : {titleScreen(), grassScreen()})
    for (ExportForm form : {ExportForm::HChar, ExportForm::Data, ExportForm::Display}) {
      SCOPED_TRACE(original.name + " " + formName(form));
      ExportOptions options;
      options.form = form;
      options.withColors = true;
      const Export e = exportScreen(original, options);
      ASSERT_TRUE(e.ok()) << e.error;

      const ScreenImport fromSource = importScreenText(e.sxb, original.name);
      EXPECT_TRUE(fromSource.found());
      EXPECT_EQ(fromSource.screen, original);

      const ToolRun run = build(callerOf(e, RoutineKind::Gosub, defaultRoutineName(original.name)));
      ASSERT_TRUE(run.errors.empty()) << run.errors.front();
      EXPECT_EQ(importScreenText(run.listing, original.name).screen, original);
      const ScreenImport fromFile = importProgramFile(path("prog.prg"), original.name);
      EXPECT_EQ(fromFile.screen, original);
    }
}

TEST(ScreenImportText, CallsAndDataOfOtherProgramsAndWhatIsSkipped) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::tuple<int, int, int>> cells;  // row, col from 0, code
    const char* note;
  };
  // One DATA line of 32 codes, all 32 except 65 at column 3; its first four items cannot form a
  // row, column, code, count group because 32 is no row.
  std::string rows = "100 DATA ";
  for (int c = 0; c < 32; ++c) rows += std::to_string(c == 3 ? 65 : 32) + (c < 31 ? "," : "");
  const Case cases[] = {
      {"numbered calls", "10 CALL CLEAR :: CALL HCHAR(2,31,42,4)\n20 CALL VCHAR(24,1,43,2) ! remark\n",
       {{1, 30, 42}, {1, 31, 42}, {2, 0, 42}, {2, 1, 42}, {23, 0, 43}, {0, 1, 43}},
       nullptr},
      {"rows of codes", rows + "\n", {{0, 3, 65}}, nullptr},
      {"display with size", "DISPLAY AT(2,1)SIZE(3):\"AB\"&CHR$(128)\n", {{1, 2, 65}, {1, 3, 66}, {1, 4, 128}}, nullptr},
      {"variables are skipped", "CALL HCHAR(R,1,42)\nCALL HCHAR(1,1,42)\n", {{0, 0, 42}}, "not plain numbers"},
      {"outside the screen", "CALL HCHAR(25,1,42)\nCALL HCHAR(1,2,42)\n", {{0, 1, 42}}, "outside the screen"},
      {"nothing", "PRINT \"HELLO\"\n", {}, "No CALL HCHAR"},
  };
  for (const Case& c : cases) {
    const ScreenImport got = importScreenText(c.text, "I");
    Screen expected = Screen::blank("I");
    // The expected screen starts blank and sets only the listed cells, so any stray cell the
    // import paints fails the comparison.
    for (auto [r, col, code] : c.cells) expected.set(r, col, static_cast<uint8_t>(code));
    EXPECT_EQ(got.screen, expected) << c.what;
    // A case with no note passes at once; otherwise at least one note must contain the expected
    // phrase.
    bool noted = c.note == nullptr;
    for (const std::string& n : got.notes) noted = noted || n.find(c.note) != std::string::npos;
    EXPECT_TRUE(noted) << c.what;
  }
}

}  // namespace
}  // namespace screens::test
