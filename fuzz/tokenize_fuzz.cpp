// Fuzzes the tokenizer: the input holds a cross-reference file, whose short
// names the tokenizer reads first, and an XB text (cut by fuzz_split.h);
// PROGRAM, MERGE and cross-reference files are written.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/fileutil.h"
#include "fuzz_split.h"
#include "fuzz_support.h"
#include "tokenizer/utokenize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzzsupport::splitInput(data, size, 2);
  const std::string xref = fuzzsupport::scratchPath("prog.vxr");
  const std::string xb = fuzzsupport::scratchPath("prog.xb");
  fileutil::writeFile(xref, parts[0]);
  fileutil::writeFile(xb, parts[1]);
  utokenize::TOKENIZE(xb, fuzzsupport::scratchPath("prog.prg"), fuzzsupport::scratchPath("prog.mrg"), xref,
                      [](int32_t, const std::string&) {}, "-mem=AUTO");
  return 0;
}
