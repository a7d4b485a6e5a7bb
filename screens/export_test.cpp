/*
 * Checks the exported SXB by running it, not by its text. Each form, as a GOSUB routine and as a
 * SUB, goes through ToolChainTest::build into a listing. That listing is run on ModelTi, and the
 * drawn screen is compared with windowCells of the same window. Further tests cover the HCHAR call
 * count, the extra statements of exportProgram, the warnings, and the names the export refuses.
 */
#include "screens/export.h"

#include <gtest/gtest.h>

#include "chared/uticharset.h"
#include "screens/export_test_support.h"

namespace screens::test {
namespace {

// Gives the tests build and callerOf: translate, tokenize and list an SXB program.
class ScreenExport : public ToolChainTest {};

// Matches a substring of any warning, so a case can name just the part it checks.
bool hasWarning(const Export& e, const std::string& part) {
  for (const std::string& w : e.warnings)
    if (w.find(part) != std::string::npos) return true;
  return false;
}

// Every form, as GOSUB routine and as SUB, translated, tokenized, listed and
// run on the model gives back the screen it was made from; the size shown
// for the routine is what the tokenizer makes of the translated routine.
TEST_F(ScreenExport, EveryFormDrawsTheScreenExactly) {
  struct Fixture {
    Screen screen;
    int row, col;
  };
  // The blank screen has no runs at all, and the two map windows start away from the map's top
  // left.
  const Fixture fixtures[] = {{titleScreen(), 1, 1}, {grassScreen(), 1, 1}, {Screen::blank("EMPTY"), 1, 1},
                              {mapScreen(), 12, 30}, {mapScreen(), 30, 60}};
  for (const Fixture& f : fixtures)
    for (ExportForm form : {ExportForm::HChar, ExportForm::Data, ExportForm::Display})
      for (RoutineKind kind : {RoutineKind::Gosub, RoutineKind::Sub}) {
        SCOPED_TRACE(f.screen.name + " " + formName(form) + (kind == RoutineKind::Sub ? " SUB" : " GOSUB"));
        ExportOptions options;
        options.form = form;
        options.kind = kind;
        options.row = f.row;
        options.col = f.col;
        const Export e = exportScreen(f.screen, options);
        ASSERT_TRUE(e.ok()) << e.error;
        const std::string name = defaultRoutineName(f.screen.name);
        // Runs the routine from a two-line main program, so the GOSUB routine's RETURN and the SUB
        // are both exercised.
        const ToolRun run = build(callerOf(e, kind, name));
        ASSERT_TRUE(run.errors.empty()) << run.errors.front() << "\n" << e.sxb;
        ModelTi ti;
        ASSERT_NO_THROW(ti.run(run.listing)) << run.listing;
        EXPECT_EQ(ti.screen, windowCells(f.screen, f.row, f.col)) << run.listing;

        // The routine is built alone to compare its tokenizer size with tokenSize, which
        // numberRoutine computed.
        const ToolRun alone = build(e.sxb);
        ASSERT_TRUE(alone.errors.empty()) << alone.errors.front();
        EXPECT_EQ(e.tokenSize, alone.size);
      }
}

TEST_F(ScreenExport, TheHcharFormUsesTheFewestCallsAndEachFormHasItsSize) {
  const Screen s = grassScreen();
  ExportOptions options;
  const Export hchar = exportScreen(s, options);
  // Either the grass in two runs around HELLO's four (H, E, LL, O), or a fill,
  // the blank cell and the four: six calls both ways, and no fewer exist.
  size_t calls = 0;
  // "CHAR(" matches both HCHAR and VCHAR calls. No CALL CHAR is written, since withChars stays
  // false.
  for (size_t at = hchar.sxb.find("CHAR("); at != std::string::npos; at = hchar.sxb.find("CHAR(", at + 1)) ++calls;
  EXPECT_EQ(calls, 6u) << hchar.sxb;
  options.form = ExportForm::Data;
  const Export data = exportScreen(s, options);
  EXPECT_GT(hchar.tokenSize, 0);
  EXPECT_GT(data.tokenSize, 0);
  // The DATA form's loop and DATA lines must give it a size different from the HCHAR form's.
  EXPECT_NE(hchar.tokenSize, data.tokenSize);
}

TEST_F(ScreenExport, ProgramSetsColoursAndCharactersAndWaitsForAKey) {
  // Resets the character set before and after, so the patterns set here reach no other test.
  uTICharset::INITCSET();
  uTICharset::setPattern(0, 128, "FF818181818181FF");
  uTICharset::setPattern(0, 129, "18");
  // Has a pattern but lies outside what CALL CHAR defines, so it is expected only as a warning,
  // never in ti.patterns.
  uTICharset::setPattern(0, 150, "FFFF");  // beyond what CALL CHAR reaches
  const Screen s = titleScreen();
  for (ExportForm form : {ExportForm::HChar, ExportForm::Data, ExportForm::Display}) {
    ExportOptions options;
    options.form = form;
    options.withChars = true;
    const Export e = exportProgram(s, options);
    ASSERT_TRUE(e.ok()) << e.error;
    const ToolRun run = build(e.sxb);
    ASSERT_TRUE(run.errors.empty()) << run.errors.front() << "\n" << e.sxb;
    ModelTi ti;
    ASSERT_NO_THROW(ti.run(run.listing)) << run.listing;
    EXPECT_EQ(ti.screen, windowCells(s, 1, 1));
    EXPECT_EQ(ti.screenColor, 2);
    // Only colour set 13, codes 128-135 from colors[12], is expected.
    EXPECT_EQ(ti.colors, (std::map<int, ColorPair>{{13, {16, 5}}}));  // set 1 keeps start-up colours
    // The model stores 129's two-digit pattern padded to 16 digits.
    EXPECT_EQ(ti.patterns, (std::map<int, std::string>{{128, "FF818181818181FF"}, {129, "1800000000000000"}}));
    EXPECT_TRUE(hasWarning(e, "Codes 150 have patterns"));
    EXPECT_NE(e.sxb.find("CALL KEY"), std::string::npos);
  }
  uTICharset::INITCSET();
}

TEST(ScreenExportWarnings, EachFormSaysWhatXbCannotShow) {
  Screen s = Screen::blank("W");
  // Code 150 can be drawn but not coloured, code 200 lies outside CALL CHAR's reach, and the cell
  // in column 0 lies where DISPLAY AT cannot draw.
  s.set(5, 5, 150);
  s.set(6, 6, 200);
  s.set(7, 0, 65);
  struct Case {
    ExportForm form;
    const char* says;
    bool expected;
  };
  const Case cases[] = {
      {ExportForm::HChar, "XB cannot colour codes 144-159", true},
      {ExportForm::HChar, "Codes 200 are legal in CALL HCHAR", true},
      {ExportForm::HChar, "columns 1-2 and 31-32", false},
      {ExportForm::Data, "Codes 200 are legal in CALL HCHAR", true},
      {ExportForm::Display, "DISPLAY AT cannot show codes 200", true},
      {ExportForm::Display, "1 cells in columns 1-2 and 31-32 are drawn with CALL HCHAR", true},
      {ExportForm::Display, "XB cannot colour codes 144-159", true},
  };
  for (const Case& c : cases) {
    ExportOptions options;
    options.form = c.form;
    EXPECT_EQ(hasWarning(exportScreen(s, options), c.says), c.expected) << formName(c.form) << ": " << c.says;
  }
}

TEST(ScreenExportNames, NamesXbOrTheRoutineUseAreRefused) {
  const Screen s = Screen::blank("T");
  struct Case {
    std::string name;
    RoutineKind kind;
    bool ok;
  };
  // Refused: a word the routine uses, an XB keyword, a leading digit, a blank, a routine variable,
  // and 16 letters for a SUB; the same 16 letters pass as a GOSUB label.
  const Case cases[] = {{"TITLE", RoutineKind::Gosub, true},       {"CLEAR", RoutineKind::Gosub, false},
                        {"PRINT", RoutineKind::Sub, false},        {"1ST", RoutineKind::Gosub, false},
                        {"MY SCREEN", RoutineKind::Gosub, false},  {"SCR_R", RoutineKind::Gosub, false},
                        {"ABCDEFGHIJKLMNOP", RoutineKind::Sub, false}, {"ABCDEFGHIJKLMNOP", RoutineKind::Gosub, true}};
  for (const Case& c : cases) {
    ExportOptions options;
    options.name = c.name;
    options.kind = c.kind;
    EXPECT_EQ(exportScreen(s, options).ok(), c.ok) << c.name;
  }
  EXPECT_EQ(defaultRoutineName("level-1"), "LEVEL_1");
  EXPECT_EQ(defaultRoutineName("2nd"), "DRAW2ND");
  EXPECT_EQ(defaultRoutineName("clear"), "DRAWCLEAR");
  ExportOptions outside;
  outside.row = 25;
  // Row 25 puts the window's top-left cell outside the blank screen, so the export fails.
  EXPECT_FALSE(exportScreen(s, outside).ok());
}

}  // namespace
}  // namespace screens::test
