// Emulator integration scripts: the Load, Run and Compile scripts of a
// project drive an emulator window through the key-sending layer and can run
// the Ovra assembler. Qt-free; the window supplies the settings, the log, a
// confirmation box and the key sender.
//
// Script lines are classified by their trimmed text in upper case:
//   ":DIALOG. question"      ask the user (Yes goes on, Cancel ends the script)
//   ":ASSEMBLER. file"       run the assembler on the file
//   anything else            keystrokes, handed untrimmed to the key sender
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/logproc.h"

namespace uintegration {

// ---- script lines ----------------------------------------------------------

enum class LineKind { Keys, Dialog, Assembler };

struct ScriptLine {
  LineKind kind = LineKind::Keys;
  // Dialog: the question; Assembler: the source file; Keys: the untrimmed line.
  std::string argument;
};

ScriptLine classifyLine(const std::string& line);

// ---- default scripts -------------------------------------------------------

// `device` is DEFDEV ("DSK4"); `fileXB` and `fileXBM` are the texts of the
// PROGRAM and MERGE file fields of the Project tab.
std::vector<std::string> defaultLoadScript(const std::string& device, const std::string& fileXB);
std::vector<std::string> defaultRunScript(const std::string& device, const std::string& fileXB);
// 7 lines; 12 when `assemblerPath` (ASSPATH) is not empty.
std::vector<std::string> defaultCompileScript(const std::string& device, const std::string& fileXB,
                                              const std::string& fileXBM, const std::string& assemblerPath);

// ---- the runner ------------------------------------------------------------

// Window handle of the key-sending layer; 0 means no window.
using THandle = uint64_t;

// The key-sending layer as the runner sees it. uwinkeysend::keySender()
// gives the X11 one; tests give their own.
struct KeySender {
  std::function<THandle(int32_t kind, const std::string& identifier)> GETWINDOWHANDLE;
  std::function<bool(THandle window, const std::string& line)> SENDKEYS;
  std::function<void(uint16_t milliseconds)> setDelay;  // WINKEYSENDDELAY
};

// The Preferences values a run needs.
struct Settings {
  int32_t targetKind = 0;                       // RGIntTarget: 0 None, 1 Classic99, 2 class name, 3 title
  std::string targetIdentifier = "TIWndClass";  // EdIntStr
  std::string delayText = "20";                 // EdIntDel, as typed
  std::string assemblerPath;                    // ASSPATH
  std::string workingDir;                       // where the assembler runs; empty: the current folder
};

// Yes (true) or Cancel (false) on a box titled `title` showing `question`.
using ConfirmProc = std::function<bool(const std::string& title, const std::string& question)>;

constexpr uint16_t kDefaultDelay = 20;

// The keystroke delay from the text of the delay field: an unsigned number
// of up to 16 bits, anything else gives 20.
uint16_t parseDelay(const std::string& text);

// Result of an assembler run.
struct AssemblerResult {
  int exitCode = 0;
  bool ok() const { return exitCode == 0; }
};

// The program and arguments that assemble `sourceFile`: ASSPATH -I file -R.
// A file name that begins with "-" gets "./" in front, so that it can never be
// read as an option.
std::vector<std::string> assemblerCommand(const std::string& assemblerPath, const std::string& sourceFile);
// Where the assembler setting points: an absolute path as it is; a relative
// path beside Velmora (`programDir`); a bare name beside Velmora, else in the
// absolute folders of PATH. Never in the project's folder, which the
// assembler runs in. Unfound names come back as they are (starting fails).
std::string findAssembler(const std::string& assemblerPath, const std::string& programDir);

// Starts the assembler directly (no command interpreter), standard error
// merged into the collected output, and logs the start, the exit code and
// the output. Throws uprocess::StartError when it cannot be started.
AssemblerResult RUNASSEMBLER(const std::string& sourceFile, const Settings& settings, const TLOGPROC& log);

// Runs a script. Returns the result of the last keystroke line sent. When no
// keystroke line was sent: false when no window was found, the script is
// empty or an assembler run failed; true otherwise (dialog and assembler
// lines that all went well, or a Cancel). An assembler that cannot be
// started throws uprocess::StartError out of here; the script ends there.
bool SENDCOMMAND(const std::vector<std::string>& lines, const Settings& settings, const KeySender& keys,
                 const TLOGPROC& log, const ConfirmProc& confirm);

// ---- the Load, Run and Compile buttons --------------------------------------

enum class ScriptKind { Load = 0, Run = 1, Compile = 2 };

// "LOAD", "RUN", "COMPILE".
const char* scriptName(ScriptKind kind);

// The button action (also the automatic run after a build): logs
// "Integration: Send LOAD command." at level 2, runs the script and logs
// "LOAD command failed." at level 1 when it returns false.
bool sendScript(ScriptKind kind, const std::vector<std::string>& lines, const Settings& settings,
                const KeySender& keys, const TLOGPROC& log, const ConfirmProc& confirm);

// ---- Auto check boxes ------------------------------------------------------

// Check states of Auto-Load, Auto-Run and Auto-Compile, indexed by ScriptKind.
using AutoBoxes = std::array<bool, 3>;

// The boxes after `clicked` was clicked and now has the state in `boxes`:
// a checked box unchecks the other two; unchecking changes nothing else.
AutoBoxes autoBoxClicked(AutoBoxes boxes, ScriptKind clicked);

// The script that runs automatically after a build: Load before Run before
// Compile; none when no box is checked.
std::optional<ScriptKind> automaticScript(const AutoBoxes& boxes);

// ---- layout of the Project tab's integration group --------------------------

struct GroupLayout {
  int memoWidth = 0;
  std::array<int, 3> memoLeft{};   // MemoIntLoad, MemoIntRun, MemoIntCompile
  std::array<int, 3> checkLeft{};  // Auto-Load, Auto-Run, Auto-Compile
};

GroupLayout integrationGroupLayout(int groupWidth);

}  // namespace uintegration
