// Raw binaries: the memory from the program's lowest to its highest byte,
// gaps filled with zeros, no header.
#pragma once

#include <string>

#include "memimage.h"

namespace ovra {

std::string binaryBytes(const Memory& m);

}  // namespace ovra
