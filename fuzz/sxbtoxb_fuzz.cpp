// Fuzzes the SXB translator: the input is an SXB source file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "translator/usxb2xb.h"

namespace {
constexpr size_t kMaxFuzzLines = 64;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool init = [] {
    usxb2xb::setStdLibPath(VELMORA_STDLIB_PATH);
    return true;
  }();
  (void)init;
  // Most mutations leave a block open and the translator then runs its whole
  // line table; a short program reaches the same rules many times faster.
  size_t lines = 0;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n' && ++lines > kMaxFuzzLines) return 0;
  }
  const std::string sxb = fuzzsupport::writeInput("prog.sxb", data, size);
  usxb2xb::SXBTOXB(sxb, fuzzsupport::scratchPath("prog.xb"), 100, 10, 20000, 30000,
                   [](int32_t, const std::string&) {}, "", "", "-debug");
  return 0;
}
