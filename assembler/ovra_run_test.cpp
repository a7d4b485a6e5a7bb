// The command line, result codes, conditional assembly and COPY of the real ovra.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <map>

#include "test_support.h"

namespace ovra::testing {
namespace {

// Console expectations below start with this banner line and a blank line, and append the rest of
// stdout to it.
const std::string kBanner = "*Ovra Cross Assembler v3.3/a\n\n";

// Writes the source as t.a99 in the scratch folder and runs ovra with -It.a99, so by default
// naming the object is t.obj; unlike the helper in ovra_test.cpp, -R is not passed unless options
// holds it.
RunResult assemble(const Scratch& s, const std::string& source, const std::string& options = "") {
  s.write("t.a99", source);
  return s.run("-It.a99 " + options);
}

// ---- Command line ----

TEST(OvraCommandLine, UsageText) {
  // Expected verbatim, including its list of result codes, which the tests further down check one
  // by one.
  const std::string usage =
      "Ovra CrossAssembler for TMS9900 assembly source code.\n"
      "\n"
      "Usage  : Ovra -I<input file> [-O<output file>] [-L[<list file>]] [Options]\n"
      "\n"
      "Example: Ovra -Imyprog.a99 -L -R -S\n"
      "\n"
      "Commands:\n"
      " -I filename    Input source file\n"
      " -O filename    Output object file\n"
      " -L filename    Output list file\n"
      "                If no output or list filename is defined, output\n"
      "                and list filename is same as input filename with\n"
      "                extensions '.obj' and '.lst'.\n"
      " -F form        Write a loadable form instead of the object file:\n"
      "                image (E/A 5 program files), cart (ROM image at >6000),\n"
      "                bin (raw binary) or xb (the code inside an XB program);\n"
      "                -O then names that output\n"
      "\n"
      "Options:\n"
      " -R             Define registers R0 through R15\n"
      " -L             Create listfile\n"
      " -S             Add symbol table dump to list file\n"
      " -s             Add segment table dump to list file\n"
      " -P             Print symbol table dump to console\n"
      " -C             Object file in compressed format\n"
      "                (accepted; the object file is written as without -C)\n"
      " -D symbol      Define symbol (max 6 characters and with value 0)\n"
      " -V             Verbose mode, show some info about the process\n"
      "\n"
      "Result codes:\n"
      "  0             No error(s)\n"
      "  1             Assembler errors\n"
      "  2             Can't open or read input file\n"
      "  3             Can't open output file\n"
      "  4             Symbol table overflow\n"
      "  5             Memory error (malloc failed)\n";
  Scratch s;
  // An empty command line and a lone ? both print the banner and the usage to stdout and end with
  // code 1.
  for (const char* args : {"", "?"}) {
    RunResult r = s.run(args);
    EXPECT_EQ(r.code, 1) << args;
    EXPECT_EQ(r.out, kBanner + usage) << args;
  }
}

TEST(OvraCommandLine, DefaultNamesAndListing) {
  Scratch s;
  s.write("a.a99", "       NOP\n       END\n");
  // -I takes its value as the next word as well as attached; with no -O the object is the input
  // name with .obj, and no listing is made without -L.
  EXPECT_EQ(s.run("-I a.a99 -R").code, 0);
  EXPECT_TRUE(fs::exists(s / "a.obj"));
  EXPECT_FALSE(fs::exists(s / "a.lst"));
  // -L with no name calls the listing after the input, a.lst.
  EXPECT_EQ(s.run("-Ia.a99 -L").code, 0);
  EXPECT_TRUE(fs::exists(s / "a.lst"));
  // Attached values for -L and -O replace both default names.
  EXPECT_EQ(s.run("-Ia.a99 -Lout.txt -Oother.o").code, 0);
  EXPECT_TRUE(fs::exists(s / "out.txt"));
  EXPECT_TRUE(fs::exists(s / "other.o"));
}

TEST(OvraCommandLine, FlagTakesNextWordAsItsValue) {
  Scratch s;
  s.write("a.a99", "       NOP\n       END\n");
  // b.a99 does not exist, so code 0 and a.obj show that the word after -R was taken up by -R and
  // the input stayed a.a99.
  RunResult r = s.run("-Ia.a99 -R b.a99");
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(fs::exists(s / "a.obj"));
}

TEST(OvraCommandLine, DefinedSymbols) {
  Scratch s;
  // -D keeps the first six characters (LONGSYMBOL becomes LONGSY), -d works like -D with the name
  // folded to upper case, and the repeated NAME is dumped once; -P puts the dump on the console,
  // two symbols to a line, each with value 0000.
  RunResult r = assemble(s, "       END\n", "-D LONGSYMBOL -dname -D NAME -P");
  EXPECT_EQ(r.out, kBanner + "\nSymbol table dump:\n\n    LONGSY  0000     NAME    0000 \n");
}

TEST(OvraCommandLine, VerboseReport) {
  Scratch s;
  // privateOvra gives this run its own ovra.ini with these contents; the report shows its path
  // under tool in the scratch folder.
  std::string exe = s.privateOvra("[CONFIG]\nEXTENSIONS=a99;asm\nINCLUDE=.\\lib\n");
  s.write("a.a99", "       END\n");
  // Seven -D names show the layout: sorted by name, six to a line, and the seventh on a
  // continuation line indented by 23 spaces.
  RunResult r = s.run("-Ia.a99 -V -R -DONE -DTWO -DTHREE -DFOUR -DFIVE -DSIX -DSEVEN", exe);
  // With no -L the list file name reads null.
  EXPECT_EQ(r.out, kBanner +
                       "* Source file name   : a.a99\n"
                       "* Object file name   : a.obj\n"
                       "* List file name     : null\n"
                       "* Define registers   : Yes\n"
                       "* Symbol table dump  : No\n"
                       "* Segment table dump : No\n"
                       "* Compressed format  : No\n"
                       "* OVRA Config file   : " +
                       (s / "tool" / "ovra.ini").string() +
                       "\n"
                       "* Extensions         : a99;asm\n"
                       "* Include paths      : .\\lib\n"
                       "* Defined symbols    :   FIVE   FOUR    ONE  SEVEN    SIX  THREE \n" +
                       std::string(23, ' ') + "   TWO \n");
}

TEST(OvraCommandLine, CompressedChangesNothing) {
  Scratch s;
  s.write("a.a99", "       DEF X\nX      DATA 1,2\n       END X\n");
  // The two objects are compared byte for byte: -C is accepted but changes nothing in the output.
  ASSERT_EQ(s.run("-Ia.a99 -Oplain.obj").code, 0);
  ASSERT_EQ(s.run("-Ia.a99 -Opacked.obj -C").code, 0);
  EXPECT_EQ(s.read("plain.obj"), s.read("packed.obj"));
}

// ---- Result codes ----

TEST(OvraResultCodes, NoErrorIsZero) {
  Scratch s;
  EXPECT_EQ(assemble(s, "       NOP\n       END\n").code, 0);
}

TEST(OvraResultCodes, OneErrorInPass2) {
  Scratch s;
  RunResult r = assemble(s, "       NOP\n       MOV R1\n       END\n", "-R");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, kBanner + " PASS 2 ERRORS\n*****  SYNTAX ERROR - 0002\n");
}

TEST(OvraResultCodes, NoInputFile) {
  Scratch s;
  // Options without any -I end with code 1 and this message on stderr.
  RunResult r = s.run("-R");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "No input file\n");
}

TEST(OvraResultCodes, InputCannotBeOpened) {
  Scratch s;
  RunResult r = s.run("-Inosuch.a99 -DX");
  // A source that cannot be opened gives code 2, not the 1 of an assembler error; -DX only puts a
  // symbol in the table so the dump shows up without -P.
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "Can't open input file <nosuch.a99>\n");
  // A stop prints the symbol table when it holds anything.
  EXPECT_EQ(r.out, kBanner + "\nSymbol table dump:\n\n    X       0000 \n");
}

TEST(OvraResultCodes, ObjectOrListCannotBeOpened) {
  Scratch s;
  s.write("a.a99", "       END\n");
  // nodir does not exist, so the open fails: code 3 for the object and for the listing alike, each
  // with its own message naming the path as given.
  RunResult r = s.run("-Ia.a99 -Onodir/a.obj");
  EXPECT_EQ(r.code, 3);
  EXPECT_EQ(r.err, "Can't open output file <nodir/a.obj>\n");
  r = s.run("-Ia.a99 -Lnodir/a.lst");
  EXPECT_EQ(r.code, 3);
  EXPECT_EQ(r.err, "Can't open list file <nodir/a.lst>\n");
}

// The console is an output like the files: a symbol dump that cannot be
// written fails the run, and the files it would have replaced stay as they were.
TEST(OvraResultCodes, ConsoleWriteFailureIsReported) {
  Scratch s;
  s.write("a.a99", "START  NOP\n       END\n");
  s.write("l", "old listing\n");
  // The run goes through /bin/sh so its stdout can be redirected to /dev/full, which accepts the
  // open but fails every write; the single quotes keep the ovra path one word for the shell.
  RunResult r = s.run("-c \"'" + binDir() + "/ovra' -Ia.a99 -Ll -P >/dev/full\"", "/bin/sh");
  EXPECT_EQ(r.code, 3);
  EXPECT_EQ(r.err, "Can't write to standard output\n");
  EXPECT_EQ(s.read("l"), "old listing\n");
  EXPECT_FALSE(fs::exists(s / "a.obj"));
}

TEST(OvraResultCodes, WriteFailureIsReported) {
  Scratch s;
  s.write("a.a99", "       NOP\n       END\n");
  // /dev/full lets the open succeed, so the failure only shows when bytes are written; object and
  // listing then get the same message, unlike open failures, which name the list file separately.
  RunResult r = s.run("-Ia.a99 -O/dev/full");
  EXPECT_EQ(r.code, 3);
  EXPECT_EQ(r.err, "Can't write output file </dev/full>\n");
  r = s.run("-Ia.a99 -L/dev/full");
  EXPECT_EQ(r.code, 3);
  EXPECT_EQ(r.err, "Can't write output file </dev/full>\n");
}

// ---- Files that are not what they seem ----

// Every file of a scratch folder with its bytes (the captured console output aside).
std::map<std::string, std::string> snapshot(const Scratch& s) {
  // A sorted map, so two snapshots compare equal exactly when the same paths hold the same
  // contents.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(s.dir())) {
    std::string name = fs::relative(e.path(), s.dir()).string();
    if (name == ".out" || name == ".err") continue;
    // Non-regular entries are recorded by kind only, so the snapshot never opens a FIFO; files
    // over 1 MiB are recorded by size, which keeps the 17 MB sparse source out of memory.
    if (!e.is_regular_file())
      files[name] = "<not a file>";
    else if (e.file_size() > (1u << 20))
      files[name] = "<" + std::to_string(e.file_size()) + " bytes>";
    else
      files[name] = readFile(e.path());
  }
  return files;
}

// One way a file can differ from the plain source or output the run expects, with the exit code
// and the exact stderr the run must give.
struct HostileCase {
  const char* name;
  // Sets the scratch folder up (a.a99 with an old a.obj and a.lst is already there).
  void (*prepare)(const Scratch&);
  // Arguments for ovra, placed after the timeout wrapper and the ovra path.
  const char* args;
  int code;
  // Compared in full, so any extra line of explanation fails the case.
  const char* err;
};

class OvraHostileFiles : public ::testing::TestWithParam<HostileCase> {};

// The run ends at once with its code and message, and no file changes:
// neither the old outputs nor the inputs, and no temporary file stays behind.
TEST_P(OvraHostileFiles, RefusedWithoutChangingAnything) {
  const HostileCase& c = GetParam();
  Scratch s;
  // The source COPYs inc.a99, so cases can also break the file that is read during assembly.
  s.write("a.a99", "       COPY \"inc.a99\"\n       END\n");
  s.write("inc.a99", "       DATA 1\n");
  s.write("a.obj", "old object\n");
  s.write("a.lst", "old listing\n");
  c.prepare(s);
  // Taken after prepare, so only what the run itself changes is compared.
  auto before = snapshot(s);
  // A FIFO or device that blocked the run would make timeout end it with 124.
  RunResult r = s.run("10 '" + binDir() + "/ovra' " + c.args, "timeout");
  EXPECT_EQ(r.code, c.code) << r.out << r.err;
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(snapshot(s), before);
}

// Input problems end with code 2 and output problems with code 3; a second message line says why
// when the path exists but is not a plain file or is too large. Outputs that would land on the
// source, on a COPY file, on each other or on a link to the source are refused and leave every
// file as it was, and MissingCopyFileKeepsOldOutputs shows old outputs survive a failure found
// during assembly. DeviceAsSource names the object so its name is not derived from /dev/zero.
const HostileCase kHostile[] = {
    {"FolderAsSource", [](const Scratch& s) { fs::create_directories(s / "dir.a99"); }, "-Idir.a99", 2,
     "Can't open input file <dir.a99>\n  dir.a99 is not a regular file\n"},
    {"FifoAsSource", [](const Scratch& s) { ASSERT_EQ(::mkfifo((s / "f.a99").c_str(), 0600), 0); }, "-If.a99",
     2, "Can't open input file <f.a99>\n  f.a99 is not a regular file\n"},
    {"DeviceAsSource", [](const Scratch&) {}, "-I/dev/zero -Oa.obj", 2,
     "Can't open input file </dev/zero>\n  /dev/zero is not a regular file\n"},
    {"OversizedSource",
     [](const Scratch& s) {
       // 17u << 20 is 17,825,792 bytes, above the 16 MB limit named in the message and above the 1
       // MiB size at which snapshot stops reading contents.
       s.write("big.a99", "");
       fs::resize_file(s / "big.a99", 17u << 20);  // sparse: no disk space taken
     },
     "-Ibig.a99", 2, "Can't open input file <big.a99>\n  big.a99 is larger than 16 MB\n"},
    {"FifoAsCopyFile",
     [](const Scratch& s) {
       // mkfifo fails on a path that already exists, so the regular copy file is removed first.
       fs::remove(s / "inc.a99");
       ASSERT_EQ(::mkfifo((s / "inc.a99").c_str(), 0600), 0);
     },
     "-Ia.a99 -L", 2, "Can't open input file <inc.a99>\n  inc.a99 is not a regular file\n"},
    {"MissingCopyFileKeepsOldOutputs", [](const Scratch& s) { fs::remove(s / "inc.a99"); }, "-Ia.a99 -L", 2,
     "Can't open input file <inc.a99>\n"},
    {"ObjectIsTheSource", [](const Scratch&) {}, "-Ia.a99 -Oa.a99", 3, "Can't write output file <a.a99>\n"},
    {"ObjectIsTheSourceByAnotherName", [](const Scratch&) {}, "-Ia.a99 -O./a.a99", 3,
     "Can't write output file <./a.a99>\n"},
    {"ListIsTheSource", [](const Scratch&) {}, "-Ia.a99 -La.a99", 3, "Can't write output file <a.a99>\n"},
    {"ListIsTheObject", [](const Scratch&) {}, "-Ia.a99 -Oa.obj -La.obj", 3,
     "Can't write output file <a.obj>\n"},
    {"ListIsTheDefaultObject", [](const Scratch&) {}, "-Ia.a99 -L a.obj", 3,
     "Can't write output file <a.obj>\n"},
    {"ObjectIsACopyFile", [](const Scratch&) {}, "-Ia.a99 -Oinc.a99", 3,
     "Can't write output file <inc.a99>\n"},
    {"ObjectIsALinkToTheSource", [](const Scratch& s) { fs::create_symlink("a.a99", s / "link.obj"); },
     "-Ia.a99 -Olink.obj", 3, "Can't write output file <link.obj>\n"},
    {"BadListPathKeepsOldObject", [](const Scratch&) {}, "-Ia.a99 -Lnodir/a.lst", 3,
     "Can't open list file <nodir/a.lst>\n"},
    {"FolderAsObject", [](const Scratch& s) { fs::create_directories(s / "out.obj"); }, "-Ia.a99 -Oout.obj",
     3, "Can't open output file <out.obj>\n  out.obj is not a regular file\n"},
    // A FIFO without a reader would block the open for ever.
    {"FifoAsObject", [](const Scratch& s) { ASSERT_EQ(::mkfifo((s / "f.obj").c_str(), 0600), 0); },
     "-Ia.a99 -Of.obj", 3, "Can't open output file <f.obj>\n  f.obj is not a regular file\n"},
    {"FifoAsList", [](const Scratch& s) { ASSERT_EQ(::mkfifo((s / "f.lst").c_str(), 0600), 0); },
     "-Ia.a99 -Lf.lst", 3, "Can't open list file <f.lst>\n  f.lst is not a regular file\n"},
    {"FifoAsImage", [](const Scratch& s) { ASSERT_EQ(::mkfifo((s / "f").c_str(), 0600), 0); },
     "-Ia.a99 -F image -Of", 3, "Can't open output file <f>\n  f is not a regular file\n"},
    {"ImageIsTheSource", [](const Scratch&) {}, "-Ia.a99 -F image -Oa.a99", 3,
     "Can't write output file <a.a99>\n"},
    {"UnknownForm", [](const Scratch&) {}, "-Ia.a99 -F rom", 1,
     "Unknown output form <rom>: use image, cart, bin or xb\n"},
};

// Each case's name becomes the last part of its test name.
INSTANTIATE_TEST_SUITE_P(Inputs, OvraHostileFiles, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OvraOutputs, ReplacedWholeKeepingTheirMode) {
  Scratch s;
  s.write("a.a99", "       DATA 1\n       END\n");
  s.write("a.obj", "old object\n");
  // Mode 0640, which the replaced object must keep.
  fs::permissions(s / "a.obj", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("a.obj", s / "link.obj");
  // The object is written through link.obj, a link to a.obj.
  RunResult r = s.run("-Ia.a99 -Olink.obj -L");
  ASSERT_EQ(r.code, 0) << r.err;
  // The link stays a link; the file it names gets the new object with its old mode.
  EXPECT_TRUE(fs::is_symlink(s / "link.obj"));
  // The new object begins with tag 0, program length 0002 for the one DATA word, and a blank
  // eight-character name.
  EXPECT_EQ(s.read("a.obj").substr(0, 13), "00002        ");
  EXPECT_EQ(fs::status(s / "a.obj").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_NE(s.read("a.lst").find("0000 ERRORS"), std::string::npos);
  // Nothing but the source, the outputs and the link.
  size_t entries = 0;
  // Names beginning with a dot, the captured console output, are not counted.
  for (const auto& e : fs::directory_iterator(s.dir()))
    if (e.path().filename().string()[0] != '.') ++entries;
  EXPECT_EQ(entries, 4u);
}

TEST(OvraOutputs, DeviceTakesBothOutputs) {
  Scratch s;
  s.write("a.a99", "       DATA 1\n       END\n");
  // The same path for both outputs is refused for a file (ListIsTheObject), but /dev/null takes
  // both and the run succeeds.
  EXPECT_EQ(s.run("-Ia.a99 -O/dev/null -L/dev/null").code, 0);
}

// ---- Conditional assembly ----

struct ConditionalCase {
  const char* name;
  const char* source;
  const char* options;
  // DATA words expected in t.obj, in order.
  std::vector<std::string> words;
  // Text expected in stdout; an empty string means no ***** line may appear.
  const char* error;
};

class OvraConditional : public ::testing::TestWithParam<ConditionalCase> {};

TEST_P(OvraConditional, Assembles) {
  const ConditionalCase& c = GetParam();
  Scratch s;
  RunResult r = assemble(s, c.source, c.options);
  EXPECT_EQ(dataWords(s.read("t.obj")), c.words);
  // c.error is never null here, so an empty string is detected by its first character.
  if (*c.error)
    EXPECT_NE(r.out.find(c.error), std::string::npos) << r.out;
  else
    EXPECT_EQ(r.out.find("*****"), std::string::npos) << r.out;
}

// Takes the first branch only when DEBUG is defined by -D; otherwise the #else branch gives 0002.
const char* const kDebugBlock = "#ifdef DEBUG\n       DATA 1\n#else\n       DATA 2\n#endif\n       END\n";

const ConditionalCase kConditionals[] = {
    {"IfdefDefined", kDebugBlock, "-D DEBUG", {"0001"}, ""},
    {"IfdefUndefined", kDebugBlock, "", {"0002"}, ""},
    {"UpperCaseDirective", "#IFDEF DEBUG\n       DATA 1\n#ENDIF\n       END\n", "-ddebug", {"0001"}, ""},
    {"Ifndef", "#ifndef DEBUG\n       DATA 1\n#endif\n       END\n", "", {"0001"}, ""},
    {"LongNameNeverMatches",
     "#ifdef LONGSYMBOL\n       DATA 1\n#endif\n#ifdef LONGSY\n       DATA 2\n#endif\n",
     "-DLONGSYMBOL",
     {"0002"},
     "END ASSUMED"},
    {"IfExpression",
     "ONE    EQU 1\n#if ONE-1\n       DATA 1\n#endif\n#if ONE*2\n       DATA 2\n#endif\n       END\n",
     "",
     {"0002"},
     ""},
    {"IfUndefinedIsZero", "#if NOSUCH\n       DATA 1\n#endif\n       END\n", "", {}, ""},
    {"ElseInsideInactiveBlock",
     "#if 0\n#if 0\n       DATA 1\n#else\n       DATA 2\n#endif\n#endif\n       DATA 3\n       END\n",
     "",
     {"0003"},
     ""},
    {"Elif", "#elif 1\n       END\n", "", {}, "*****  INVALID DIRECTIVE - 0001"},
    {"ElseWithoutIf", "#else\n       END\n", "", {}, "*****  USED #ELSE WITHOUT #IF - 0001"},
    {"EndifWithoutIf", "#endif\n       END\n", "", {}, "*****  USED #ENDIF WITHOUT #IF - 0001"},
    {"MultipleElse",
     "#if 1\n#else\n#else\n       DATA 1\n#endif\n       END\n",
     "",
     {},
     "*****  MULTIPLE #ELSE - 0003"},
    {"MissingEndif", "#if 1\n       DATA 1\n       END\n", "", {"0001"}, "*****  MISSING #ENDIF - 0003"},
    {"NestingTooDeep",
     "#if 1\n#if 1\n#if 1\n#if 1\n#if 1\n#if 1\n#if 1\n#if 1\n#if 1\n#if 1\n#if 1\n       DATA 1\n"
     "#endif\n#endif\n#endif\n#endif\n#endif\n#endif\n#endif\n#endif\n#endif\n#endif\n       END\n",
     "",
     {"0001"},
     "*****  NESTING #IF/#IFDEF/#IFNDEF TOO DEEP - 0011"},
};

INSTANTIATE_TEST_SUITE_P(Preprocessor, OvraConditional, ::testing::ValuesIn(kConditionals),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- COPY ----

TEST(OvraCopy, SearchOrderFoldersInsideExtensions) {
  // The source sits in src, so .\lib and .\..\common resolve against its folder to src/lib and
  // common; backslashes serve as separators.
  const std::string ini = "[CONFIG]\nINCLUDE=.\\lib;.\\..\\common\nEXTENSIONS=a99,asm\n";
  struct Case {
    std::vector<std::string> present;
    std::string chosen;
  };
  // Each case takes away the earlier winners: an .a99 in any folder beats an .asm in the first
  // folder, so all folders are tried for one extension before the next extension.
  const Case cases[] = {
      {{"src/lib/macros.a99", "common/macros.a99", "src/lib/macros.asm"}, "src/lib/macros.a99"},
      {{"common/macros.a99", "src/lib/macros.asm"}, "common/macros.a99"},
      {{"src/lib/macros.asm", "common/macros.asm"}, "src/lib/macros.asm"},
      {{"common/macros.asm"}, "common/macros.asm"},
  };
  // Each candidate file assembles to its own number.
  const std::vector<std::string> candidates = {"src/lib/macros.a99", "common/macros.a99",
                                               "src/lib/macros.asm", "common/macros.asm"};
  for (const Case& c : cases) {
    Scratch s;
    std::string exe = s.privateOvra(ini);
    s.write("src/main.a99", "       COPY \"macros\"\n       END\n");
    for (const std::string& p : c.present) {
      // n is the candidate's 1-based position, so common/macros.asm holds DATA 4 and the object
      // word tells which file was read.
      size_t n = std::find(candidates.begin(), candidates.end(), p) - candidates.begin() + 1;
      s.write(p, "       DATA " + std::to_string(n) + "\n");
    }
    size_t chosen = std::find(candidates.begin(), candidates.end(), c.chosen) - candidates.begin() + 1;
    RunResult r = s.run("-Isrc/main.a99", exe);
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    // With at most four candidates, "000" plus one digit spells the four-hex-digit word.
    EXPECT_EQ(dataWords(s.read("src/main.obj")), std::vector<std::string>{"000" + std::to_string(chosen)})
        << c.chosen;
  }
}

TEST(OvraCopy, VerboseShowsThePathTried) {
  Scratch s;
  std::string exe = s.privateOvra("[CONFIG]\nINCLUDE=.\\lib\nEXTENSIONS=a99\n");
  s.write("src/main.a99", "       COPY \"macros\"\n       END\n");
  s.write("src/lib/macros.a99", "       NOP\n");
  RunResult r = s.run("-Isrc/main.a99 -V", exe);
  // The report shows the path actually found, folder and extension included, with forward slashes,
  // rather than the name written in COPY.
  EXPECT_NE(r.out.find("* Copy file          : src/lib/macros.a99\n"), std::string::npos) << r.out;
}

TEST(OvraCopy, SubstitutionAndLetterCase) {
  Scratch s;
  std::string exe = s.privateOvra("[CONFIG]\nEXTENSIONS=A99\n[SUBSTITUTE]\nDSK1.=.\\Lib\\\n");
  s.write("main.a99", "       COPY \"dsk1.MACROS\"\n       END\n");
  s.write("lib/macros.a99", "       DATA 7\n");
  RunResult r = s.run("-Imain.a99", exe);
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(dataWords(s.read("main.obj")), std::vector<std::string>{"0007"});
}

TEST(OvraCopy, NestedFileContinuesAfterInnerOne) {
  Scratch s;
  s.write("main.a99", "       DATA 1\n       COPY \"outer.a99\"\n       DATA 5\n       END\n");
  s.write("outer.a99", "       DATA 2\n       COPY \"inner.a99\"\n       DATA 4\n");
  s.write("inner.a99", "       DATA 3\n");
  RunResult r = s.run("-Imain.a99 -L");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(dataWords(s.read("main.obj")),
            (std::vector<std::string>{"0001", "0002", "0003", "0004", "0005"}));
  // Lines are counted over all files.
  EXPECT_NE(s.read("main.lst").find("  0007 0008 0005         DATA 5\n"), std::string::npos)
      << s.read("main.lst");
}

TEST(OvraCopy, TooDeepIsCopyError) {
  Scratch s;
  s.write("main.a99", "       COPY \"self.a99\"\n       END\n");
  // self.a99 copies itself without end.
  s.write("self.a99", "       DATA 1\n       COPY \"self.a99\"\n");
  RunResult r = s.run("-Imain.a99");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, kBanner + " PASS 2 ERRORS\n*****  COPY ERROR - 0017\n");
  // One DATA 1 word for each level that was read.
  EXPECT_EQ(dataWords(s.read("main.obj")), std::vector<std::string>(8, "0001"));
}

TEST(OvraCopy, MissingFileStopsWithCode2) {
  Scratch s;
  RunResult r = assemble(s, "       COPY \"nosuch.a99\"\n       END\n");
  EXPECT_EQ(r.code, 2);
  // A COPY file that cannot be found stops the run like a missing source, with code 2 instead of
  // an assembler error.
  EXPECT_EQ(r.err, "Can't open input file <nosuch.a99>\n");
}

TEST(OvraCopy, NameNeedsDoubleQuotes) {
  Scratch s;
  RunResult r = assemble(s, "       COPY nosuch.a99\n       END\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("*****  SYNTAX ERROR - 0001"), std::string::npos);
}

}  // namespace
}  // namespace ovra::testing
