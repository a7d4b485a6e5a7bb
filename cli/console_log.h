// The log writer of the command-line tool: lines up to the verbosity go to
// standard error, one per line; errors and warnings are counted regardless.
#pragma once

#include <iostream>

#include "common/ulog.h"

namespace cli {

class ConsoleLog : public ulog::LogWriter {
 public:
  explicit ConsoleLog(int32_t verbosity)
      : LogWriter([](int32_t, const std::string& line) { std::cerr << line << "\n"; }, verbosity) {}
};

}  // namespace cli
