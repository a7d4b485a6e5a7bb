#include "shell/integration/uintegration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

#include "shell/uprocess.h"

using namespace uintegration;
namespace fs = std::filesystem;

namespace {

using LogLine = std::pair<int32_t, std::string>;
using Lines = std::vector<std::string>;

// A key sender that records what it was asked to do.
struct FakeSender {
  THandle window = 42;
  std::vector<std::pair<int32_t, std::string>> lookups;
  std::vector<std::pair<THandle, std::string>> sent;
  std::vector<uint16_t> delays;
  std::function<bool(const std::string&)> result = [](const std::string&) { return true; };

  KeySender sender() {
    return KeySender{
        [this](int32_t kind, const std::string& id) {
          lookups.emplace_back(kind, id);
          return window;
        },
        [this](THandle w, const std::string& line) {
          sent.emplace_back(w, line);
          return result(line);
        },
        [this](uint16_t ms) { delays.push_back(ms); },
    };
  }
  Lines sentLines() const {
    Lines lines;
    for (const auto& s : sent) lines.push_back(s.second);
    return lines;
  }
};

struct Recorder {
  std::vector<LogLine> log;
  std::vector<std::pair<std::string, std::string>> questions;
  bool answer = true;

  TLOGPROC logProc() {
    return [this](int32_t level, const std::string& m) { log.emplace_back(level, m); };
  }
  ConfirmProc confirmProc() {
    return [this](const std::string& title, const std::string& question) {
      questions.emplace_back(title, question);
      return answer;
    };
  }
  bool logged(const std::string& message) const {
    for (const auto& l : log)
      if (l.second == message) return true;
    return false;
  }
};

// A fresh folder for files a test writes.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "velmora-int-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path path() const { return path_; }
  std::string write(const std::string& name, const std::string& text, bool executable = false) const {
    fs::path p = path_ / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    if (executable) chmod(p.c_str(), 0755);
    return p.string();
  }

 private:
  fs::path path_;
};

// Stands in for the assembler: prints each argument in brackets, one line to
// standard error, leaves a mark and fails with 3 when the source name holds
// "fail".
const char* kFakeAssembler = R"(#!/bin/sh
for a in "$@"; do echo "[$a]"; done
echo "from stderr" >&2
touch "$(dirname "$0")/ran"
case "$2" in *fail*) exit 3;; esac
exit 0
)";

}  // namespace

// ---- classification -----------------------------------------------------------

TEST(ScriptLine, Classification) {
  struct Case {
    std::string line;
    LineKind kind;
    std::string argument;
  };
  const Case cases[] = {
      {":DIALOG. Compile successful?", LineKind::Dialog, "Compile successful?"},
      {" :dialog. Go on?  ", LineKind::Dialog, "Go on?"},
      {":dialog.Go on?", LineKind::Keys, ":dialog.Go on?"},
      {":DIALOG. ", LineKind::Keys, ":DIALOG. "},  // trimmed, the blank is gone
      {":ASSEMBLER. GAME.txt", LineKind::Assembler, "GAME.txt"},
      {"\t:Assembler. /home/u/prog/GAME.txt ", LineKind::Assembler, "/home/u/prog/GAME.txt"},
      {":ASSEMBLER.GAME.txt", LineKind::Keys, ":ASSEMBLER.GAME.txt"},
      {"  N:RET.  ", LineKind::Keys, "  N:RET.  "},
      {"OLD DSK4.GAME :RET.", LineKind::Keys, "OLD DSK4.GAME :RET."},
      {"", LineKind::Keys, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("line [" + c.line + "]");
    const ScriptLine got = classifyLine(c.line);
    EXPECT_EQ(got.kind, c.kind);
    EXPECT_EQ(got.argument, c.argument);
  }
}

// ---- default scripts ------------------------------------------------------------

TEST(DefaultScripts, LoadAndRunUseTheProgramFileName) {
  EXPECT_EQ(defaultLoadScript("DSK4", "/home/u/prog/GAME"), Lines{"OLD DSK4.GAME :RET."});
  EXPECT_EQ(defaultRunScript("DSK4", "/home/u/prog/GAME"),
            Lines{"RUN :S+:OEM7.:S-DSK4.GAME:S+:OEM7.:S- :RET."});
  EXPECT_EQ(defaultLoadScript("TIPI", "GAME"), Lines{"OLD TIPI.GAME :RET."});
}

TEST(DefaultScripts, CompileHasSevenLinesWithoutAssemblerAndTwelveWithIt) {
  const Lines base = {
      "RUN :S+:OEM7.:S-DSK1.COMPILER:S+:OEM7.:S- :RET.",
      ":WAIT4.:F3.",
      "DSK4.GAMEM :RET.",
      ":RET.",
      "Y:RET.",
      "N:RET.",
      "Y:RET.",
  };
  EXPECT_EQ(defaultCompileScript("DSK4", "/home/u/prog/GAME", "/home/u/prog/GAMEM", ""), base);

  Lines full = base;
  full.insert(full.end(), {
                              ":DIALOG. Compile successful?",
                              ":ASSEMBLER. /home/u/prog/GAME.txt",
                              ":RET.:WAIT2.",
                              "N:RET.:WAIT1.:RET.:WAIT9.",
                              ":RET.:WAIT1.:RET.",
                          });
  EXPECT_EQ(defaultCompileScript("DSK4", " /home/u/prog/GAME ", "/home/u/prog/GAMEM", "/opt/ovra"), full);
}

// ---- settings and small rules ---------------------------------------------------------

TEST(Delay, TextThatIsNotAnUnsignedNumberGivesTwenty) {
  const std::pair<std::string, uint16_t> cases[] = {
      {"20", 20},  {"0", 0}, {"9999", 9999}, {"65535", 65535}, {"65536", 20}, {"99999999999", 20},
      {"abc", 20}, {"", 20}, {"-5", 20},     {"1a", 20},       {" 30 ", 30},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parseDelay(text), expected) << "text [" << text << "]";
}

TEST(AutoBoxes, CheckingOneUnchecksTheOthersUncheckingChangesNothingElse) {
  struct Case {
    AutoBoxes before;  // the clicked box already shows its new state
    ScriptKind clicked;
    AutoBoxes after;
  };
  const Case cases[] = {
      {{true, true, true}, ScriptKind::Run, {false, true, false}},
      {{true, false, true}, ScriptKind::Load, {true, false, false}},
      {{false, true, true}, ScriptKind::Compile, {false, false, true}},
      {{true, false, true}, ScriptKind::Run, {true, false, true}},
      {{false, false, false}, ScriptKind::Load, {false, false, false}},
  };
  for (const auto& c : cases) EXPECT_EQ(autoBoxClicked(c.before, c.clicked), c.after);
}

TEST(AutoBoxes, AtMostOneScriptRunsAfterABuild) {
  EXPECT_EQ(automaticScript({false, false, false}), std::nullopt);
  EXPECT_EQ(automaticScript({false, false, true}), ScriptKind::Compile);
  EXPECT_EQ(automaticScript({false, true, true}), ScriptKind::Run);
  EXPECT_EQ(automaticScript({true, true, false}), ScriptKind::Load);
}

TEST(Layout, IntegrationGroupColumns) {
  const auto a = integrationGroupLayout(380);
  EXPECT_EQ(a.memoWidth, 100);
  EXPECT_EQ(a.memoLeft, (std::array<int, 3>{10, 120, 230}));
  EXPECT_EQ(a.checkLeft, (std::array<int, 3>{20, 130, 240}));
  const auto b = integrationGroupLayout(701);  // (701 - 80) div 3 = 207
  EXPECT_EQ(b.memoWidth, 207);
  EXPECT_EQ(b.memoLeft, (std::array<int, 3>{10, 227, 444}));
  EXPECT_EQ(b.checkLeft, (std::array<int, 3>{20, 237, 454}));
}

// ---- the runner with a recording key sender ----------------------------------------------

TEST(SendCommand, NoWindowWarnsAndSendsNothing) {
  FakeSender keys;
  keys.window = 0;
  Recorder r;
  Settings s;
  s.targetKind = 2;
  s.targetIdentifier = "MyClass";
  EXPECT_FALSE(
      sendScript(ScriptKind::Load, {"OLD DSK4.GAME :RET."}, s, keys.sender(), r.logProc(), r.confirmProc()));
  EXPECT_TRUE(keys.sent.empty());
  EXPECT_EQ(keys.lookups, (std::vector<std::pair<int32_t, std::string>>{{2, "MyClass"}}));
  EXPECT_EQ(r.log, (std::vector<LogLine>{
                       {2, "Integration: Send LOAD command."},
                       {1, "Warning: Window Handle for Integration not found. Emulator running?"},
                       {2, "LOAD command failed."},
                   }));
}

TEST(SendCommand, DelayComesFromTheDelayText) {
  FakeSender keys;
  Recorder r;
  Settings s;
  for (const char* text : {"abc", "5", ""}) {
    s.delayText = text;
    SENDCOMMAND({"X"}, s, keys.sender(), r.logProc(), r.confirmProc());
  }
  EXPECT_EQ(keys.delays, (std::vector<uint16_t>{20, 5, 20}));
}

TEST(SendCommand, EveryKeystrokeLineIsSentUntrimmedAndTheLastOneDecides) {
  struct Case {
    ScriptKind kind;
    std::string failingLine;  // SENDKEYS fails for this line
    bool expected;
    std::vector<LogLine> log;
  };
  const Lines script = {"  RUN :RET.", "BAD", "LAST "};
  const Case cases[] = {
      {ScriptKind::Run, "BAD", true, {{2, "Integration: Send RUN command."}}},
      {ScriptKind::Compile,
       "LAST ",
       false,
       {{2, "Integration: Send COMPILE command."}, {1, "COMPILE command failed."}}},
  };
  for (const auto& c : cases) {
    FakeSender keys;
    keys.result = [&](const std::string& line) { return line != c.failingLine; };
    Recorder r;
    EXPECT_EQ(sendScript(c.kind, script, Settings{}, keys.sender(), r.logProc(), r.confirmProc()),
              c.expected);
    EXPECT_EQ(keys.sentLines(), script) << "a failed line does not end the script";
    for (const auto& s : keys.sent) EXPECT_EQ(s.first, 42u) << "sent to the window found";
    EXPECT_EQ(r.log, c.log);
  }
}

TEST(SendCommand, ResultWithoutKeystrokeLines) {
  Recorder r;
  FakeSender keys;
  EXPECT_FALSE(SENDCOMMAND({}, Settings{}, keys.sender(), r.logProc(), r.confirmProc())) << "empty script";
  r.answer = true;
  EXPECT_TRUE(SENDCOMMAND({":DIALOG. Sure?"}, Settings{}, keys.sender(), r.logProc(), r.confirmProc()));
  r.answer = false;
  EXPECT_TRUE(SENDCOMMAND({":DIALOG. Sure?"}, Settings{}, keys.sender(), r.logProc(), r.confirmProc()))
      << "a Cancel is the user's choice, not a failure";
}

TEST(SendCommand, DialogAsksAndCancelEndsTheScript) {
  const Lines script = {"A", " :Dialog. Compile successful?", "B"};
  for (bool answer : {true, false}) {
    FakeSender keys;
    Recorder r;
    r.answer = answer;
    SENDCOMMAND(script, Settings{}, keys.sender(), r.logProc(), r.confirmProc());
    EXPECT_EQ(
        r.questions,
        (std::vector<std::pair<std::string, std::string>>{{"Velmora Integration", "Compile successful?"}}));
    EXPECT_TRUE(std::find(r.log.begin(), r.log.end(), LogLine{5, "Display Dialog."}) != r.log.end());
    EXPECT_EQ(keys.sentLines(), (answer ? Lines{"A", "B"} : Lines{"A"}));
  }
}

// ---- the assembler ------------------------------------------------------------------------

TEST(Assembler, CommandIsTheProgramWithInputFileAndRegisterOption) {
  EXPECT_EQ(assemblerCommand("/opt/ovra", "GAME.txt"), (Lines{"/opt/ovra", "-I", "GAME.txt", "-R"}));
}

TEST(Assembler, FileNameIsNeverAnOption) {
  EXPECT_EQ(assemblerCommand("/opt/ovra", "-L x.txt"), (Lines{"/opt/ovra", "-I", "./-L x.txt", "-R"}));
  EXPECT_EQ(assemblerCommand("/opt/ovra", "a-b.txt"), (Lines{"/opt/ovra", "-I", "a-b.txt", "-R"}));
}

TEST(Assembler, RelativePathIsFoundBesideVelmoraOrOnThePathNeverInTheProject) {
  TempDir program, project, onPath;
  const std::string beside = program.write("ovra", "#!/bin/sh\n", true);
  const std::string pathTool = onPath.write("xas", "#!/bin/sh\n", true);
  project.write("xas", "#!/bin/sh\n", true);  // a project's own "xas" must not be taken
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (".:" + onPath.path().string() + ":" + oldPath).c_str(), 1);
  const std::string cwd = fs::current_path().string();
  fs::current_path(project.path());
  const std::string dir = program.path().string() + "/";
  EXPECT_EQ(findAssembler("ovra", dir), beside);
  EXPECT_EQ(findAssembler("xas", dir), pathTool);
  EXPECT_EQ(findAssembler("tools/ovra", dir), dir + "tools/ovra");
  EXPECT_EQ(findAssembler("/opt/ovra", dir), "/opt/ovra");
  EXPECT_EQ(findAssembler("nowhere", dir), "nowhere");
  fs::current_path(cwd);
  ::setenv("PATH", oldPath.c_str(), 1);
}

TEST(Assembler, StartedDirectlyWithMergedOutputAndExitCodeHandling) {
  TempDir dir;
  // Blanks and shell characters in the paths reach the program untouched.
  const std::string fake = dir.write("tools dir/fake ovra", kFakeAssembler, true);
  struct Case {
    std::string source;
    std::vector<LogLine> log;
  };
  const Case cases[] = {
      {"my game.txt",
       {{3, "Starting Assembler."},
        {3, "   " + fake + " -I my game.txt -R"},
        {3, "Assembler successfully completed."},
        {5, "   [-I]"},
        {5, "   [my game.txt]"},
        {5, "   [-R]"},
        {5, "   from stderr"}}},
      {"fail;$(touch x).txt",
       {{3, "Starting Assembler."},
        {3, "   " + fake + " -I fail;$(touch x).txt -R"},
        {1, "ERROR: Assembler completed with error 3"},
        {3, "   [-I]"},
        {3, "   [fail;$(touch x).txt]"},
        {3, "   [-R]"},
        {3, "   from stderr"}}},
  };
  for (const auto& c : cases) {
    Recorder r;
    Settings s;
    s.assemblerPath = fake;
    s.workingDir = dir.path().string();
    const AssemblerResult result = RUNASSEMBLER(c.source, s, r.logProc());
    EXPECT_EQ(result.ok(), c.source.find("fail") == std::string::npos);
    EXPECT_EQ(r.log, c.log);
  }
  EXPECT_FALSE(fs::exists(dir.path() / "x")) << "no shell ran the file name";
}

TEST(Assembler, FailureEndsTheScriptAndSuccessGoesOn) {
  TempDir dir;
  Settings s;
  s.assemblerPath = dir.write("fake", kFakeAssembler, true);
  struct Case {
    std::string source;
    Lines sent;
    bool result;
  };
  const Case cases[] = {
      {"ok.txt", {"A", "B"}, true}, {"fail.txt", {"A"}, true},  // the result of line A, the last one sent
  };
  for (const auto& c : cases) {
    FakeSender keys;
    Recorder r;
    EXPECT_EQ(
        SENDCOMMAND({"A", ":ASSEMBLER. " + c.source, "B"}, s, keys.sender(), r.logProc(), r.confirmProc()),
        c.result);
    EXPECT_EQ(keys.sentLines(), c.sent) << c.source;
  }
  FakeSender keys;
  Recorder r;
  EXPECT_FALSE(sendScript(ScriptKind::Compile, {":ASSEMBLER. fail.txt", "B"}, s, keys.sender(), r.logProc(),
                          r.confirmProc()));
  EXPECT_TRUE(keys.sent.empty());
  EXPECT_TRUE(r.logged("COMPILE command failed."));
}

TEST(Assembler, CannotStartEndsTheScriptWithAnException) {
  FakeSender keys;
  Recorder r;
  Settings s;
  s.assemblerPath = "/no/such/ovra";
  EXPECT_THROW(SENDCOMMAND({":ASSEMBLER. GAME.txt", "B"}, s, keys.sender(), r.logProc(), r.confirmProc()),
               uprocess::StartError);
  EXPECT_TRUE(keys.sent.empty());
  EXPECT_TRUE(r.logged("   /no/such/ovra -I GAME.txt -R"));
}

TEST(Assembler, CancelInTheDefaultCompileScriptStopsBeforeTheAssembler) {
  TempDir dir;
  Settings s;
  s.assemblerPath = dir.write("fake", kFakeAssembler, true);
  const std::string xb = (dir.path() / "GAME").string();
  const Lines script = defaultCompileScript("DSK4", xb, xb + "M", s.assemblerPath);
  ASSERT_EQ(script.size(), 12u);
  for (bool answer : {false, true}) {
    FakeSender keys;
    Recorder r;
    r.answer = answer;
    EXPECT_TRUE(sendScript(ScriptKind::Compile, script, s, keys.sender(), r.logProc(), r.confirmProc()));
    EXPECT_EQ(fs::exists(dir.path() / "ran"), answer);
    EXPECT_EQ(r.logged("Starting Assembler."), answer);
    EXPECT_EQ(keys.sent.size(), answer ? 10u : 7u);
    if (answer) {
      EXPECT_TRUE(r.logged("   [" + xb + ".txt]"));
    }
  }
}

// The folder of the built programs: VELMORA_BIN_DIR, else bin/ beside the
// tests/ folder this test runs from.
fs::path programDir() {
  if (const char* dir = std::getenv("VELMORA_BIN_DIR"); dir && *dir) return dir;
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "bin";
}

// The real assembler, built beside the other programs.
TEST(Assembler, RealOvraExitCodes) {
  const fs::path ovra = programDir() / "ovra";
  if (!fs::exists(ovra)) GTEST_SKIP() << "ovra is not built yet (looked for " << ovra << ")";
  TempDir dir;
  struct Case {
    std::string name;
    std::string source;  // empty: the file does not exist
    int exitCode;
    std::string warning;
  };
  const Case cases[] = {
      {"good.a99", "       DEF  START\nSTART  LI   R0,>1234\n       B    *R11\n       END\n", 0, ""},
      {"bad.a99", "       DEF  START\nSTART  FOO  R1\n       END\n", 1,
       "ERROR: Assembler completed with error 1"},
      {"missing.a99", "", 2, "ERROR: Assembler completed with error 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir.path() / c.name).string();
    if (!c.source.empty()) dir.write(c.name, c.source);
    Recorder r;
    Settings s;
    s.assemblerPath = ovra.string();
    const AssemblerResult result = RUNASSEMBLER(path, s, r.logProc());
    EXPECT_EQ(result.exitCode, c.exitCode);
    ASSERT_GE(r.log.size(), 3u);
    EXPECT_EQ(r.log[1], (LogLine{3, "   " + ovra.string() + " -I " + path + " -R"}));
    if (c.exitCode == 0) {
      EXPECT_EQ(r.log[2], (LogLine{3, "Assembler successfully completed."}));
      EXPECT_TRUE(fs::exists(dir.path() / "good.obj")) << "the object file lands beside the source";
      for (size_t i = 3; i < r.log.size(); ++i) EXPECT_EQ(r.log[i].first, 5);
    } else {
      EXPECT_EQ(r.log[2], (LogLine{1, c.warning}));
      ASSERT_GT(r.log.size(), 3u) << "the assembler's messages are logged";
      for (size_t i = 3; i < r.log.size(); ++i) EXPECT_EQ(r.log[i].first, 3);
    }
  }
}

// The shipped assembly example, assembled as the default Compile script's
// ":ASSEMBLER." line runs the assembler (with -R).
TEST(Assembler, TheDefaultScriptAssemblesTheShippedExample) {
  const fs::path ovra = programDir() / "ovra";
  if (!fs::exists(ovra)) GTEST_SKIP() << "ovra is not built yet (looked for " << ovra << ")";
  const char* source = std::getenv("VELMORA_SOURCE_DIR");
  ASSERT_TRUE(source) << "VELMORA_SOURCE_DIR names the sources";
  TempDir dir;
  // The script assembles the compiler's output, the XB file's name with .txt.
  const fs::path example = fs::path(source) / "examples" / "asm";
  fs::copy_file(example / "demo.a99", dir.path() / "GAME.txt");
  fs::copy_file(example / "equates.a99", dir.path() / "equates.a99");
  const std::string xb = (dir.path() / "GAME").string();
  Lines assemblerLines;
  for (const std::string& line : defaultCompileScript("DSK1", xb, xb + "M", ovra.string()))
    if (classifyLine(line).kind == LineKind::Assembler) assemblerLines.push_back(classifyLine(line).argument);
  ASSERT_EQ(assemblerLines, Lines{xb + ".txt"});

  Recorder r;
  Settings s;
  s.assemblerPath = ovra.string();
  const AssemblerResult result = RUNASSEMBLER(assemblerLines[0], s, r.logProc());
  std::string log;
  for (const auto& [level, line] : r.log) log += line + "\n";
  EXPECT_EQ(result.exitCode, 0) << log;
  EXPECT_NE(log.find(" -R\n"), std::string::npos) << "the script's command defines the registers\n" << log;
  EXPECT_GT(fs::file_size(dir.path() / "GAME.obj"), 0u);
}
