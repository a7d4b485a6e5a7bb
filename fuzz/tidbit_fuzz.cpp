// Fuzzes the TidBit translator on a labelled BASIC text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tidbit/tidbit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  bool complete = false;
  tidbit::translateText(source, 100, 10, [](int32_t, const std::string&) {}, &complete);
  return 0;
}
