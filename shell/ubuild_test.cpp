/*
 * End-to-end tests of the ubuild pipeline, each in its own scratch folder. The BuildPipeline
 * fixture writes the SXB source, loads a project beside it and fills a BuildContext whose window
 * actions record into the fixture: every log line with its level, every summary, and the total of
 * the pauses. Tests then run a menu command and check the files on disk, the exact logged lines,
 * the counts in the log writer and the returned AutoScript. Some tests run the Ovra found in
 * binDir() and shell commands such as echo, sh, true and false.
 */
#include "shell/ubuild.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "chared/uticharset.h"
#include "common/fileutil.h"
#include "disk/diskfile.h"
#include "tests/process.h"
#include "shell/umessagesource.h"
#include "tests/scratch.h"
#include "translator/usxb2xb.h"

namespace fs = std::filesystem;
using namespace ubuild;

// Scratch folder helpers (path, write, dir_, binDir) come from ScratchTest; SetUp and TearDown
// must each call the base version so the folder exists for the whole test.
class BuildPipeline : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    // The translator's library path is set through a free function, not the context, so TearDown
    // sets it back to empty and a later test does not read from this test's folder.
    usxb2xb::setStdLibPath(path("StdLib.xblib"));
    uTICharset::INITCSET();
    // Set above every level the tests look for, which range from -1 to 3.
    log_.setVerbosity(5);
  }
  void TearDown() override {
    usxb2xb::setStdLibPath("");
    ScratchTest::TearDown();
  }

  // Writes game.sxb and names game.xbp beside it. The tests rely on the defaults this load gives:
  // game.xb, game, game-M and game.vxr beside the source, and lines numbered from 100 by 10.
  // trustOutsidePaths stays empty, so any output outside the folder is refused unless a test sets
  // it. assembler stays empty too.
  BuildContext context(const std::string& source) {
    EXPECT_TRUE(fileutil::writeFile(path("game.sxb"), source));
    BuildContext ctx;
    ctx.sxbFile = path("game.sxb");
    ctx.projectFile = path("game.xbp");
    ctx.project = uproject::loadProject(ctx.projectFile, ctx.sxbFile);
    ctx.project.Standard = false;
    ctx.programDir = dir_.string();
    ctx.log = &log_;
    ctx.summarize = [this](const BuildSummary& s) { summaries_.push_back(s); };
    // Pauses are only added up, so a test sees 2000 after one post-processing run and 0 when it
    // was skipped, without waiting.
    ctx.pause = [this](int ms) { paused_ += ms; };
    // Fixed time and date let the expanded post-processing command be compared as literal text.
    ctx.shortTime = [] { return std::string("12:34"); };
    ctx.shortDate = [] { return std::string("15.12.2026"); };
    // Without this answer runPostProcessing skips every command; tests that expect the command to
    // run depend on it.
    ctx.trustPostProcessing = [](const std::string&) { return true; };
    return ctx;
  }
  // Matches level and whole text exactly, so a trailing newline or a different level makes the
  // line count as not logged.
  bool logged(int32_t level, const std::string& text) const {
    for (const auto& [l, t] : lines_)
      if (l == level && t == text) return true;
    return false;
  }

  // Kept in arrival order, so a test can check which line came last.
  std::vector<std::pair<int32_t, std::string>> lines_;
  ulog::LogWriter log_{[this](int32_t level, const std::string& line) { lines_.emplace_back(level, line); }};
  // MenuBuildClick calls summarize once, so each build adds one entry; tests that build again
  // clear it or check the size first.
  std::vector<BuildSummary> summaries_;
  int paused_ = 0;
};

// The command keeps its outer blanks in the level-2 echo. It is trimmed before placeholders are
// expanded and shown at level 3. echo's output keeps its newline. Run and Compile are both Auto,
// and MenuBuildClick checks Load, then Run, then Compile, so it returns Run.
TEST_F(BuildPipeline, CleanBuildWritesEveryFileAndRunsPostProcessing) {
  BuildContext ctx = context("PRINT \"HELLO\"\nEND\n");
  ctx.project.Command = "  echo %sxb% %TIME% %DATE%  ";
  ctx.project.Active = true;
  ctx.integrationTarget = 1;
  ctx.project.IntRun.Auto = true;
  ctx.project.IntCompile.Auto = true;
  AutoScript script = MenuBuildClick(ctx);
  for (const char* file : {"game.xb", "game", "game-M", "game.vxr"}) EXPECT_TRUE(fileutil::fileExists(path(file))) << file;
  EXPECT_EQ(fileutil::readFile(path("game.xb")), "100 PRINT \"HELLO\"\n110 END\n");
  for (const std::string& line :
       {std::string("Build Process started."), std::string("Step 1: Convert Structured Extended Basic to Standard Extended Basic."),
        "Save " + path("game.sxb") + " and convert to " + path("game.xb") + ".",
        std::string("Step 2: Save Standard Extended Basic in TI internal format."), std::string("Errors:   0"),
        std::string("Warnings: 0"), std::string("Exectuting Post Processing command.")}) {
    EXPECT_TRUE(logged(-1, line)) << line;
  }
  EXPECT_TRUE(logged(2, "Start LineNr: 100, Increment: 10."));
  EXPECT_TRUE(logged(2, "Package File: <none>."));
  EXPECT_TRUE(logged(2, "   Token File: " + path("game") + "."));
  EXPECT_TRUE(logged(2, "   Merge File: " + path("game-M") + "."));
  EXPECT_TRUE(logged(2, "-> " + ctx.project.Command + " <"));
  EXPECT_TRUE(logged(3, "-> echo " + path("game.sxb") + " 12:34 15.12.2026 <"));
  EXPECT_TRUE(logged(2, "-> " + path("game.sxb") + " 12:34 15.12.2026\n"));
  EXPECT_EQ(paused_, 2000);
  ASSERT_EQ(summaries_.size(), 1u);
  // True because the build had no errors and integrationTarget is nonzero.
  EXPECT_TRUE(summaries_[0].showIntegrationPanel);
  EXPECT_EQ(summaries_[0].attention, "");
  EXPECT_EQ(script, AutoScript::Run) << "at most one script, Load before Run before Compile";
}

// putBuildOnDisk lists the PROGRAM file when BuildToken is set and the MERGE file when BuildMerge
// is set. The missing image is created with the default geometry.
TEST_F(BuildPipeline, BuildGoesOntoTheProjectsDiskImage) {
  BuildContext ctx = context("PRINT \"HELLO\"\nEND\n");
  ctx.project.FileDisk = path("emu.dsk");
  MenuBuildClick(ctx);
  const std::string image = "Disk image " + path("emu.dsk");
  EXPECT_TRUE(logged(-1, image + " created (double sided, single density, 40 tracks)."));
  EXPECT_TRUE(logged(-1, image + ": GAME (PROGRAM, 1 sectors)."));
  EXPECT_TRUE(logged(-1, image + ": GAME-M (DIS/VAR 163, 1 sectors)."));
  std::string why;
  auto disk = disk::loadImage(path("emu.dsk"), &why);
  ASSERT_TRUE(disk) << why;
  std::string program = fileutil::readFile(path("game")).value_or("");
  program.replace(16, 4, "GAME");  // the copy on the disk carries its TI name
  EXPECT_TRUE(disk->extract("GAME", &why).value_or(why) == program);

  // The next build replaces the older version; a file not written stays.
  lines_.clear();
  // With BuildToken off only the MERGE file is put. GAME from the first build is left on the
  // image, which still holds two files.
  ctx.project.BuildToken = false;
  MenuBuildClick(ctx);
  EXPECT_TRUE(logged(-1, image + ": GAME-M (DIS/VAR 163, 1 sectors), replacing the older version."));
  EXPECT_FALSE(logged(-1, image + ": GAME (PROGRAM, 1 sectors), replacing the older version."));
  EXPECT_EQ(disk::loadImage(path("emu.dsk"), &why)->files().size(), 2u);
}

// The project's assembly part: Ovra writes it after the XB build, the log
// names each file, and the TI files go onto the disk image with the program.
TEST_F(BuildPipeline, AssemblyIsAssembledAfterTheXbBuildAndGoesOnTheDisk) {
  // The default form is image, and the output is named after the source ("code" beside code.a99).
  // It goes onto the same image after the XB files.
  BuildContext ctx = context("PRINT \"HELLO\"\nEND\n");
  ctx.assembler = binDir() + "/ovra";
  ASSERT_TRUE(fileutil::writeFile(path("code.a99"), "START  LI R0,1\n       B *R11\n       END START\n"));
  ctx.project.FileAssembly = path("code.a99");
  ctx.project.FileDisk = path("emu.dsk");
  MenuBuildClick(ctx);
  EXPECT_TRUE(logged(-1, "Step 3: Assemble " + path("code.a99") + " with Ovra (image)."));
  EXPECT_TRUE(logged(-1, "Assembly: " + path("code") + " written (>A000, 6 BYTES)."));
  const std::string image = "Disk image " + path("emu.dsk");
  EXPECT_TRUE(logged(-1, image + ": GAME (PROGRAM, 1 sectors)."));
  EXPECT_TRUE(logged(-1, image + ": CODE (PROGRAM, 1 sectors)."));
  ASSERT_EQ(summaries_.size(), 1u);
  EXPECT_EQ(summaries_[0].errors, 0);

  // Without TI files of the XB build, the assembly makes the disk image.
  lines_.clear();
  fs::remove(path("emu.dsk"));
  // With no XB files, putBuildOnDisk returns before touching the image, so the assembly step's
  // putOnDisk is the one that creates it.
  ctx.project.BuildToken = ctx.project.BuildMerge = false;
  MenuBuildClick(ctx);
  EXPECT_TRUE(logged(-1, image + " created (" + disk::defaultGeometry().describe() + ")."));
  EXPECT_TRUE(logged(-1, image + ": CODE (PROGRAM, 1 sectors)."));

  // The raw forms stay off the disk.
  lines_.clear();
  // The cart form writes codeC.bin; formGoesOnDisk is false for it, so assembleProject logs the
  // level-2 line and stops.
  ctx.project.AssemblyForm = "cart";
  MenuBuildClick(ctx);
  EXPECT_TRUE(logged(-1, "Assembly: " + path("codeC.bin") + " written (>6000, 54 BYTES)."));
  EXPECT_TRUE(logged(2, "The cart form is not a TI file; it stays off the disk image."));
}

// Ovra's error line is logged at level 0 and counted as the build's one error, and no output file
// is left.
TEST_F(BuildPipeline, AssemblyErrorsFailTheBuild) {
  BuildContext ctx = context("PRINT 1\n");
  ctx.assembler = binDir() + "/ovra";
  ASSERT_TRUE(fileutil::writeFile(path("code.a99"), "       REF VSBW\n       BLWP @VSBW\n       END\n"));
  ctx.project.FileAssembly = path("code.a99");
  summaries_.clear();
  MenuBuildClick(ctx);
  EXPECT_TRUE(logged(0, "Error: " + path("code.a99") + ": Unresolved reference VSBW"));
  ASSERT_EQ(summaries_.size(), 1u);
  EXPECT_EQ(summaries_[0].errors, 1);
  EXPECT_FALSE(fileutil::fileExists(path("code")));

  // Ovra missing: one error, the build failed.
  lines_.clear();
  summaries_.clear();
  // A missing executable still yields exactly one counted error, since assemble adds one when a
  // failed run gave no error line of its own.
  ctx.assembler = path("no-such-ovra");
  ASSERT_TRUE(fileutil::writeFile(path("code.a99"), "       NOP\n       END\n"));
  MenuBuildClick(ctx);
  ASSERT_EQ(summaries_.size(), 1u);
  EXPECT_EQ(summaries_[0].errors, 1);

  // An output that would replace the project's program is refused before Ovra runs.
  lines_.clear();
  ctx.assembler = binDir() + "/ovra";
  // outputNames for game.a99 gives "game", which sameFile matches to FileXB. assembleProject then
  // logs the error and returns before Ovra runs.
  ASSERT_TRUE(fileutil::writeFile(path("game.a99"), "       NOP\n       END\n"));
  ctx.project.FileAssembly = path("game.a99");
  MenuBuildClick(ctx);
  EXPECT_TRUE(logged(0, "Error: The assembly output " + path("game") + " would replace a file of the project; rename " +
                            path("game.a99") + "."));
}

// An image of two parts takes two files, the second named with the last
// character raised by one; that name is checked before Ovra runs, like the first.
TEST_F(BuildPipeline, EveryFileOfAnImageIsCheckedBeforeOvraRuns) {
  // Two AORG blocks make the image form write two files: code, then codf, the last character
  // raised by one.
  const std::string twoParts = "       AORG >A000\nSTART  LI R0,1\n       B *R11\n"
                               "       AORG >B000\n       DATA 1\n       END START\n";
  fs::create_directories(dir_ / "prj");
  fs::create_directories(dir_ / "elsewhere");
  const std::string victim = write("elsewhere/victim", "mine");
  const std::string sxb = write("prj/game.sxb", "PRINT 1\n");
  // Each case starts with an empty log and a project in prj/, so outsideProject measures against
  // prj. MenuBuildClick resets the log counts, so log_.errors() reflects only the latest build.
  auto project = [&] {
    lines_.clear();
    BuildContext ctx = context("PRINT 1\n");
    ctx.sxbFile = sxb;
    ctx.projectFile = path("prj/game.xbp");
    ctx.project = uproject::loadProject(ctx.projectFile, sxb);
    ctx.project.Standard = false;
    ctx.assembler = binDir() + "/ovra";
    ctx.project.FileAssembly = write("prj/code.a99", twoParts);
    return ctx;
  };

  // Both files are written when nothing stands in the way.
  BuildContext ctx = project();
  MenuBuildClick(ctx);
  EXPECT_EQ(log_.errors(), 0);
  EXPECT_TRUE(logged(-1, "Assembly: " + path("prj/codf") + " written (>B000, 2 BYTES)."));
  // Kept to show later that a refused build did not overwrite codf with the image's second part.
  const std::string secondImage = fileutil::readFile(path("prj/codf")).value_or("");
  fs::remove(path("prj/code"));
  fs::remove(path("prj/codf"));

  // The second name is a link out of the folder.
  fs::create_symlink("../elsewhere/victim", dir_ / "prj" / "codf");
  ctx = project();
  MenuBuildClick(ctx);
  EXPECT_TRUE(logged(0, "Error: The project names an output outside its folder: " + path("prj/codf")));
  EXPECT_EQ(fileutil::readFile(victim), "mine");
  EXPECT_FALSE(fs::exists(path("prj/code")));
  fs::remove(path("prj/codf"));

  // The second name is the project's MERGE file.
  ctx = project();
  // The check passes, because codf is inside, and tokenizing writes the MERGE file there.
  // assembleProject then finds codf among the project's files and stops before Ovra runs.
  ctx.project.FileMerge = path("prj/codf");
  MenuBuildClick(ctx);
  EXPECT_TRUE(logged(0, "Error: The assembly output " + path("prj/codf") +
                            " would replace a file of the project; rename " + path("prj/code.a99") + "."));
  EXPECT_FALSE(fs::exists(path("prj/code")));
  EXPECT_NE(fileutil::readFile(path("prj/codf")).value_or(""), secondImage) << "still the MERGE file";

  // Ovra takes a backslash as a folder separator: the check takes it so too.
  write("elsewhere/code.a99", twoParts);
  ctx = project();
  // The backslashes are taken as folder separators, so the first output lies outside prj.
  // furtherAssemblyOutputs then adds nothing, and the error names only code.
  ctx.project.FileAssembly = path("prj") + "/..\\elsewhere\\code.a99";
  MenuBuildClick(ctx);
  EXPECT_TRUE(logged(0, "Error: The project names an output outside its folder: " + path("prj") + "/../elsewhere/code"));
  EXPECT_FALSE(fs::exists(path("elsewhere/code")));
  EXPECT_FALSE(fs::exists(path("elsewhere/codf")));
}

TEST_F(BuildPipeline, DiskImageProblemsCountAsErrorsAndNothingGoesOnAfterErrors) {
  // The translation fails, so putBuildOnDisk is never reached and no image is made.
  BuildContext ctx = context("PRINT 1\n500\n300 PRINT 2\n");
  ctx.project.FileDisk = path("emu.dsk");
  MenuBuildClick(ctx);
  EXPECT_FALSE(fileutil::fileExists(path("emu.dsk"))) << "a build with errors does not go onto the disk";

  // The disk code's reason is logged as one counted error. Post-processing needs zero errors, so
  // it does not run even though the command is active.
  ASSERT_TRUE(fileutil::writeFile(path("bad.dsk"), std::string(1000, '\0')));
  ctx = context("PRINT 1\n");
  ctx.project.FileDisk = path("bad.dsk");
  ctx.project.Command = "echo never";
  ctx.project.Active = true;
  summaries_.clear();
  MenuBuildClick(ctx);
  EXPECT_TRUE(logged(0, "Error: Disk image " + path("bad.dsk") +
                            ": bad geometry: 1000 bytes are no whole number of 256-byte sectors of a TI disk."));
  ASSERT_EQ(summaries_.size(), 1u);
  EXPECT_EQ(summaries_[0].errors, 1);
  EXPECT_FALSE(logged(-1, "Exectuting Post Processing command."));
}

// Pre-written files stand for the last good build. Because the translation has errors, the
// tokenizer never overwrites them.
TEST_F(BuildPipeline, TranslationErrorsStopBeforeTheTokenizerAndEndTheBuildFailed) {
  // The TI files of the last good build.
  for (const char* file : {"game", "game-M", "game.vxr"}) ASSERT_TRUE(fileutil::writeFile(path(file), "old"));
  BuildContext ctx = context("PRINT 1\n500\n300 PRINT 2\n");
  ctx.project.Command = "echo never";
  ctx.project.Active = true;
  ctx.integrationTarget = 1;
  ctx.project.IntLoad.Auto = true;
  // IntLoad.Auto is set, but any error makes MenuBuildClick return None before the Auto flags are
  // read.
  EXPECT_EQ(MenuBuildClick(ctx), AutoScript::None);
  for (const char* file : {"game", "game-M", "game.vxr"})
    EXPECT_EQ(fileutil::readFile(path(file)), "old") << file;
  EXPECT_FALSE(logged(-1, "Step 2: Save Standard Extended Basic in TI internal format."));
  ASSERT_EQ(summaries_.size(), 1u);
  EXPECT_EQ(summaries_[0].errors, 1);
  // "Build failed" goes through showUncounted, so it is logged without adding to the count.
  EXPECT_EQ(log_.errors(), 1) << "the closing line is no error of its own";
  EXPECT_EQ(summaries_[0].attention, "Errors: 1,  Warnings: 0.");
  EXPECT_FALSE(summaries_[0].showIntegrationPanel);
  EXPECT_FALSE(logged(-1, "Exectuting Post Processing command."));
  EXPECT_EQ(paused_, 0);
  ASSERT_FALSE(lines_.empty());
  EXPECT_EQ(lines_.back(), std::make_pair(0, std::string("Build failed: 1 error.")));
}

// The build's fate follows the log writer's error count, not the level of the line. Step 2 is
// skipped, so no PROGRAM file appears.
TEST_F(BuildPipeline, ErrorMessagesAtWarningLevelFailTheBuild) {
  // The nesting message is logged at the warning level; the build fails all
  // the same and the count says so.
  BuildContext ctx = context("PRINT 1\nUNTIL X\n");
  MenuBuildClick(ctx);
  ASSERT_EQ(summaries_.size(), 1u);
  EXPECT_TRUE(logged(1, "ERROR: REPEAT/WHILE nesting error."));
  EXPECT_EQ(summaries_[0].errors, 2);
  EXPECT_EQ(summaries_[0].warnings, 0);
  EXPECT_FALSE(fileutil::fileExists(path("game")));
  EXPECT_TRUE(logged(0, "Build failed: 2 errors."));
}

TEST_F(BuildPipeline, WarningsAloneStillRunPostProcessing) {
  // With BuildCheck off, checkTranslation is not called. A warning sets attention, but only errors
  // stop post-processing.
  BuildContext ctx = context("X=1;\n");
  // The TI refuses X=1; when the line runs; without the check the
  // translator's warning is the build's only message.
  ctx.project.BuildCheck = false;
  ctx.project.Command = "true";
  ctx.project.Active = true;
  MenuBuildClick(ctx);
  ASSERT_EQ(summaries_.size(), 1u);
  EXPECT_EQ(summaries_[0].attention, "Errors: 0,  Warnings: 1.");
  EXPECT_TRUE(logged(-1, "Exectuting Post Processing command."));
}

// With both build flags off, tokenizeStep passes empty names, which log the omitted lines and
// write no PROGRAM file. A missing library is only a level-1 warning. The all-blank command trims
// to empty, so post-processing is skipped even though Active is set.
TEST_F(BuildPipeline, OmittedFilesMissingLibraryAndBlankCommand) {
  BuildContext ctx = context("PRINT\n");
  ctx.project.BuildToken = false;
  ctx.project.BuildMerge = false;
  ctx.project.User = path("mine.xblib");
  ctx.project.Command = "   ";
  ctx.project.Active = true;
  MenuBuildClick(ctx);
  EXPECT_TRUE(logged(2, "   Token File ommitted."));
  EXPECT_TRUE(logged(2, "   Merge File ommitted."));
  EXPECT_TRUE(logged(1, "Warning: Library File: " + path("mine.xblib") + " does not exist."));
  EXPECT_FALSE(fileutil::fileExists(path("game")));
  EXPECT_FALSE(logged(-1, "Exectuting Post Processing command."));
}

TEST_F(BuildPipeline, PackageComesFromTheProgramsLibFolder) {
  fs::create_directories(dir_ / "lib");
  ASSERT_TRUE(fileutil::writeFile(path("lib/Fast.xbpkg"), "CALL CLS -> CALL CLEAR\n"));
  BuildContext ctx = context("CALL CLS\n");
  // packageFile skips ".", and findNoCase matches "LIB" to the real "lib" folder, so the logged
  // path is the one on disk.
  ctx.project.Package = "./LIB/Fast.xbpkg";
  MenuSXBtoXBClick(ctx);
  EXPECT_TRUE(logged(2, "Package File: " + path("lib/Fast.xbpkg") + "."));
  EXPECT_EQ(fileutil::readFile(path("game.xb")), "100 CALL CLEAR\n");
}

TEST_F(BuildPipeline, NumberFieldThatIsNoNumberEndsBeforeSaving) {
  BuildContext ctx = context("PRINT\n");
  bool saved = false;
  ctx.saveFile = [&] { saved = true; };
  // All four number fields are parsed before call(ctx.saveFile), so the throw from fieldToInt
  // leaves the source unsaved and no XB file written.
  ctx.project.LineInc = "";
  EXPECT_THROW(MenuSXBtoXBClick(ctx), ConversionError);
  EXPECT_FALSE(saved);
  EXPECT_FALSE(fileutil::fileExists(path("game.xb")));
}

TEST_F(BuildPipeline, FailingPostProcessingCommandIsReported) {
  BuildContext ctx = context("PRINT\n");
  // The exception leaves MenuBuildClick before ctx.pause is reached, so paused_ stays 0.
  ctx.project.Command = "/no/such/tool %XB%";
  ctx.project.Active = true;
  EXPECT_THROW(MenuBuildClick(ctx), std::runtime_error);
  EXPECT_EQ(paused_, 0);
}

TEST_F(BuildPipeline, CheckErrorsStopTheBuildAndNameTheSourceLine) {
  BuildContext ctx = context("// draw\nCALL CLEAR\nCALL HCHAR(1,2)\nEND\n");
  MenuBuildClick(ctx);
  EXPECT_FALSE(fileutil::fileExists(path("game"))) << "no program file from a build with errors";
  const std::string message =
      "ERROR: SYNTAX ERROR in line 110 (SXB line 3): CALL HCHAR(1,2) (HCHAR takes 3 or 4 arguments: row, "
      "column, character [, count]; when the line runs)";
  EXPECT_TRUE(logged(0, message));
  EXPECT_EQ(umessagesource::sourceLineOf(message), 3) << "log, F8 and gutter find the source line";
  EXPECT_EQ(log_.errors(), 1);

  // A program that relies on a quirk: the project turns the check off.
  lines_.clear();
  BuildContext off = context("CALL HCHAR(1,2)\nEND\n");
  // With the check off the faulty call reaches the tokenizer, and the PROGRAM file is written
  // without errors.
  off.project.BuildCheck = false;
  MenuBuildClick(off);
  EXPECT_TRUE(fileutil::fileExists(path("game")));
  EXPECT_EQ(log_.errors(), 0);
}

TEST_F(BuildPipeline, CheckWarningsLetTheBuildGoOn) {
  // A check warning adds to the warning count only, and the tokenizer still runs.
  BuildContext ctx = context("CALL NOSUCH\nEND\n");
  MenuBuildClick(ctx);
  EXPECT_TRUE(fileutil::fileExists(path("game")));
  EXPECT_EQ(log_.errors(), 0);
  EXPECT_EQ(log_.warnings(), 1);
}

TEST_F(BuildPipeline, PostProcessingCommandThatFailsIsAnError) {
  // Each case expects one counted error. A nonzero exit status is reported with its number, and a
  // negative exitCode (the kill case) gets the signal line. The sh cases need the quoted text to
  // stay one argument.
  const struct {
    const char* command;
    std::string error;
  } cases[] = {
      {"false", "Error: Post Processing command failed with exit status 1."},
      {"sh -c \"exit 3\"", "Error: Post Processing command failed with exit status 3."},
      {"sh -c \"kill -9 $$\"", "Error: Post Processing command ended by a signal."},
  };
  for (const auto& c : cases) {
    lines_.clear();
    BuildContext ctx = context("PRINT\n");
    ctx.project.Command = c.command;
    ctx.project.Active = true;
    MenuBuildClick(ctx);
    EXPECT_TRUE(logged(0, c.error)) << c.command;
    EXPECT_EQ(log_.errors(), 1) << c.command;
  }
  lines_.clear();
  BuildContext ctx = context("PRINT\n");
  ctx.project.Command = "true";
  ctx.project.Active = true;
  MenuBuildClick(ctx);
  EXPECT_EQ(log_.errors(), 0);
}

// A project file that names outputs outside its folder: no step writes any
// file unless the user trusts the project, who is asked about exactly those.
TEST_F(BuildPipeline, OutputsOutsideTheProjectFolderAreWrittenOnlyWhenTrusted) {
  fs::create_directories(dir_ / "prj");
  fs::create_directories(dir_ / "elsewhere");
  // The link makes a path under prj lead into elsewhere, so outsideProject must follow links, not
  // only compare the text of the path.
  fs::create_symlink("../elsewhere", dir_ / "prj" / "away");
  const std::string victim = write("victim.txt", "mine");
  const std::string victim2 = write("elsewhere/victim2", "mine too");
  const std::string source = write("prj/game.sxb", "PRINT 1\n");
  const std::string projectFile = path("prj/game.xbp");
  const std::string outsideDisk = path("elsewhere/emu.dsk");
  for (bool trusted : {false, true}) {
    lines_.clear();
    BuildContext ctx = context("PRINT 1\n");
    ctx.sxbFile = source;
    ctx.projectFile = projectFile;
    ctx.project = uproject::loadProject(projectFile, source);
    ctx.project.Standard = false;
    ctx.project.FileXBtxt = path("prj/../victim.txt");
    ctx.project.FileVXRef = path("prj/away/victim2");
    ctx.project.FileDisk = outsideDisk;
    std::vector<std::string> asked;
    ctx.trustOutsidePaths = [&](const std::vector<std::string>& paths) {
      asked = paths;
      return trusted;
    };
    ctx.trustHint = "say so";
    MenuBuildClick(ctx);
    // The question lists only the outside paths, in projectOutputs order: XB text,
    // cross-reference, disk image. The PROGRAM and MERGE files stay in prj and are not asked
    // about.
    EXPECT_EQ(asked, (std::vector<std::string>{ctx.project.FileXBtxt, ctx.project.FileVXRef, outsideDisk}));
    if (!trusted) {
      for (const std::string& p : asked)
        EXPECT_TRUE(logged(0, "Error: The project names an output outside its folder: " + p)) << p;
      EXPECT_TRUE(logged(0, "Nothing is written; say so."));
      // Three counted error lines; the "Nothing is written" line is uncounted.
      EXPECT_EQ(log_.errors(), 3);
      EXPECT_EQ(fileutil::readFile(victim), "mine");
      EXPECT_EQ(fileutil::readFile(victim2), "mine too");
      for (const char* inside : {"prj/game", "prj/game-M", "elsewhere/emu.dsk"})
        EXPECT_FALSE(fs::exists(path(inside))) << inside;
    } else {
      EXPECT_EQ(log_.errors(), 0);
      EXPECT_EQ(fileutil::readFile(victim), "100 PRINT 1\n");
      EXPECT_TRUE(fs::exists(path("prj/game")));
      EXPECT_TRUE(fs::exists(outsideDisk));
    }
  }
  // The single steps check what they write; with no answer at all nothing
  // outside is written.
  lines_.clear();
  // Without a trust answer, each single step refuses its own outside output. SXBtoXB and TIdBit
  // each refuse the XB text, and Tokenize refuses the PROGRAM file, giving three errors. No
  // MenuBuildClick resets the counts between them.
  BuildContext ctx = context("PRINT 1\n");
  ctx.sxbFile = source;
  ctx.projectFile = projectFile;
  ctx.project = uproject::loadProject(projectFile, source);
  ctx.project.FileXBtxt = path("victim.txt");
  ctx.project.FileXB = path("elsewhere/prog");
  ASSERT_TRUE(fileutil::writeFile(victim, "mine"));
  MenuSXBtoXBClick(ctx);
  MenuTIdBitClick(ctx);
  MenuTokenizeClick(ctx);
  EXPECT_EQ(fileutil::readFile(victim), "mine");
  EXPECT_FALSE(fs::exists(path("elsewhere/prog")));
  EXPECT_TRUE(logged(0, "Error: The project names an output outside its folder: " + path("elsewhere/prog")));
  EXPECT_EQ(log_.errors(), 3);
}

// The assembly writes beside its source: a source outside the project's
// folder is asked about with the build's other outputs, before the first
// file is written, and a refusal leaves every file unwritten.
TEST_F(BuildPipeline, AssemblyOutputOutsideTheFolderIsAskedAboutBeforeAnythingIsWritten) {
  fs::create_directories(dir_ / "prj");
  fs::create_directories(dir_ / "elsewhere");
  const std::string source = write("prj/game.sxb", "PRINT 1\n");
  write("elsewhere/code.a99", "START  LI R0,1\n       B *R11\n       END START\n");
  BuildContext ctx = context("PRINT 1\n");
  ctx.sxbFile = source;
  ctx.projectFile = path("prj/game.xbp");
  ctx.project = uproject::loadProject(ctx.projectFile, source);
  ctx.project.Standard = false;
  ctx.project.FileAssembly = path("elsewhere/code.a99");
  ctx.assembler = binDir() + "/ovra";
  std::vector<std::vector<std::string>> asked;
  ctx.trustOutsidePaths = [&](const std::vector<std::string>& paths) {
    asked.push_back(paths);
    return false;
  };
  MenuBuildClick(ctx);
  // The assembly's first output is asked about once, with the build's other outputs, in
  // translateStep; the refusal ends the build before anything is written.
  EXPECT_EQ(asked, (std::vector<std::vector<std::string>>{{path("elsewhere/code")}}));
  EXPECT_TRUE(logged(0, "Error: The project names an output outside its folder: " + path("elsewhere/code")));
  for (const char* unwritten : {"prj/game.xb", "prj/game", "prj/game-M", "elsewhere/code"})
    EXPECT_FALSE(fs::exists(path(unwritten))) << unwritten;
}
