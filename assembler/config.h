// ovra's configuration file: the executable's path with ".ini", sections
// CONFIG (EXTENSIONS, INCLUDE) and SUBSTITUTE (COPY name prefixes).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ovra {

struct Config {
  std::string path;
  std::string extensions;  // at most 255 characters, empty when absent
  std::string include;
  std::vector<std::pair<std::string, std::string>> substitutes;  // in file order
};

// A missing or unreadable file gives empty values.
Config loadConfig(const std::string& path);

// The running executable's path with its extension replaced by ".ini".
std::string configPathFor(const std::string& executable);

}  // namespace ovra
