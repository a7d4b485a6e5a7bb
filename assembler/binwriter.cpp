/*
 * Copies the memory from lowest() up to highest(), or nothing when no byte is covered.
 */
#include "binwriter.h"

namespace ovra {

std::string binaryBytes(const Memory& m) {
  if (m.empty()) return {};
  uint32_t from = m.lowest(), to = m.highest();
  return std::string(reinterpret_cast<const char*>(m.bytes.data()) + from, to - from);
}

}  // namespace ovra
