#include "shell/integration/uintegration.h"

#include <unistd.h>

#include <cstdlib>

#include "common/fileutil.h"
#include "common/strutil.h"
#include "shell/uprocess.h"

namespace uintegration {

namespace {

const std::string kDialogPrefix = ":DIALOG. ";
const std::string kAssemblerPrefix = ":ASSEMBLER. ";

}  // namespace

ScriptLine classifyLine(const std::string& line) {
  const std::string trimmed = strutil::trim(line);
  const std::string upper = strutil::upper(trimmed);
  if (strutil::startsWith(upper, kDialogPrefix)) {
    return {LineKind::Dialog, strutil::copyFrom(trimmed, kDialogPrefix.size() + 1)};
  }
  if (strutil::startsWith(upper, kAssemblerPrefix)) {
    return {LineKind::Assembler, strutil::copyFrom(trimmed, kAssemblerPrefix.size() + 1)};
  }
  return {LineKind::Keys, line};
}

std::vector<std::string> defaultLoadScript(const std::string& device, const std::string& fileXB) {
  return {"OLD " + device + "." + fileutil::extractFileName(fileXB) + " :RET."};
}

std::vector<std::string> defaultRunScript(const std::string& device, const std::string& fileXB) {
  return {"RUN :S+:OEM7.:S-" + device + "." + fileutil::extractFileName(fileXB) + ":S+:OEM7.:S- :RET."};
}

std::vector<std::string> defaultCompileScript(const std::string& device, const std::string& fileXB,
                                              const std::string& fileXBM, const std::string& assemblerPath) {
  std::vector<std::string> lines = {
      "RUN :S+:OEM7.:S-DSK1.COMPILER:S+:OEM7.:S- :RET.",
      ":WAIT4.:F3.",
      device + "." + fileutil::extractFileName(fileXBM) + " :RET.",
      ":RET.",
      "Y:RET.",
      "N:RET.",
      "Y:RET.",
  };
  if (!assemblerPath.empty()) {
    lines.push_back(":DIALOG. Compile successful?");
    lines.push_back(":ASSEMBLER. " + strutil::trim(fileXB) + ".txt");
    lines.push_back(":RET.:WAIT2.");
    lines.push_back("N:RET.:WAIT1.:RET.:WAIT9.");
    lines.push_back(":RET.:WAIT1.:RET.");
  }
  return lines;
}

uint16_t parseDelay(const std::string& text) {
  const std::string digits = strutil::trim(text);
  if (digits.empty()) return kDefaultDelay;
  uint32_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return kDefaultDelay;
    value = value * 10 + static_cast<uint32_t>(c - '0');
    if (value > 0xFFFF) return kDefaultDelay;
  }
  return static_cast<uint16_t>(value);
}

std::vector<std::string> assemblerCommand(const std::string& assemblerPath, const std::string& sourceFile) {
  const std::string file = strutil::startsWith(sourceFile, "-") ? "./" + sourceFile : sourceFile;
  return {assemblerPath, "-I", file, "-R"};
}

std::string findAssembler(const std::string& assemblerPath, const std::string& programDir) {
  if (assemblerPath.empty() || assemblerPath[0] == '/') return assemblerPath;
  auto runnable = [](const std::string& path) {
    return fileutil::fileExists(path) && ::access(path.c_str(), X_OK) == 0;
  };
  std::string dir = programDir;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  if (assemblerPath.find('/') != std::string::npos || runnable(dir + assemblerPath))
    return dir + assemblerPath;
  const char* path = std::getenv("PATH");
  for (const std::string& folder : strutil::split(path ? path : "", ':')) {
    // Empty and relative entries would mean the project's folder.
    if (folder.empty() || folder[0] != '/') continue;
    if (runnable(folder + "/" + assemblerPath)) return folder + "/" + assemblerPath;
  }
  return assemblerPath;
}

AssemblerResult RUNASSEMBLER(const std::string& sourceFile, const Settings& settings, const TLOGPROC& log) {
  // The file is one argument; blanks between the token and the name are
  // not part of it.
  const auto argv = assemblerCommand(findAssembler(settings.assemblerPath, fileutil::programDir()),
                                     strutil::trim(sourceFile));
  log(3, "Starting Assembler.");
  log(3, "   " + strutil::join(argv, " "));
  const auto output = uprocess::run(argv, settings.workingDir, uprocess::StandardError::Merge);
  AssemblerResult result{output.exitCode};
  if (!result.ok()) {
    log(1, "ERROR: Assembler completed with error " + strutil::str(result.exitCode));
  } else {
    log(3, "Assembler successfully completed.");
  }
  const int32_t outputLevel = result.ok() ? 5 : 3;
  for (const auto& line : strutil::splitLines(output.standardOutput)) log(outputLevel, "   " + line);
  return result;
}

bool SENDCOMMAND(const std::vector<std::string>& lines, const Settings& settings, const KeySender& keys,
                 const TLOGPROC& log, const ConfirmProc& confirm) {
  if (keys.setDelay) keys.setDelay(parseDelay(settings.delayText));
  const THandle window =
      keys.GETWINDOWHANDLE ? keys.GETWINDOWHANDLE(settings.targetKind, settings.targetIdentifier) : 0;
  if (window == 0) {
    log(1, "Warning: Window Handle for Integration not found. Emulator running?");
    return false;
  }
  std::optional<bool> lastKeys;
  bool assemblerFailed = false;
  for (const auto& text : lines) {
    const ScriptLine line = classifyLine(text);
    if (line.kind == LineKind::Dialog) {
      log(5, "Display Dialog.");
      if (!confirm || !confirm("Velmora Integration", line.argument)) break;
    } else if (line.kind == LineKind::Assembler) {
      if (!RUNASSEMBLER(line.argument, settings, log).ok()) {
        assemblerFailed = true;
        break;
      }
    } else {
      lastKeys = keys.SENDKEYS && keys.SENDKEYS(window, line.argument);
    }
  }
  if (lastKeys) return *lastKeys;
  return !lines.empty() && !assemblerFailed;
}

const char* scriptName(ScriptKind kind) {
  switch (kind) {
    case ScriptKind::Load:
      return "LOAD";
    case ScriptKind::Run:
      return "RUN";
    case ScriptKind::Compile:
      return "COMPILE";
  }
  return "";
}

bool sendScript(ScriptKind kind, const std::vector<std::string>& lines, const Settings& settings,
                const KeySender& keys, const TLOGPROC& log, const ConfirmProc& confirm) {
  const std::string name = scriptName(kind);
  log(2, "Integration: Send " + name + " command.");
  // A failure that was already warned about (no emulator window, the
  // assembler's error) counts once.
  bool warned = false;
  const TLOGPROC noting = [&log, &warned](int32_t level, const std::string& line) {
    if (level <= 1) warned = true;
    log(level, line);
  };
  const bool ok = SENDCOMMAND(lines, settings, keys, noting, confirm);
  if (!ok) log(warned ? 2 : 1, name + " command failed.");
  return ok;
}

AutoBoxes autoBoxClicked(AutoBoxes boxes, ScriptKind clicked) {
  const auto index = static_cast<size_t>(clicked);
  if (boxes[index]) {
    for (size_t i = 0; i < boxes.size(); ++i) boxes[i] = (i == index);
  }
  return boxes;
}

std::optional<ScriptKind> automaticScript(const AutoBoxes& boxes) {
  for (ScriptKind kind : {ScriptKind::Load, ScriptKind::Run, ScriptKind::Compile}) {
    if (boxes[static_cast<size_t>(kind)]) return kind;
  }
  return std::nullopt;
}

GroupLayout integrationGroupLayout(int groupWidth) {
  GroupLayout layout;
  const int w = (groupWidth - 80) / 3;
  layout.memoWidth = w;
  layout.memoLeft = {10, w + 20, 2 * w + 30};
  layout.checkLeft = {20, w + 30, 2 * w + 40};
  return layout;
}

}  // namespace uintegration
