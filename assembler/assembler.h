// One run of the assembler: options, files, the two passes, the end records
// and reports, and the result code.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "symbols.h"

namespace ovra {

struct Assembler;

enum ResultCode : int {
  kResultOk = 0,
  kResultErrors = 1,
  kResultInput = 2,
  kResultOutput = 3,
  kResultSymbolOverflow = 4,
  kResultMemory = 5,
};

struct RunHooks {
  // Replaces the symbol table's record maker (the out-of-memory path).
  std::function<std::unique_ptr<Symbol>()> makeSymbol;
};

// args excludes the program name; executable is the running program's path
// (its ".ini" is the configuration file).
int runOvra(const std::vector<std::string>& args, const std::string& executable, std::ostream& console,
            std::ostream& errorOut, const RunHooks& hooks = {});

// Runs one pass over the source (used by the tests of single statements too).
void runPass(Assembler& a, int pass);
// Handles one source line of the current pass.
void processLine(Assembler& a, std::string_view line);

}  // namespace ovra
