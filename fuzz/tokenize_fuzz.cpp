// Fuzzes the tokenizer: the input is an XB text; PROGRAM, MERGE and
// cross-reference files are written.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "tokenizer/utokenize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string xb = fuzzsupport::writeInput("prog.xb", data, size);
  const std::string xref = fuzzsupport::scratchPath("prog.vxr");
  std::filesystem::remove(xref);
  utokenize::TOKENIZE(xb, fuzzsupport::scratchPath("prog.prg"), fuzzsupport::scratchPath("prog.mrg"), xref,
                      [](int32_t, const std::string&) {}, "-mem=AUTO");
  return 0;
}
