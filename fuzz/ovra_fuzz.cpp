// Fuzzes Ovra: both passes over an assembly source, writing the object file
// and a listing with the symbol table and the segment sizes.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "assembler.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A COPY file beside the source, as the example program expects.
  static const bool init = [] {
    const std::string equates = "SCREEN EQU  >0000+2*32\nR0     EQU  0\nR1     EQU  1\nR2     EQU  2\n";
    fuzzsupport::writeInput("equates.a99", reinterpret_cast<const uint8_t*>(equates.data()), equates.size());
    return true;
  }();
  (void)init;
  const std::string source = fuzzsupport::writeInput("prog.a99", data, size);
  const std::vector<std::string> args = {"-I" + source, "-O" + fuzzsupport::scratchPath("prog.obj"),
                                         "-L" + fuzzsupport::scratchPath("prog.lst"), "-S", "-s"};
  std::ostringstream console, errors;
  ovra::runOvra(args, fuzzsupport::scratchPath("ovra"), console, errors);
  return 0;
}
