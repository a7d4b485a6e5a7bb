// The build pipeline of the Export menu: "SXB to XB", "Tokenize", "Build
// Project" and "TIdBit", without any window. The window and the command-line
// tool hand in the project as the Project tab shows it and the few window
// actions the steps need; everything else happens here.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/ulog.h"
#include "shell/uproject.h"

namespace ubuild {

// A number field that does not hold a whole number; the command ends before
// anything is saved.
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class AutoScript { None, Load, Run, Compile };

struct BuildSummary {
  int32_t errors = 0;
  int32_t warnings = 0;
  bool showIntegrationPanel = false;
  // "Errors: 1,  Warnings: 0." when a box titled "Attention" is due; else empty.
  std::string attention;
};

struct BuildContext {
  uproject::TProject project;     // the Project tab's fields
  std::string sxbFile;            // the open source
  std::string projectFile;        // EdFilePrj
  std::string programDir;         // where "./LIB/..." packages are found
  int32_t integrationTarget = 0;  // 0 "None"
  ulog::LogWriter* log = nullptr;
  std::string assembler;          // Ovra's executable; empty: the one beside this program

  // Window actions; each may stay empty.
  std::function<void()> saveFile;                         // SAVEFILE
  std::function<void(const std::string& xbFile)> showXb;  // load the XB view, read-only
  std::function<void()> clearVxrLoaded;                   // VXRLOADED := false
  std::function<void()> clearLog;
  std::function<void(const BuildSummary&)> summarize;  // Log tab, panel, status bar, message box
  std::function<void(int milliseconds)> pause;
  std::function<std::string()> shortTime;
  std::function<std::string()> shortDate;
  // Asked before the post-processing command runs, with the command as the
  // project names it: a project file from elsewhere can name any program, so
  // nothing runs unless this answers true. Empty: never run.
  std::function<bool(const std::string& command)> trustPostProcessing;
  // Asked before a step writes outputs that lie outside the project file's
  // folder, with those paths: a project file from elsewhere could name any
  // file the user may write. Empty, or false: the step writes nothing.
  std::function<bool(const std::vector<std::string>& paths)> trustOutsidePaths;
  // How the user trusts a project, said after a refusal (the command line
  // names its flag); may stay empty.
  std::string trustHint;
};

// The files a step writes that the project names, in the project's order:
// the XB text; with `tokenizing` the PROGRAM and MERGE files that are built
// and the cross-reference; with `wholeBuild` the disk image and the first
// output of the assembly, so that a build asks once, before it writes.
std::vector<std::string> projectOutputs(const uproject::TProject& project, bool tokenizing, bool wholeBuild);

// Trimmed text to an integer, as the number fields are read.
int32_t fieldToInt(const std::string& field);
// The package file of the selected item: empty, or the item under the
// program's folder (folder names matched without regard to letter case).
std::string packageFile(const std::string& programDir, const std::string& item);

void MenuSXBtoXBClick(BuildContext& ctx);
void MenuTokenizeClick(BuildContext& ctx);
// Runs both steps, the summary and the post-processing; returns the script
// that should run automatically afterwards. A translation with errors ends
// the build before the tokenizer runs; a build with errors ends with the
// line "Build failed: N errors." ("1 error." for one).
AutoScript MenuBuildClick(BuildContext& ctx);
void MenuTIdBitClick(BuildContext& ctx);

}  // namespace ubuild
