// Fuzzes the SXB translator: the input is an SXB source file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "translator/usxb2xb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool init = [] {
    usxb2xb::setStdLibPath(VELMORA_STDLIB_PATH);
    return true;
  }();
  (void)init;
  const std::string sxb = fuzzsupport::writeInput("prog.sxb", data, size);
  usxb2xb::SXBTOXB(sxb, fuzzsupport::scratchPath("prog.xb"), 100, 10, 20000, 30000,
                   [](int32_t, const std::string&) {}, "", "", "-debug");
  return 0;
}
