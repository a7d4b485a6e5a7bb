// Test support: runs a program of the build and collects its exit status,
// standard output and standard error.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/fileutil.h"

struct ProcessResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string shellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The executables of the build: $VELMORA_BIN_DIR, else bin/ beside the
// folder of the running test (build/tests -> build/bin).
inline std::string binDir() {
  const char* dir = std::getenv("VELMORA_BIN_DIR");
  return dir ? dir : fileutil::programDir() + "../bin";
}

inline std::string sourceDir() {
  const char* dir = std::getenv("VELMORA_SOURCE_DIR");
  return dir ? dir : ".";
}

// Runs build/bin/<program> with `args`; output goes through scratch files.
inline ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args,
                                const std::string& workDir = ".") {
  namespace fs = std::filesystem;
  fs::path scratch = fs::temp_directory_path() / ("velmora_run_" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  std::string command = "cd " + shellQuote(workDir) + " && " + shellQuote(binDir() + "/" + program);
  for (const auto& a : args) command += " " + shellQuote(a);
  command += " >" + shellQuote((scratch / "out").string()) + " 2>" + shellQuote((scratch / "err").string()) +
             " </dev/null";
  ProcessResult r;
  int raw = std::system(command.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = fileutil::readFile((scratch / "out").string()).value_or("");
  r.err = fileutil::readFile((scratch / "err").string()).value_or("");
  fs::remove_all(scratch);
  return r;
}
