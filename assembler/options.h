// Command line of ovra: options, their values and the usage text.
#pragma once

#include <string>
#include <vector>

namespace ovra {

struct Options {
  bool usage = false;  // no argument, or "?" first
  std::string input;
  std::string object;
  bool list = false;
  std::string listName;
  bool registers = false;
  bool symbolDump = false;
  bool segmentDump = false;
  bool consoleDump = false;
  bool compressed = false;  // accepted; the object file is the same
  bool verbose = false;
  // -F: a loadable form written instead of the object file ("image", "cart",
  // "bin" or "xb"); empty without -F.
  std::string form;
  std::vector<std::string> defines;  // -D names, upper case, cut to 6 characters
};

// args excludes the program name.
Options parseOptions(const std::vector<std::string>& args);

const char* usageText();

}  // namespace ovra
