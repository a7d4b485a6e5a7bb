// Fuzzes the TIFILES loader on a FIAD file (TIFILES or V9T9 header).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "tifiles/utifilesedit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = fuzzsupport::writeInput("DATA", data, size);
  utifilesedit::resetState();
  (void)utifilesedit::LOADTIFILE(file);
  return 0;
}
