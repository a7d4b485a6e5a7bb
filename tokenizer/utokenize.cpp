#include "tokenizer/utokenize.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "common/fileutil.h"
#include "common/strutil.h"
#include "common/ulog.h"
#include "tokenizer/runlog.h"

namespace utokenize {

namespace {

constexpr size_t kMaxMemBase = 10;

// Value of "-mem=": up to the next blank, at most 10 characters, upper case.
std::string memBaseOption(const std::string& upperOptions, size_t at) {
  const size_t start = at + 5;
  size_t end = upperOptions.find(' ', start);
  if (end == std::string::npos) end = upperOptions.size();
  return upperOptions.substr(start, std::min(end - start, kMaxMemBase));
}

// Builds a file's bytes and puts them in place whole: an interrupted or
// failed run leaves the previous file as it was. False with the reason.
template <typename Build>
bool writeOutput(const std::string& name, Build build, std::string& why) {
  try {
    if (fileutil::writeFile(name, build(), &why)) return true;
    why = name + " " + why;
    return false;
  } catch (const std::exception& e) {
    why = e.what();
    return false;
  }
}

// A failure and its cause on one line, so that whoever sees the failure
// also sees why.
std::string withCause(const std::string& failure, const std::string& cause) {
  return failure + " (" + cause + ")";
}

// An output that is also an input or another output would destroy that
// file. Returns the failing step's code after logging its error, or 0.
// Each name is looked up in the file system at most once, however many
// others it is compared with.
int32_t refuseClashingOutputs(const std::string& xbFile, const std::string& programFile,
                              const std::string& mergeFile, const std::string& xrefFile) {
  enum Name { kXb, kXref, kProgram, kMerge, kNames };
  const std::string* const names[kNames] = {&xbFile, &xrefFile, &programFile, &mergeFile};
  std::optional<std::filesystem::path> currentDir;
  std::optional<fileutil::FileIdentity> ids[kNames];
  const auto identity = [&](Name n) -> const fileutil::FileIdentity& {
    if (!ids[n]) {
      if (!currentDir) {
        std::error_code ec;
        currentDir = std::filesystem::current_path(ec);  // empty when the folder is gone
      }
      ids[n] = fileutil::fileIdentity(*names[n], *currentDir);
    }
    return *ids[n];
  };
  const struct {
    Name output;
    int32_t rc;
    const char* error;
    std::vector<std::pair<Name, const char*>> others;
  } steps[] = {
      {kMerge,
       30,
       "Error writing MERGE-File ",
       {{kXb, "the XB text file"}, {kXref, "the X-Ref file"}, {kProgram, "the PROGRAM-File"}}},
      {kProgram, 40, "Error writing PROGRAM-File ", {{kXb, "the XB text file"}, {kXref, "the X-Ref file"}}},
      {kXref, 50, "Error writing variable X-Ref file ", {{kXb, "the XB text file"}}},
  };
  for (const auto& step : steps) {
    const std::string& output = *names[step.output];
    if (output.empty()) continue;
    for (const auto& [other, what] : step.others) {
      if (names[other]->empty()) continue;
      if (output != *names[other] && !fileutil::sameFile(identity(step.output), identity(other))) continue;
      say(WRITELOG, 0, withCause(step.error + output, output + " is also " + what + "; nothing is written"));
      return step.rc;
    }
  }
  return 0;
}

}  // namespace

void setLogVerbosity(int32_t verbosity) {
  TRACELINES = verbosity >= 5;
  LISTVARS = verbosity >= 3;
}

int32_t TOKENIZE(const std::string& xbFile, const std::string& programFile, const std::string& mergeFile,
                 const std::string& xrefFile, TLOGPROC log, const std::string& options) {
  // Errors the conversion logs without failing a step (an unresolved
  // label, say) still mean the program is wrong: they are counted here, so
  // that the files of the last good build are not replaced by it.
  static int32_t errorsLogged;
  errorsLogged = 0;
  WRITELOG = [log = std::move(log)](int32_t level, const std::string& message) {
    if (level == 0 || ulog::isErrorMessage(message)) ++errorsLogged;
    if (log) log(level, message);
  };
  IV254 = false;
  MEMBASE = "AUTO";
  int32_t rc = 0;

  const std::string upperOptions = strutil::upper(options);
  if (const size_t at = upperOptions.find("-MEM="); at != std::string::npos) {
    MEMBASE = memBaseOption(upperOptions, at);
    say(WRITELOG, 5, "MemBase: " + MEMBASE);
    if (MEMBASE == "FILES(0)") say(WRITELOG, 1, "Warning: CALL FILES(0) does not work on real hardware!");
    if (MEMBASE == "IV254") IV254 = true;
  }
  TIBAS = upperOptions.find("-TIBAS") != std::string::npos;
  const int32_t clash = refuseClashingOutputs(xbFile, programFile, mergeFile, xrefFile);

  std::string why;
  std::optional<std::string> text = fileutil::readFile(xbFile, &why);
  const bool unreadable = !text && why == fileutil::kReadFailed;
  if (!text && !unreadable) {
    say(WRITELOG, 0, withCause("Error opening file " + xbFile, xbFile + " " + why));
    rc = 10;
  }
  say(WRITELOG, 3, "");
  say(WRITELOG, 2, "Read file " + xbFile + " into memory");
  if (rc == 0) {
    if (unreadable) {
      say(WRITELOG, 0, "Error reading file " + xbFile);
      rc = 11;
    } else {
      loadLines(*text);
      // The lines have their own copies: the text's memory, given back now,
      // serves the conversion's token bytes instead of new pages.
      text.reset();
      say(WRITELOG, 3, "");
    }
  }

  // The short names are read (and their messages given) whatever became of
  // the XB text; the first failure keeps its code.
  const int32_t xrefRc = readShortNames(xrefFile, WRITELOG);
  if (rc == 0) rc = xrefRc;
  if (clash != 0) rc = clash;

  if (rc == 0) {
    try {
      CONVERTLINES();
    } catch (const std::exception& e) {
      say(WRITELOG, 0, withCause("Error converting file " + xbFile, e.what()));
      rc = 20;
    }
  }
  say(WRITELOG, 3, "");
  if (rc == 0 && errorsLogged > 0) {
    say(WRITELOG, 2, "No file written: the program has errors; the files of the last good build stay.");
    rc = 21;
  }

  if (!mergeFile.empty() && rc == 0) {
    say(WRITELOG, 2, "Writing MERGE-File   " + mergeFile);
    if (std::string why; !writeOutput(mergeFile, mergeFileBytes, why)) {
      say(WRITELOG, 0, withCause("Error writing MERGE-File " + mergeFile, why));
      rc = 30;
    }
  }
  if (!programFile.empty() && rc == 0) {
    say(WRITELOG, 2, "Writing PROGRAM-File " + programFile);
    if (std::string why; !writeOutput(programFile, programFileBytes, why)) {
      say(WRITELOG, 0, withCause("Error writing PROGRAM-File " + programFile, why));
      rc = 40;
    }
  }
  if (!xrefFile.empty() && rc == 0) rc = writeVarXRef(xrefFile, WRITELOG);

  if (rc != 0) say(WRITELOG, 2, "Errors found, RC=" + strutil::str(rc));
  return rc;
}

}  // namespace utokenize
