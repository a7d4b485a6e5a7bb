// Fuzzes the library and package readers: the input holds a package file, a
// user library and an SXB source that calls into them (cut by fuzz_split.h).
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/fileutil.h"
#include "fuzz_split.h"
#include "fuzz_support.h"
#include "translator/usxb2xb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool init = [] {
    usxb2xb::setStdLibPath(VELMORA_STDLIB_PATH);
    return true;
  }();
  (void)init;
  const auto parts = fuzzsupport::splitInput(data, size, 3);
  const std::string package = fuzzsupport::scratchPath("fuzz.xbpkg");
  const std::string library = fuzzsupport::scratchPath("fuzz.xblib");
  const std::string source = fuzzsupport::scratchPath("prog.sxb");
  fileutil::writeFile(package, parts[0]);
  fileutil::writeFile(library, parts[1]);
  fileutil::writeFile(source, parts[2]);
  usxb2xb::SXBTOXB(source, fuzzsupport::scratchPath("prog.xb"), 100, 10, 20000, 30000,
                   [](int32_t, const std::string&) {}, package, library, "-debug -STDLIB ");
  return 0;
}
