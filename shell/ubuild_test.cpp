#include "shell/ubuild.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "chared/uticharset.h"
#include "common/fileutil.h"
#include "disk/diskfile.h"
#include "tests/scratch.h"
#include "translator/usxb2xb.h"

namespace fs = std::filesystem;
using namespace ubuild;

class BuildPipeline : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    usxb2xb::setStdLibPath(path("StdLib.xblib"));
    uTICharset::INITCSET();
    log_.setVerbosity(5);
  }
  void TearDown() override {
    usxb2xb::setStdLibPath("");
    ScratchTest::TearDown();
  }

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
    ctx.pause = [this](int ms) { paused_ += ms; };
    ctx.shortTime = [] { return std::string("12:34"); };
    ctx.shortDate = [] { return std::string("15.12.2026"); };
    ctx.trustPostProcessing = [](const std::string&) { return true; };
    return ctx;
  }
  bool logged(int32_t level, const std::string& text) const {
    for (const auto& [l, t] : lines_)
      if (l == level && t == text) return true;
    return false;
  }

  std::vector<std::pair<int32_t, std::string>> lines_;
  ulog::LogWriter log_{[this](int32_t level, const std::string& line) { lines_.emplace_back(level, line); }};
  std::vector<BuildSummary> summaries_;
  int paused_ = 0;
};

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
  EXPECT_TRUE(summaries_[0].showIntegrationPanel);
  EXPECT_EQ(summaries_[0].attention, "");
  EXPECT_EQ(script, AutoScript::Run) << "at most one script, Load before Run before Compile";
}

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
  ctx.project.BuildToken = false;
  MenuBuildClick(ctx);
  EXPECT_TRUE(logged(-1, image + ": GAME-M (DIS/VAR 163, 1 sectors), replacing the older version."));
  EXPECT_FALSE(logged(-1, image + ": GAME (PROGRAM, 1 sectors), replacing the older version."));
  EXPECT_EQ(disk::loadImage(path("emu.dsk"), &why)->files().size(), 2u);
}

TEST_F(BuildPipeline, DiskImageProblemsCountAsErrorsAndNothingGoesOnAfterErrors) {
  BuildContext ctx = context("PRINT 1\n500\n300 PRINT 2\n");
  ctx.project.FileDisk = path("emu.dsk");
  MenuBuildClick(ctx);
  EXPECT_FALSE(fileutil::fileExists(path("emu.dsk"))) << "a build with errors does not go onto the disk";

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

TEST_F(BuildPipeline, TranslationErrorsStopBeforeTheTokenizerAndEndTheBuildFailed) {
  // The TI files of the last good build.
  for (const char* file : {"game", "game-M", "game.vxr"}) ASSERT_TRUE(fileutil::writeFile(path(file), "old"));
  BuildContext ctx = context("PRINT 1\n500\n300 PRINT 2\n");
  ctx.project.Command = "echo never";
  ctx.project.Active = true;
  ctx.integrationTarget = 1;
  ctx.project.IntLoad.Auto = true;
  EXPECT_EQ(MenuBuildClick(ctx), AutoScript::None);
  for (const char* file : {"game", "game-M", "game.vxr"})
    EXPECT_EQ(fileutil::readFile(path(file)), "old") << file;
  EXPECT_FALSE(logged(-1, "Step 2: Save Standard Extended Basic in TI internal format."));
  ASSERT_EQ(summaries_.size(), 1u);
  EXPECT_EQ(summaries_[0].errors, 1);
  EXPECT_EQ(log_.errors(), 1) << "the closing line is no error of its own";
  EXPECT_EQ(summaries_[0].attention, "Errors: 1,  Warnings: 0.");
  EXPECT_FALSE(summaries_[0].showIntegrationPanel);
  EXPECT_FALSE(logged(-1, "Exectuting Post Processing command."));
  EXPECT_EQ(paused_, 0);
  ASSERT_FALSE(lines_.empty());
  EXPECT_EQ(lines_.back(), std::make_pair(0, std::string("Build failed: 1 error.")));
}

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
  BuildContext ctx = context("X=1;\n");
  ctx.project.Command = "true";
  ctx.project.Active = true;
  MenuBuildClick(ctx);
  ASSERT_EQ(summaries_.size(), 1u);
  EXPECT_EQ(summaries_[0].attention, "Errors: 0,  Warnings: 1.");
  EXPECT_TRUE(logged(-1, "Exectuting Post Processing command."));
}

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
  ctx.project.Package = "./LIB/Fast.xbpkg";
  MenuSXBtoXBClick(ctx);
  EXPECT_TRUE(logged(2, "Package File: " + path("lib/Fast.xbpkg") + "."));
  EXPECT_EQ(fileutil::readFile(path("game.xb")), "100 CALL CLEAR\n");
}

TEST_F(BuildPipeline, NumberFieldThatIsNoNumberEndsBeforeSaving) {
  BuildContext ctx = context("PRINT\n");
  bool saved = false;
  ctx.saveFile = [&] { saved = true; };
  ctx.project.LineInc = "";
  EXPECT_THROW(MenuSXBtoXBClick(ctx), ConversionError);
  EXPECT_FALSE(saved);
  EXPECT_FALSE(fileutil::fileExists(path("game.xb")));
}

TEST_F(BuildPipeline, FailingPostProcessingCommandIsReported) {
  BuildContext ctx = context("PRINT\n");
  ctx.project.Command = "/no/such/tool %XB%";
  ctx.project.Active = true;
  EXPECT_THROW(MenuBuildClick(ctx), std::runtime_error);
  EXPECT_EQ(paused_, 0);
}
