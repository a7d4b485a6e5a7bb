// One file of a loadable form, as it goes to the disk.
#pragma once

#include <cstdint>
#include <string>

namespace ovra {

struct LoadFile {
  std::string name;   // host file name
  std::string bytes;  // the whole file, header included
  uint32_t address = 0;  // where its code begins in memory
  uint32_t length = 0;   // bytes of code in it
};

}  // namespace ovra
