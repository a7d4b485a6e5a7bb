// Fuzzes the lister: the input is a file that may be a TI program in any
// form, damaged or foreign, and also a single token line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lister/lister.h"
#include "lister/tokenline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  lister::listProgramFile(bytes, "fuzz");
  lister::listTokens(bytes);
  return 0;
}
