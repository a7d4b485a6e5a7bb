// Fuzzes the XB check: any bytes as XB text, in both dialects; every message
// must format.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "xbcheck/xbcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (xbcheck::Dialect d : {xbcheck::Dialect::ExtendedBasic, xbcheck::Dialect::TiBasic}) {
    xbcheck::Options options;
    options.dialect = d;
    for (const xbcheck::Message& m : xbcheck::check(text, options)) (void)xbcheck::format(m, d, 1);
  }
  return 0;
}
