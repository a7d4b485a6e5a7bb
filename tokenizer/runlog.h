// The tokenizer writes every message through the log procedure of its run.
#pragma once

#include <string>

#include "common/logproc.h"

namespace utokenize {

// Calls `log` when one is set, so the module also runs without a log.
inline void say(const TLOGPROC& log, int32_t level, const std::string& message) {
  if (log) log(level, message);
}

}  // namespace utokenize
