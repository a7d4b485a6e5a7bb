// Cuts one fuzz input into several files: the first bytes say where each part
// ends, so the fuzzer can grow every part independently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzsupport {

// `parts` pieces; the first parts-1 bytes of the input each choose how much of
// what is left the next piece takes (0 none, 255 all). The last piece takes the rest.
inline std::vector<std::string> splitInput(const uint8_t* data, size_t size, size_t parts) {
  std::vector<std::string> pieces;
  const size_t header = parts - 1;
  if (size < header) return std::vector<std::string>(parts);
  const char* rest = reinterpret_cast<const char*>(data + header);
  size_t left = size - header;
  for (size_t i = 0; i + 1 < parts; ++i) {
    const size_t take = left * data[i] / 255;
    pieces.emplace_back(rest, take);
    rest += take;
    left -= take;
  }
  pieces.emplace_back(rest, left);
  return pieces;
}

}  // namespace fuzzsupport
