// velmora-cli screen export: routines and programs from a screens file, and
// the refusals a user meets.
#include <gtest/gtest.h>

#include "common/strutil.h"
#include "tests/process.h"
#include "tests/scratch.h"

namespace {

// The fixture writes game.scr and an empty game.cset into the scratch folder before each test.
class CliScreen : public ScratchTest {
 protected:
  // A screens file with a title screen (a frame row and a word) and a 40 x 30
  // map whose window at 7,9 starts with an "X".
  void SetUp() override {
    // The base SetUp runs first, so the scratch folder exists before any write.
    ScratchTest::SetUp();
    // The colors line holds 16 foreground/background pairs; index 12 (zero-based) gets 16 5 and
    // the rest 2 1, which --program shows as CALL COLOR(13,16,5).
    std::string text = "# Velmora screens 1\ncolors";
    for (int k = 0; k < 16; ++k) text += k == 12 ? " 16 5" : " 2 1";
    // The screen-color value 2 shows up as CALL SCREEN(2) in the --program output.
    text += "\nscreen-color 2\nscreen TITLE 32 24\n";
    for (int r = 0; r < 24; ++r) {
      std::string row;
      // Each cell is two hex digits. Row 0 is all 80 (128), giving HCHAR(1,1,128,32) in one-based
      // rows and columns. In row 5, columns 10 to 13 take characters 0,2,4,6 of the string in
      // turn, so column 10 becomes HCHAR(6,11,72).
      for (int c = 0; c < 32; ++c) row += r == 0 ? "80" : (r == 5 && c >= 10 && c < 14) ? std::string("48494749").substr((c - 10) * 2, 2) : "20";
      text += row + "\n";
    }
    text += "screen map 40 30\n";
    for (int r = 0; r < 30; ++r) {
      std::string row;
      // Only zero-based row 6, column 8 holds 58 (88), so a window at one-based 7,9 begins with
      // that cell: HCHAR(1,1,88).
      for (int c = 0; c < 40; ++c) row += r == 6 && c == 8 ? "58" : "20";
      text += row + "\n";
    }
    write("game.scr", text);
    // An empty character-set file is enough for --charset to open.
    write("game.cset", "");
  }
};

TEST_F(CliScreen, FormsRoutinesAndWindows) {
  struct Case {
    std::vector<std::string> extra;
    std::vector<std::string> contains;
  };
  // Each case adds options to "screen export game.scr TITLE" and lists fragments its standard
  // output must contain; the first case uses the default form.
  const Case cases[] = {
      {{}, {"TITLE:\n", "CALL CLEAR :: CALL HCHAR(1,1,128,32) :: CALL HCHAR(6,11,72)", "RETURN\n"}},
      {{"--form", "data"}, {"RESTORE TITLE_DATA", "TITLE_DATA:\n  DATA 1,1,128,32,6,11,72,1"}},
      {{"--form", "display"}, {"DISPLAY AT(1,1):RPT$(CHR$(128),28)", "DISPLAY AT(6,9):\"HIGI\""}},
      {{"--sub", "drawit"}, {"SUB DRAWIT\n", "SUBEND\n"}},
      {{"--program"}, {"GOSUB TITLE\n", "CALL SCREEN(2) :: CALL COLOR(13,16,5)", "CALL KEY("}},
  };
  for (const Case& c : cases) {
    // Without -o the routine is printed, and the tokenizing summary goes to standard error.
    std::vector<std::string> args{"screen", "export", path("game.scr"), "TITLE"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const ProcessResult r = runProgram("velmora-cli", args);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string& part : c.contains) EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
    EXPECT_NE(r.err.find("bytes tokenized"), std::string::npos);
  }
  // --window 7,9 cuts from the 40 x 30 map the part starting at row 7, column 9, and -o writes it
  // to a file.
  const ProcessResult map =
      runProgram("velmora-cli", {"screen", "export", path("game.scr"), "map", "--window", "7,9", "-o", path("map.sxb")});
  ASSERT_EQ(map.status, 0) << map.err;
  const std::string routine = fileutil::readFile(path("map.sxb")).value_or("");
  EXPECT_NE(routine.find("from row 7, column 9"), std::string::npos) << routine;
  EXPECT_NE(routine.find("CALL CLEAR :: CALL HCHAR(1,1,88)\n"), std::string::npos) << routine;
}

// The whole program of --program builds without errors with the tool chain.
TEST_F(CliScreen, ProgramBuildsWithoutErrors) {
  ASSERT_EQ(runProgram("velmora-cli", {"screen", "export", path("game.scr"), "TITLE", "--program", "--form", "data",
                                       "--charset", path("game.cset"), "-o", path("show.sxb")})
                .status,
            0);
  const ProcessResult build = runProgram("velmora-cli", {"build", path("show.sxb")});
  EXPECT_EQ(build.status, 0) << build.err << build.out;
  // Both streams are searched, so the check does not depend on which one the summary is printed
  // to.
  EXPECT_NE((build.out + build.err).find("Errors:   0\n"), std::string::npos) << build.out << build.err;
}

TEST_F(CliScreen, Refusals) {
  write("bad.scr", "# Velmora screens 1\nscreen T 2 1\n202020\n");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{path("game.scr"), "NONE"}, "has no screen named NONE"},
      {{path("bad.scr"), "T"}, "bad.scr, line 3: "},
      {{path("missing.scr"), "T"}, "cannot be opened"},
      {{path("game.scr"), "TITLE", "--form", "basic"}, "--form is hchar, data or display"},
      {{path("game.scr"), "TITLE", "--window", "0,1"}, "--window needs ROW,COL"},
      {{path("game.scr"), "TITLE", "--window", "25,1"}, "lies outside screen TITLE"},
      {{path("game.scr"), "TITLE", "--sub", "CLEAR"}, "is a word XB or the routine itself uses"},
      {{path("game.scr"), "TITLE", "--charset", path("none.cset")}, "cannot be opened"},
      {{path("game.scr"), "TITLE", "-o", path("game.scr")}, "would overwrite its input"},
      {{path("game.scr"), "TITLE", "-o", path("no/folder/x.sxb")}, "x.sxb: cannot be created"},
      {{path("game.scr")}, "needs NAME.scr and SCREEN"},
  };
  // Each case gives only what follows "screen export"; the common prefix is added here.
  for (const auto& c : cases) {
    std::vector<std::string> args{"screen", "export"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProcessResult r = runProgram("velmora-cli", args);
    // Every refusal exits with status 2.
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // rfind with position 0 is a starts-with test: game.scr still begins with its header after the
  // -o game.scr refusal.
  EXPECT_EQ(fileutil::readFile(path("game.scr")).value_or("").rfind("# Velmora screens 1", 0), 0u);
}

}  // namespace
