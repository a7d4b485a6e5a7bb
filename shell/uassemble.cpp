/*
 * Runs the external assembler as a child process for one source file and output form, turns its
 * report into log lines and a list of written files, and predicts the file names a form produces.
 * assemble relies on the report's line shapes: "  FILE" lines name outputs, lines starting with
 * five asterisks are errors, and other lines starting with an asterisk are skipped.
 */
#include "shell/uassemble.h"

#include <algorithm>

#include "common/fileutil.h"
#include "common/strutil.h"
#include "shell/uprocess.h"

namespace uassemble {

std::string ovraBesideProgram() { return fileutil::programDir() + "ovra"; }

namespace {

// Ovra's default name of its first output: image NAME, cart NAMEC.bin, bin
// NAME.bin, xb NAMEX.
std::string firstOutput(const std::string& source, const std::string& form) {
  // For form "cart" and a base name GAME this gives GAMEC.bin; any unknown form falls back to the
  // bare name, as image does.
  const std::string base = fileutil::changeFileExt(source, "");
  if (form == "cart") return base + "C.bin";
  if (form == "bin") return base + ".bin";
  if (form == "xb") return base + "X";
  return base;
}

}  // namespace

std::vector<std::string> outputNames(const std::string& source, const std::string& form) {
  std::string name = firstOutput(source, form);
  std::replace(name.begin(), name.end(), '\\', '/');
  std::vector<std::string> names{name};
  if (form != "image") return names;
  // For image, further names come from raising the last character: GAME gives GAMF, GAMG and so on
  // up to GAM~. The sequence stops at '~', at any character outside printable ASCII, and before
  // the last character would become '/' or '\\'.
  auto raisable = [](char c) { return c >= ' ' && c < '~' && c + 1 != '/' && c + 1 != '\\'; };
  while (!name.empty() && raisable(name.back())) {
    ++name.back();
    names.push_back(name);
  }
  return names;
}

bool formGoesOnDisk(const std::string& form) { return form == "image" || form == "xb"; }

Result assemble(const std::string& ovra, const std::string& source, const std::string& form, ulog::LogWriter& log) {
  Result result;
  uprocess::ProcessOutput output;
  try {
    // Standard error is merged into standardOutput, so its lines are parsed as well.
    output = uprocess::run({ovra, "-I", source, "-F", form, "-R"}, "", uprocess::StandardError::Merge);
  } catch (const std::exception& e) {
    log.WRITELOGLINE(0, "Error: Ovra cannot be started (" + ovra + "): " + e.what());
    return result;
  }
  // Counted so that the generic exit-code error is logged only when the report itself logged no
  // error.
  const int errorsBefore = log.errors();
  // "  FILE <name> AT >A000, 18 BYTES": the name runs up to the last " AT >".
  const std::string filePrefix = "  FILE ";
  for (const std::string& raw : strutil::split(output.standardOutput, '\n')) {
    const std::string line = strutil::trimRight(raw);
    if (line.rfind(filePrefix, 0) == 0) {
      // rfind takes the last " AT >", so a name containing that text stays whole. For "  FILE GAME
      // AT >A000, 18 BYTES" the name is GAME and the log shows ">A000, 18 BYTES".
      const size_t at = line.rfind(" AT >");
      // at <= the prefix size would mean an empty name, so such lines are skipped.
      if (at == std::string::npos || at <= filePrefix.size()) continue;
      const std::string name = line.substr(filePrefix.size(), at - filePrefix.size());
      result.files.push_back(name);
      log.WRITELOGLINE(-1, "Assembly: " + name + " written (" + line.substr(at + 4) + ").");
    } else if (line.rfind("*****", 0) == 0) {
      log.WRITELOGLINE(0, "Error: " + source + ": " + strutil::trim(line.substr(5)));
    } else if (!strutil::trim(line).empty() && line[0] != '*') {  // not the banner
      log.WRITELOGLINE(2, strutil::trim(line));
    }
  }
  if (output.exitCode != 0) {
    if (log.errors() == errorsBefore)
      log.WRITELOGLINE(0, "Error: Ovra ended with result code " + std::to_string(output.exitCode) + " on " +
                              source + ".");
    // A failed run reports no files, even if some were listed.
    result.files.clear();
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace uassemble
