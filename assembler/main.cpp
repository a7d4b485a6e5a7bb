// ovra: the TMS9900 cross-assembler's console entry.
#include <iostream>
#include <string>
#include <vector>

#include "assembler.h"
#include "heapreserve.h"
#include "options.h"
#include "paths.h"

// Parses the options once to size a heap reservation for the input source, then runs the assembler
// with the arguments and the executable's path, flushing standard output before returning its exit
// code.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ovra::reserveHeapForSource(ovra::parseOptions(args).input);
  int code = ovra::runOvra(args, ovra::executablePath(argv[0]), std::cout, std::cerr);
  std::cout.flush();
  return code;
}
