// Fuzzes the character-set loader on a ".cset" file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "chared/uticharset.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The loader reads from a path, so the input goes to a scratch file that is truncated on each
  // run.
  const std::string file = fuzzsupport::writeInput("chars.cset", data, size);
  uTICharset::INITCSET();
  if (uTICharset::LOADCSET(file)) {
    // All sets and codes are queried only after a successful load.
    for (int set = 0; set < uTICharset::kSetCount; ++set)
      for (int code = 0; code < uTICharset::kCodeCount; ++code) (void)uTICharset::GetCharIfDefined(set, code);
  }
  return 0;
}
