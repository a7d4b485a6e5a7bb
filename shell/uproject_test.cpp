/*
 * Tests of project files: names derived from the source when keys are missing, values read as the
 * file holds them, and the fixed key order of a save that keeps foreign keys. They also cover
 * script limits, optional keys that vanish when emptied, paths that follow a copied folder, and
 * the option and placeholder texts. TEST_F tests take file names from the ScratchTest fixture's
 * path() and write().
 */
#include "shell/uproject.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "common/fileutil.h"
#include "common/strutil.h"
#include "tests/scratch.h"

namespace fs = std::filesystem;
using namespace uproject;

using ProjectFile = ScratchTest;

// No project file exists, so each Files key falls back to defaultFileNames. game.sxb loses its
// extension to become game, giving game.xb, game, game-M, game.vxr and game.cset, while FileSXB
// stays empty.
TEST_F(ProjectFile, SourceWithoutProjectGetsTheDefaults) {
  TProject p = loadProject(path("game.xbp"), path("game.sxb"));
  EXPECT_EQ(p.FileXBtxt, path("game.xb"));
  EXPECT_EQ(p.FileXB, path("game"));
  EXPECT_EQ(p.FileMerge, path("game-M"));
  EXPECT_EQ(p.FileVXRef, path("game.vxr"));
  EXPECT_EQ(p.FileCharSet, path("game.cset"));
  EXPECT_EQ(std::vector<std::string>({p.LineStart, p.LineInc, p.LineGOSUB, p.LineSUB}),
            std::vector<std::string>({"100", "10", "20000", "30000"}));
  EXPECT_EQ(p.MemBase, "auto");
  EXPECT_TRUE(p.BuildToken && p.BuildMerge && p.Debug && p.Standard);
  EXPECT_FALSE(p.TiBas || p.LCLink || p.Active);
  EXPECT_EQ(p.Verbose, 3);
  EXPECT_EQ(projectFileFor(path("game.sxb")), path("game.xbp"));
}

// A source named relative to the working folder: the derived names are
// relative to it as well, not to the project's folder once more.
TEST(ProjectFileNames, DefaultsOfARelativeSourceNameItsFolderOnce) {
  // A missing key returns the derived fallback untouched, without resolving it against the
  // project's folder, so the relative source keeps one no-such-folder prefix.
  TProject p = loadProject("no-such-folder/game.xbp", "no-such-folder/game.sxb");
  EXPECT_EQ(p.FileXBtxt, "no-such-folder/game.xb");
  EXPECT_EQ(p.FileXB, "no-such-folder/game");
  EXPECT_EQ(p.FileCharSet, "no-such-folder/game.cset");
}

// A project name that points at a pipe is no project: reading it must not
// wait for a writer.
TEST_F(ProjectFile, APipeIsReadAsNoProject) {
  // With nothing read from the pipe, loading falls back to the derived names. sourceOfProject
  // finds neither pipe.SXB nor pipe.sxb on disk and returns the upper-case default.
  ASSERT_EQ(::mkfifo(path("pipe.xbp").c_str(), 0600), 0);
  EXPECT_EQ(loadProject(path("pipe.xbp"), path("pipe.sxb")).FileXB, path("pipe"));
  EXPECT_EQ(sourceOfProject(path("pipe.xbp")), path("pipe.SXB"));
}

TEST_F(ProjectFile, ProjectWithoutSxbKeyStandsForTheSourceBesideIt) {
  ASSERT_TRUE(fileutil::writeFile(path("game.xbp"), "[Files]\nXB=game\n"));
  EXPECT_EQ(sourceOfProject(path("game.xbp")), path("game.SXB"));
  // Only a lower-case source beside it: that one is the project's.
  ASSERT_TRUE(fileutil::writeFile(path("game.sxb"), "PRINT 1\n"));
  EXPECT_EQ(sourceOfProject(path("game.xbp")), path("game.sxb"));
  ASSERT_TRUE(fileutil::writeFile(path("other.xbp"), "[Files]\nSXB=/src/x.sxb\n"));
  // An absolute SXB key comes back unchanged. Its stem x differs from the project's stem other, so
  // no move is assumed, and resolveInFolder leaves absolute paths alone.
  EXPECT_EQ(sourceOfProject(path("other.xbp")), "/src/x.sxb");
}

TEST_F(ProjectFile, FilesFromTheDesktopOpenTheirSource) {
  write("game.sxb", "PRINT 1\n");
  write("game.xbp", "[Files]\nSXB=" + path("main.sxb") + "\n");
  write("other.xbp", "[Param]\nLineStart=10\n");
  write("OTHER.sxb", "PRINT 2\n");
  const struct {
    std::string given, opened;
  } cases[] = {
      {path("game.sxb"), path("game.sxb")},
      {path("game.xblib"), path("game.xblib")},   // libraries and packages open as text
      {path("game.xbp"), path("main.sxb")},       // the project names its source
      {path("other.xbp"), path("OTHER.sxb")},     // the default OTHER.SXB in another letter case
      {path("game.cset"), path("game.sxb")},      // a character set opens its project's source
      {path("GAME.CSET"), path("game.sxb")},
  };
  // Traced: other.xbp has no SXB key and neither other.SXB nor other.sxb exists, so other.SXB is
  // chosen; being missing, it is looked up ignoring case and found as OTHER.sxb. GAME.CSET maps to
  // GAME.sxb, which the same lookup turns into game.sxb.
  for (const auto& c : cases) EXPECT_EQ(sourceToOpen(c.given), c.opened) << c.given;
}

TEST_F(ProjectFile, ValuesAreReadAsTheFileHoldsThem) {
  ASSERT_TRUE(
      fileutil::writeFile(path("p.xbp"),
                          "[Build]\nToken=0\nMerge=yes\n[Param]\nMemBase=AUTO\nVerbose=x\nTiBas=1abc\n"
                          "Debug=true\n[Lib]\nStandard=0\n"));
  TProject p = loadProject(path("p.xbp"), path("p.sxb"));
  EXPECT_FALSE(p.BuildToken);
  // readBool looks only at the first character: yes and true read as false, while 1abc reads as
  // true.
  EXPECT_FALSE(p.BuildMerge) << "only a leading 1 is true";
  EXPECT_TRUE(p.TiBas);
  EXPECT_FALSE(p.Debug);
  EXPECT_FALSE(p.Standard);
  EXPECT_EQ(p.Verbose, 3) << "an unreadable number gives the default";
  // MemBase is kept verbatim; only shownMemBase insists on one of the choices spelled exactly.
  EXPECT_EQ(p.MemBase, "AUTO");
  EXPECT_EQ(shownMemBase(p.MemBase), "") << "the choice is matched exactly";
  EXPECT_EQ(shownMemBase("Files(1)"), "Files(1)");
}

TEST_F(ProjectFile, SaveWritesTheCompleteKeySetInOrderAndKeepsForeignKeys) {
  ASSERT_TRUE(fileutil::writeFile(path("p.xbp"), "[Mine]\nNote=keep me\n[Param]\nExtra=1\n"));
  TProject p;
  p.FileSXB = "/a/p.sxb";
  p.IntLoad.Lines = {"OLD DSK1.P :RET."};
  // Since p is otherwise default, Disk, Assembly, AssemblyForm and Check are left out, and scripts
  // without lines write only their Auto key.
  saveProject(path("p.xbp"), p);
  std::string text = fileutil::readFile(path("p.xbp")).value_or("");
  std::vector<std::string> keys;
  for (const std::string& line : strutil::splitLines(text)) {
    if (line.empty()) continue;
    keys.push_back(line[0] == '[' ? line : line.substr(0, line.find('=')));
  }
  // Extra follows Debug because carried keys are added after the known keys of their section; Mine
  // comes last, as a section the fresh key set lacked.
  std::vector<std::string> expected = {
      "[Files]", "XBtxt",        "XB",      "SXB",       "Merge",     "VXRef",     "CharSet", "[Build]",
      "Token",   "Merge",        "[Param]", "LineStart", "LineInc",   "LineGOSUB", "LineSUB", "MemBase",
      "TiBas",   "Verbose",      "Debug",   "Extra",     "[Lib]",     "Package",   "User",    "Standard",
      "LCLink",  "[PostProc]",   "Command", "Active",    "[IntLoad]", "Line0",     "Auto",    "[IntRun]",
      "Auto",    "[IntCompile]", "Auto",    "[Mine]",    "Note"};
  EXPECT_EQ(keys, expected);
  EXPECT_NE(text.find("\nToken=1\n"), std::string::npos);
}

TEST_F(ProjectFile, ScriptsKeepTwentyNonEmptyLines) {
  TProject p;
  // Of twenty-five lines only indices 0 through 19 are saved, since kMaxScriptLines is 20.
  for (int i = 0; i < 25; ++i) p.IntLoad.Lines.push_back("L" + std::to_string(i));
  // The empty middle line writes no Line1 key, and loading skips missing keys, so A and B come
  // back adjacent.
  p.IntRun.Lines = {"A", "", "B"};
  p.IntRun.Auto = true;
  saveProject(path("s.xbp"), p);
  TProject back = loadProject(path("s.xbp"), path("s.sxb"));
  ASSERT_EQ(back.IntLoad.Lines.size(), 20u);
  EXPECT_EQ(back.IntLoad.Lines.back(), "L19");
  EXPECT_EQ(back.IntRun.Lines, (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(back.IntRun.Auto);
  EXPECT_FALSE(back.IntCompile.Auto);
}

TEST_F(ProjectFile, RoundTripKeepsEveryField) {
  TProject p;
  // Paths inside the scratch folder are saved relative to the folder of r.xbp and resolved against
  // it on load; FileSXB, for instance, is stored as SXB=s.
  p.FileSXB = path("s");
  p.FileXBtxt = path("a.xb");
  p.FileXB = path("a");
  p.FileMerge = path("a-M");
  p.FileVXRef = path("a.vxr");
  p.FileCharSet = path("a.cset");
  p.BuildToken = false;
  p.LineStart = "1";
  p.LineInc = "2";
  p.LineGOSUB = "3";
  p.LineSUB = "4";
  p.MemBase = "Files(2)";
  p.TiBas = true;
  p.Verbose = 5;
  p.Debug = false;
  // Package is read as plain text rather than as a path, so its relative name comes back verbatim;
  // User lies outside the folder and stays absolute.
  p.Package = "./LIB/FastScreen.xbpkg";
  p.User = "/u.xblib";
  p.LCLink = true;
  p.Command = "cp \"%XB%\" /tmp";
  p.Active = true;
  p.IntCompile.Lines = {":DIALOG. Compile successful?"};
  p.IntCompile.Auto = true;
  saveProject(path("r.xbp"), p);
  TProject b = loadProject(path("r.xbp"), path("r.sxb"));
  EXPECT_EQ(std::tie(b.FileSXB, b.FileXBtxt, b.FileXB, b.FileMerge, b.FileVXRef, b.FileCharSet, b.LineStart,
                     b.LineInc, b.LineGOSUB, b.LineSUB, b.MemBase, b.Package, b.User, b.Command),
            std::tie(p.FileSXB, p.FileXBtxt, p.FileXB, p.FileMerge, p.FileVXRef, p.FileCharSet, p.LineStart,
                     p.LineInc, p.LineGOSUB, p.LineSUB, p.MemBase, p.Package, p.User, p.Command));
  EXPECT_EQ(
      std::tie(b.BuildToken, b.BuildMerge, b.TiBas, b.Verbose, b.Debug, b.Standard, b.LCLink, b.Active),
      std::tie(p.BuildToken, p.BuildMerge, p.TiBas, p.Verbose, p.Debug, p.Standard, p.LCLink, p.Active));
  EXPECT_EQ(b.IntCompile.Lines, p.IntCompile.Lines);
  EXPECT_TRUE(b.IntCompile.Auto);
}

TEST_F(ProjectFile, CheckIsOnUnlessTheProjectTurnsItOff) {
  TProject p;
  saveProject(path("on.xbp"), p);
  EXPECT_EQ(fileutil::readFile(path("on.xbp")).value_or("").find("Check="), std::string::npos);
  EXPECT_TRUE(loadProject(path("on.xbp"), path("on.sxb")).BuildCheck);
  p.BuildCheck = false;
  saveProject(path("off.xbp"), p);
  EXPECT_NE(fileutil::readFile(path("off.xbp")).value_or("").find("\nCheck=0\n"), std::string::npos);
  EXPECT_FALSE(loadProject(path("off.xbp"), path("off.sxb")).BuildCheck);
}

TEST_F(ProjectFile, DiskImageKeyIsWrittenOnlyWhenSet) {
  TProject p;
  p.FileDisk = "/emu/disks/build.dsk";
  saveProject(path("d.xbp"), p);
  // Disk is written directly after CharSet, which is empty because the default TProject names no
  // character set.
  EXPECT_NE(fileutil::readFile(path("d.xbp")).value_or("").find("\nCharSet=\nDisk=/emu/disks/build.dsk\n"),
            std::string::npos);
  EXPECT_EQ(loadProject(path("d.xbp"), path("d.sxb")).FileDisk, "/emu/disks/build.dsk");
  p.FileDisk.clear();
  // The resave does not set Disk, and the carry-over skips an old Files/Disk key, so the key is
  // gone.
  saveProject(path("d.xbp"), p);
  EXPECT_EQ(fileutil::readFile(path("d.xbp")).value_or("").find("Disk="), std::string::npos)
      << "emptying the field drops the key";
  EXPECT_EQ(loadProject(path("d.xbp"), path("d.sxb")).FileDisk, "");
}

TEST_F(ProjectFile, AssemblyKeysAreWrittenOnlyWithASource) {
  TProject p;
  p.FileAssembly = path("asm/game.a99");
  // assemblyForm turns the form into its listed spelling, so XB is saved as xb.
  p.AssemblyForm = "XB";
  saveProject(path("d.xbp"), p);
  const std::string saved = fileutil::readFile(path("d.xbp")).value_or("");
  EXPECT_NE(saved.find("\nAssembly=asm/game.a99\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\nAssemblyForm=xb\n"), std::string::npos) << saved;
  TProject read = loadProject(path("d.xbp"), path("d.sxb"));
  EXPECT_EQ(read.FileAssembly, path("asm/game.a99"));
  EXPECT_EQ(read.AssemblyForm, "xb");
  p.FileAssembly.clear();
  saveProject(path("d.xbp"), p);
  const std::string cleared = fileutil::readFile(path("d.xbp")).value_or("");
  EXPECT_EQ(cleared.find("Assembly"), std::string::npos) << "emptying the field drops both keys";
  EXPECT_EQ(loadProject(path("d.xbp"), path("d.sxb")).FileAssembly, "");
}

TEST(ProjectAssemblyForm, UnknownFormsReadAsImage) {
  // Matching ignores case; rom and the empty text are not in kAssemblyForms and fall back to
  // image.
  for (auto [stored, form] : std::vector<std::pair<const char*, const char*>>{
           {"cart", "cart"}, {"BIN", "bin"}, {"Image", "image"}, {"rom", "image"}, {"", "image"}})
    EXPECT_EQ(uproject::assemblyForm(stored), form) << stored;
}

// A project folder copied elsewhere builds into itself: paths inside the
// folder are stored relative to it and read back against the new folder;
// paths outside it, and absolute paths of older files, stay as they are.
TEST_F(ProjectFile, PathsMoveWithTheProjectFolder) {
  fs::create_directories(path("one/sub"));
  TProject p;
  p.FileSXB = path("one/game.sxb");
  p.FileXBtxt = path("one/sub/game.xb");
  p.FileXB = path("one/game");
  p.FileMerge = "/elsewhere/game-M";
  p.User = path("one/my.xblib");
  // Every path under one is written relative to it; Merge lies outside and keeps its absolute
  // name.
  saveProject(path("one/game.xbp"), p);
  std::string text = fileutil::readFile(path("one/game.xbp")).value_or("");
  for (const char* line :
       {"SXB=game.sxb\n", "XBtxt=sub/game.xb\n", "XB=game\n", "Merge=/elsewhere/game-M\n", "User=my.xblib\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;

  fs::copy(path("one"), path("two"), fs::copy_options::recursive);
  // SXB=game.sxb is relative, so no move is detected and every relative key resolves against two.
  TProject moved = loadProject(path("two/game.xbp"), path("two/game.sxb"));
  EXPECT_EQ(moved.FileXBtxt, path("two/sub/game.xb"));
  EXPECT_EQ(moved.FileXB, path("two/game"));
  EXPECT_EQ(moved.FileMerge, "/elsewhere/game-M");
  EXPECT_EQ(moved.User, path("two/my.xblib"));
  EXPECT_EQ(sourceOfProject(path("two/game.xbp")), path("two/game.sxb"));

  // Without an SXB key no earlier folder can be inferred, so an absolute path into one stays as it
  // is.
  ASSERT_TRUE(fileutil::writeFile(path("two/old.xbp"), "[Files]\nXB=" + path("one/game") + "\n"));
  EXPECT_EQ(loadProject(path("two/old.xbp"), path("two/old.sxb")).FileXB, path("one/game"));

  // An older file saved in "one" with absolute paths, copied to "three":
  // what lay inside "one" follows the copy, the rest stays.
  fs::create_directories(path("three"));
  // The absolute SXB has the project's stem game and a folder, one, that differs from three, so
  // one is taken as the moved-from folder. XB one/game becomes game and then three/game.
  ASSERT_TRUE(fileutil::writeFile(path("three/game.xbp"), "[Files]\nSXB=" + path("one/game.sxb") + "\nXB=" +
                                                              path("one/game") + "\nMerge=/elsewhere/m\n"));
  TProject old = loadProject(path("three/game.xbp"), path("three/game.sxb"));
  EXPECT_EQ(old.FileSXB, path("three/game.sxb"));
  EXPECT_EQ(old.FileXB, path("three/game"));
  EXPECT_EQ(old.FileMerge, "/elsewhere/m");
  EXPECT_EQ(sourceOfProject(path("three/game.xbp")), path("three/game.sxb"));
}

TEST_F(ProjectFile, UnwritableProjectRaises) {
  // The folder no/dir does not exist, so writing fails and saveProject throws.
  EXPECT_THROW(saveProject(path("no/dir/p.xbp"), TProject{}), std::runtime_error);
}

TEST(OptionTexts, AsTheBoxesSay) {
  // Each library option carries a blank on both sides, so two blanks meet between them and a
  // trailing blank remains.
  EXPECT_EQ(translatorOptions(true, true, true), "-debug -STDLIB  -LCLINK ");
  EXPECT_EQ(translatorOptions(false, false, false), "");
  EXPECT_EQ(translatorOptions(false, true, false), " -STDLIB ");
  EXPECT_EQ(tokenizerOptions("Files(1)", true), "-mem=Files(1) -TiBas");
  EXPECT_EQ(tokenizerOptions("auto", false), "-mem=auto ");
}

TEST(Placeholders, ReplacedInOrderIgnoringCase) {
  PlaceholderValues v{"/p/g.sxb", "/p/g.xb", "/p/g", "/p/g-M", "/p/g.xbp", "12:00", "2026-12-15"};
  // %XB% is replaced before %XBM% but does not match inside it, since M, not %, follows XB.
  EXPECT_EQ(replacePlaceholders("copy %XB% %XBM%", v), "copy /p/g /p/g-M");
  // Case is ignored because the search runs on an upper-cased copy; the next search starts after
  // the inserted value, so a value is never rescanned for the same placeholder.
  EXPECT_EQ(replacePlaceholders("echo %sxb% %Xbt% %XBP% %TIME% %date%", v),
            "echo /p/g.sxb /p/g.xb /p/g.xbp 12:00 2026-12-15");
  EXPECT_EQ(replacePlaceholders("no placeholders", v), "no placeholders");
}
